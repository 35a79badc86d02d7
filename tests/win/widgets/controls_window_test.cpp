// The window layer's controls as the forms use them: typed events through the parent, colours,
// transparency, pages, the number box, pickers, the timer and the message boxes.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include "platform/wide_win.h"
#include "ui/controls_win.h"
#include "ui/menu_timer_win.h"
#include "ui/messages_win.h"
#include "ui/number_text.h"
#include "ui/page_control_win.h"
#include "ui/pickers_win.h"
#include "widgets/picture_win.h"
#include "win_test_support.h"

namespace sentavo::ui {
namespace {

using namespace std::chrono_literals;

using test::Hex;

// Builds the header a common control would send, with idFrom taken from the sender's control ID,
// and delivers it as WM_NOTIFY. SendMessageW returns only after the parent has handled it, so the
// header on the stack lives long enough.
void Notify(HWND parent, HWND from, UINT code) {
  NMHDR h{from, static_cast<UINT_PTR>(GetDlgCtrlID(from)), code};
  SendMessageW(parent, WM_NOTIFY, h.idFrom, reinterpret_cast<LPARAM>(&h));
}

// Packs the control ID into the low word of wParam and the notification code into the high word,
// with the sender's handle in lParam. This is the WM_COMMAND form in which list and combo boxes
// report to their parent.
void Command(HWND parent, HWND from, WORD code) {
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(from), code),
               reinterpret_cast<LPARAM>(from));
}

TEST(Controls, EditWithPasswordCharacterAndChangeEvent) {
  test::HostForm host;
  Edit kod;
  ASSERT_TRUE(kod.Create(host.hwnd(), 10, {80, 168, 329, 26}));
  kod.SetPasswordChar(L'*');
  EXPECT_EQ(SendMessageW(kod.hwnd(), EM_GETPASSWORDCHAR, 0, 0), L'*');
  int changes = 0;
  kod.OnChange = [&] { ++changes; };
  kod.SetText("tajný kód");
  EXPECT_EQ(kod.Text(), "tajný kód");  // the text itself, not the stars
  // One SetText call raises OnChange exactly once.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(kod.Id(), 10);
  EXPECT_EQ(GetDlgItem(host.hwnd(), 10), kod.hwnd());
  // Enter reaches the edit's Enter handler instead of the dialog navigation.
  bool enter = false;
  kod.OnEnterKey = [&] { enter = true; };
  // The dialog manager asks with WM_GETDLGCODE before it handles a key. The DLGC_WANTMESSAGE bit
  // means the Enter key is given to the edit rather than taken for dialog navigation.
  MSG m{kod.hwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(SendMessageW(kod.hwnd(), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&m)) &
              DLGC_WANTMESSAGE);
  // The carriage-return character, not the key-down, is what reaches OnEnterKey.
  SendMessageW(kod.hwnd(), WM_CHAR, L'\r', 0);
  EXPECT_TRUE(enter);
}

TEST(Controls, CheckBoxListAndDropDownRaiseTheirEventsThroughTheParent) {
  test::HostForm host;
  GroupBox group;
  ASSERT_TRUE(group.Create(host.hwnd(), 5, {0, 0, 300, 200}, " Práva uživatele po přihlášení: "));
  CheckBox alttab;
  ASSERT_TRUE(alttab.Create(group.hwnd(), 11, {10, 20, 250, 17}, "Zakázat klávesy ALT+TAB"));
  int clicks = 0;
  alttab.OnClick = [&] { ++clicks; };
  SendMessageW(alttab.hwnd(), BM_CLICK, 0, 0);  // the group box passes its child's news on
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(alttab.Checked());
  // Setting the state from code does not count as a click, so clicks stays at 1.
  alttab.SetChecked(false);
  EXPECT_FALSE(alttab.Checked());
  EXPECT_EQ(clicks, 1);

  ListBox vydane;
  ASSERT_TRUE(vydane.Create(host.hwnd(), 12, {0, 210, 200, 100}));
  vydane.Add("KOD1");
  vydane.Add("KOD2");
  EXPECT_EQ(vydane.Items(), (std::vector<std::string>{"KOD1", "KOD2"}));
  int dbl = 0;
  vydane.OnDblClick = [&] { ++dbl; };
  vydane.SetItemIndex(1);
  // SetItemIndex alone raises nothing here. The double-click arrives at the host as LBN_DBLCLK and
  // is routed to the list's OnDblClick.
  Command(host.hwnd(), vydane.hwnd(), LBN_DBLCLK);
  EXPECT_EQ(dbl, 1);
  EXPECT_EQ(vydane.Item(vydane.ItemIndex()), "KOD2");
  vydane.Delete(0);
  EXPECT_EQ(vydane.Count(), 1);

  ComboBox typkodu;
  ASSERT_TRUE(typkodu.Create(host.hwnd(), 13, {210, 210, 150, 21}, {"Jednorázový", "Denní"}));
  // A freshly created combo box has no selection.
  EXPECT_EQ(typkodu.ItemIndex(), -1);
  // The low two style bits hold the combo type. CBS_DROPDOWNLIST means a list with no editable
  // field.
  EXPECT_EQ(GetWindowLongW(typkodu.hwnd(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
  int changes = 0;
  typkodu.OnChange = [&] { ++changes; };
  typkodu.SetItemIndex(1);
  Command(host.hwnd(), typkodu.hwnd(), CBN_SELCHANGE);
  // Only one of the two steps above counts as a change; if both raised OnChange, changes would be
  // 2.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(typkodu.SelectedText(), "Denní");
}

TEST(Controls, TransparentLabelShowsThePictureBehindIt) {
  test::HostForm host;
  widgets::PictureBox back;
  Label label, opaque;
  ASSERT_TRUE(label.Create(host.hwnd(), 11, {10, 10, 100, 20}, "Zamčeno"));
  ASSERT_TRUE(opaque.Create(host.hwnd(), 12, {10, 40, 100, 20}, "x"));
  ASSERT_TRUE(back.Create(host.hwnd(), 10, {0, 0, 200, 100}));
  // The picture box was created last, so it starts above the labels in the z-order. Sending it to
  // the back lets the labels draw over it.
  back.SendToBack();
  back.SetColor(MakeColor(0, 0, 200));
  label.SetTransparent(true);
  label.SetFont(VerdanaBold(13, clRed));
  opaque.SetColor(MakeColor(0, 90, 0));
  const test::Snapshot img = test::Render(label.hwnd());
  // (98, 18) is near the label's bottom-right corner, away from the text, so it shows what lies
  // behind the label.
  EXPECT_EQ(Hex(img.PixelAt(98, 18)), Hex(MakeColor(0, 0, 200)));  // the picture, not the form
  int red = 0;
  // Counts pure red pixels to show that the bold red caption was actually drawn.
  for (int x = 0; x < 100; ++x) {
    for (int y = 0; y < 20; ++y) red += img.PixelAt(x, y) == clRed;
  }
  EXPECT_GT(red, 10);
  // The opaque label fills the same corner with its own colour instead.
  EXPECT_EQ(Hex(test::Render(opaque.hwnd()).PixelAt(98, 18)), Hex(MakeColor(0, 90, 0)));
  label.SetAutoSize(true);
  // With AutoSize the width shrinks to the caption: wider than 20 but narrower than the 100 it was
  // created with.
  EXPECT_GT(label.GetBounds().width, 20);
  EXPECT_LT(label.GetBounds().width, 100);
}

TEST(Controls, PageControlWithTabsAtTheBottomAndHiddenPages) {
  test::HostForm host;
  PageControl pages;
  ASSERT_TRUE(pages.Create(host.hwnd(), 10, {0, 34, 600, 400}, true));
  EXPECT_TRUE(GetWindowLongW(pages.Tabs().hwnd(), GWL_STYLE) & TCS_BOTTOM);
  TabSheet& login = pages.AddPage("Přihlášení");
  TabSheet& admin = pages.AddPage("Administrační režim - Nastavení");
  // The first page added becomes the active one.
  EXPECT_EQ(pages.ActivePage(), &login);
  EXPECT_EQ(pages.Tabs().TabCount(), 2);
  admin.SetTabVisible(false);
  // Hiding a page's tab removes the tab from the tab control, not just the page.
  EXPECT_EQ(pages.Tabs().TabCount(), 1);
  EXPECT_FALSE(admin.Visible());
  admin.SetTabVisible(true);
  pages.SetActivePage(admin);
  EXPECT_TRUE(admin.Visible());
  EXPECT_FALSE(login.Visible());
  EXPECT_EQ(pages.Tabs().TabCaption(1), "Administrační režim - Nastavení");
  // The user picks the first tab.
  int changes = 0;
  pages.OnChange = [&] { ++changes; };
  pages.Tabs().SetTabIndex(0);
  // SetTabIndex only moves the tab selection. The TCN_SELCHANGE notification is what makes the
  // page control switch pages and raise OnChange.
  Notify(pages.hwnd(), pages.Tabs().hwnd(), TCN_SELCHANGE);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pages.ActivePage(), &login);
  // The pages sit above the tabs, which are at the bottom.
  EXPECT_LT(login.GetBounds().top + login.GetBounds().height, 400);
  // Hiding the active page shows the first visible one.
  login.SetTabVisible(false);
  EXPECT_EQ(pages.ActivePage(), &admin);
}

TEST(Controls, NumberBoxClampsStepsAndKeepsTheLastValidValue) {
  test::HostForm host;
  NumberBox doba;
  // 11 is the arrows' control ID, used below as idFrom in the up-down notification.
  ASSERT_TRUE(doba.Create(host.hwnd(), 10, 11, {0, 0, 100, 21}));
  doba.SetRange(60, 32767);
  doba.SetPosition(3600);
  const std::string sep = SystemThousandsSeparator();
  // The text uses the system's thousands separator, so 3600 shows as "3", separator, "600".
  EXPECT_EQ(doba.Box().Text(), "3" + sep + "600");
  std::vector<int> seen;
  doba.OnChange = [&](int v) { seen.push_back(v); };
  NMUPDOWN n{};
  n.hdr = {doba.Arrows().hwnd(), 11, UDN_DELTAPOS};
  // A delta of +1 is one click on the up arrow, taking 3600 to 3601.
  n.iDelta = 1;
  SendMessageW(host.hwnd(), WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&n));
  EXPECT_EQ(doba.Position(), 3601);
  doba.SetPosition(32767);
  SendMessageW(host.hwnd(), WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&n));
  EXPECT_EQ(doba.Position(), 32767);  // no wrap-around
  doba.Box().SetText("4" + sep + "000");
  EXPECT_EQ(doba.Position(), 4000);
  // Neither non-numeric text nor a value below the minimum of 60 replaces the position, and
  // neither is reported.
  doba.Box().SetText("abc");
  doba.Box().SetText("20");  // below the range
  EXPECT_EQ(doba.Position(), 4000);
  EXPECT_EQ(seen, (std::vector<int>{3601, 32767, 4000}));
  doba.SetPosition(10);
  // A position below the range is clamped to its minimum, 60.
  EXPECT_EQ(doba.Position(), 60);
}

TEST(Controls, DateAndTimePickersKeepTheirValues) {
  test::HostForm host;
  DatePicker datumod;
  TimePicker casod;
  ASSERT_TRUE(datumod.Create(host.hwnd(), 10, {0, 0, 120, 21}));
  ASSERT_TRUE(casod.Create(host.hwnd(), 11, {130, 0, 100, 21}));
  datumod.SetDate({2026, 12, 9, 0, 0, 0, 0});
  casod.SetTime({2026, 12, 9, 14, 30, 15, 0});
  const DateTime d = datumod.Date();
  // DateKey packs year, month and day as yyyymmdd, so 2026, 12, 9 gives 20261209. TimeKey packs
  // 14:30:15 as 143015.
  EXPECT_EQ(DateKey(d), 20261209);
  EXPECT_EQ(TimeKey(casod.Time()), 143015);
  int changes = 0;
  datumod.OnChange = [&] { ++changes; };
  Notify(host.hwnd(), datumod.hwnd(), DTN_DATETIMECHANGE);
  EXPECT_EQ(changes, 1);
}

TEST(Controls, TimerTicksWhileEnabled) {
  Timer t;
  int ticks = 0;
  t.OnTimer = [&] { ++ticks; };
  t.SetInterval(20);
  // Timer messages arrive only through a message loop, so the test pumps one. No SetEnabled(true)
  // call is needed for ticks. A 20 ms interval could give about 15 ticks in 300 ms; at least 3
  // leaves room for a slow scheduler.
  test::Pump(300ms);
  EXPECT_GE(ticks, 3);
  t.SetEnabled(false);
  const int stopped = ticks;
  // After SetEnabled(false), 150 ms of pumping must bring no further tick.
  test::Pump(150ms);
  EXPECT_EQ(ticks, stopped);
}

TEST(Controls, PopupMenuRunsTheChosenItem) {
  test::HostForm host(true);
  PopupMenu menu;
  std::vector<std::string> log;
  menu.Add(
          "Zobrazit Sentavo", [&] { log.push_back("zobrazit"); }, "ZobrazitSentavo1")
      .isDefault = true;
  // "-" adds a separator.
  menu.Add("-");
  menu.Add("Konec", [&] { log.push_back("konec"); });
  ASSERT_NE(menu.FindItem("ZobrazitSentavo1"), nullptr);
  int chosen = -2;
  {
    test::DialogDriver driver([&] {
      // The driver runs on another thread while Popup waits in its menu loop. "#32768" is the
      // system class name of popup menus.
      const HWND popup = test::WaitForOwnWindow(L"#32768");
      ASSERT_NE(popup, nullptr);
      // The first item, then Enter, as the keyboard picks it.
      PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    });
    chosen = menu.Popup(host.hwnd(), {100, 100});
  }
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"zobrazit"}));
}

TEST(Controls, MessageBoxesHaveTheirCaptionsAndOneOkButton) {
  for (const Message& m : {ErrorMessage("Chybné heslo."), InformationMessage("Změny uloženy.")}) {
    std::wstring caption, text;
    int buttons = 0;
    std::wstring buttonText;
    {
      test::DialogDriver driver([&] {
        // "#32770" is the system dialog class that message boxes use.
        const HWND box = test::WaitForOwnWindow(L"#32770");
        ASSERT_NE(box, nullptr);
        wchar_t buf[256] = {};
        GetWindowTextW(box, buf, 256);
        caption = buf;
        // 0xFFFF is the control ID of the message box's static text.
        GetDlgItemTextW(box, 0xFFFF, buf, 256);
        text = buf;
        // Counts only visible Button children and keeps the caption of the last one found.
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
          wchar_t cls[32] = {};
          GetClassNameW(c, cls, 32);
          if (_wcsicmp(cls, L"Button") == 0 && IsWindowVisible(c)) {
            ++buttons;
            GetWindowTextW(c, buf, 256);
            buttonText = buf;
          }
        }
        // Pressing OK closes the box, so ShowMessageBox returns.
        test::Click(box, IDOK);
      });
      ShowMessageBox(nullptr, m);
    }
    EXPECT_EQ(Narrow(caption), m.caption);
    EXPECT_EQ(Narrow(text), m.text);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(buttonText, L"OK");
  }
}

}  // namespace
}  // namespace sentavo::ui
