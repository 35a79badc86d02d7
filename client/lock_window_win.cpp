#include "client/lock_window_win.h"

// After windows.h, which it needs.
#include <wtsapi32.h>

#include <span>

#include "client/lock_window_ids.h"
#include "formats/rights.h"
#include "gina/trial_mode_win.h"
#include "lockengine/bu_mouse_positionner_win.h"
#include "lockengine/bu_tray_icon_win.h"
#include "lockengine/global_hot_key_win.h"
#include "lockengine/systemlock_win.h"
#include "platform/registry_win.h"
#include "platform/wide_win.h"
#include "ui/style.h"

extern const unsigned char sentavo_background_jpg[];
extern const unsigned long long sentavo_background_jpg_size;

namespace sentavo::client {
namespace {

constexpr UINT kCloseProgram = WM_APP + 1;
constexpr int kTopBarHeight = 34;
constexpr lockengine::TShortCut kHotKey = 57392;  // Ctrl+Alt+Shift+0

// The program's own background, decoded once: both pages show this one graphic, which keeps one
// bitmap of it at the size it is drawn.
std::shared_ptr<const widgets::Graphic> BuiltInBackground() {
  static const std::shared_ptr<const widgets::Graphic> graphic = widgets::DecodeGraphic(
      {sentavo_background_jpg, static_cast<std::size_t>(sentavo_background_jpg_size)},
      widgets::PictureKind::Jpeg);
  return graphic;
}

}  // namespace

void LockWindow::MakeLabel(ui::Label& label, HWND parent, int id, int x, int y,
                           std::string_view text, int fontHeight, ui::TColor color) {
  label.Create(parent, id, {x, y, 10, 10}, text);
  label.SetTransparent(true);
  label.SetAutoSize(true);
  layout_.Place(label, {x, y, 10, 10});
  layout_.Font(label, ui::style::LockLabel(fontHeight, color));
}

void LockWindow::MakeButton(widgets::TColorButton& button, HWND parent, int id,
                            const ui::Bounds& bounds, std::string_view caption, ui::TColor color) {
  button.Create(parent, id, bounds, std::string(caption));
  button.SetColor(color);
  layout_.Place(button, bounds);
  layout_.Font(button, ui::style::LockButton());
  layout_.Add([&button](const ui::Scale& s) { button.SetScale(s); });
}

TrayMenu::TrayMenu(ui::Component* owner, std::string name, std::function<HWND()> window)
    : lockengine::PopupMenuRef(owner, std::move(name)), window_(std::move(window)) {}

void TrayMenu::Popup(std::int32_t x, std::int32_t y) {
  menu_.Popup(window_(), {x, y});
}

void SysLockPort::SetSwitch(std::size_t index, bool value) {
  if (const std::optional<Right> right = RightOfSwitch(index)) {
    lock_.SetSwitch(lockengine::SwitchOfRight(*right), value);
  } else {
    lock_.SetasFrontApp(value);
  }
}

// The library decides by this same value, at each of its calls.
bool SysLockPort::TrialMode() {
  return !gina::TrialJournalPath().empty();
}

// The model keeps the pointer in the code entry's box in design units; on a monitor at another
// scale the box, and so the pointer's place, scale with the window.
ScreenPoint MousePort::CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  const ui::Scale s = layout_.scale();
  return {s.Unscale(p.x), s.Unscale(p.y)};
}

void MousePort::ExecuteEx(ScreenPoint target, int steps, int delayMs) {
  const ui::Scale s = layout_.scale();
  positionner_.ExecuteEx({s(target.x), s(target.y)}, steps, static_cast<std::uint32_t>(delayMs));
}

LockWindow::LockWindow(HWND application, const LockWindowServices& services, ModelFactory factory)
    : ui::Form(nullptr, "Form1"),
      application_(application),
      factory_(std::move(factory)),
      services_(services) {}

bool LockWindow::Create() {
  ui::FormSpec desc;
  desc.caption = texts::kWindowCaption;
  desc.borderless = true;
  desc.stayOnTop = true;
  desc.maximized = true;
  desc.color = ui::clBlack;
  if (!CreateForm(desc)) return false;
  // A switch of session or of the console clears the pointer's confinement: told, it is put back.
  WTSRegisterSessionNotification(hwnd(), NOTIFY_FOR_THIS_SESSION);
  // The hidden application window owns the form, so the form has no taskbar button of its own.
  SetWindowLongPtrW(hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(application_));
  OnCloseQuery = [] { return false; };  // only the model's actions end the program

  // Every control is laid out in design units at the scale of the monitor the window is on.
  layout_.SetScale(ui::ScaleOf(hwnd()));
  CreateComponents();
  CreateTopBar();
  pages_.Create(hwnd(), ids::kPages, {0, kTopBarHeight, 100, 100}, /*tabsAtBottom=*/true);
  layout_.Font(pages_.Tabs(), ui::DefaultFont());
  tabSheet1_ = &pages_.AddPage(std::string(Czech(GuestText::TabSheet1)));
  tabSheet2_ = &pages_.AddPage(std::string(texts::kTabSheet2));
  tabSheet1_->SetColor(ui::clBlack);
  tabSheet2_->SetColor(ui::clBlack);
  CreateLoginPage();
  CreateSettingsPage();
  Layout();

  sysLockPort_ = std::make_unique<SysLockPort>(*sysLock_);
  mousePort_ = std::make_unique<MousePort>(*positionner_, layout_);
  const LockWindowServices& p = services_;
  const LockScreenServices services{p.clock,       p.formats,   p.files,       p.policies,
                                    *sysLockPort_, *mousePort_, p.environment, p.identity,
                                    p.station,     p.masterKey, nullptr,       {},
                                    p.share};
  model_ = factory_ ? factory_(services) : std::make_unique<LockScreen>(services);
  binder_.Attach(*model_);
  dispatcher_.AddMirror([this] { Mirror(); }, [this] { MirrorOutside(); });
  dispatcher_.SetRequestSource([this] { return model_->TakeRequests(); });
  // After the model has ended the program it takes no further events.
  dispatcher_.SetAccepting([this] { return !model_->ended(); });
  timer1_ = std::make_unique<ui::Timer>(this, "Timer1");
  timer1_->SetInterval(1000);
  timer2_ = std::make_unique<ui::Timer>(this, "Timer2");
  // The window's confinement holds the pointer; the timer only finds it where a confinement was
  // lost and takes it back.
  timer2_->SetInterval(100);
  WireEvents();

  binder_.Run(&LockScreenModel::Start);
  return true;
}

void LockWindow::CreateComponents() {
  sysLock_ = std::make_unique<lockengine::TSystemLock>(this, "SysLock",
                                                       lockengine::DefaultSystemLockPlatform());
  hotKey_ = std::make_unique<lockengine::TGlobalHotKey>(this, "GlobalHotKey1",
                                                        lockengine::MakeWin32HotKeyBackend());
  hotKey_->SetKey(kHotKey);

  popupMenu_ = std::make_unique<TrayMenu>(this, "PopupMenu1", [this] { return hwnd(); });
  popupMenu_->Menu().Add(
      std::string(Czech(GuestText::ZobrazitSentavo)),
      [this] { Raise(LockEventKind::ZobrazitSentavo); }, "ZobrazitSentavo1");
  // Raises what the button does; the model takes it only while the button is shown.
  popupMenu_->Menu().Add(
      std::string(Czech(GuestText::PrestavkaBut)), [this] { Raise(LockEventKind::PrestavkaClick); },
      "Prestavka1");

  tray_ = std::make_unique<lockengine::TBUTrayIcon>(this, "BUTrayIcon1",
                                                    lockengine::MakeWin32TrayBackend(this));
  tray_->SetIcon(
      reinterpret_cast<lockengine::IconHandle>(LoadIconW(ui::ModuleInstance(), L"MAINICON")));
  tray_->SetHint(std::string(texts::kApplicationTitle));
  tray_->PopupMenu = popupMenu_.get();
  tray_->DropDownMenu = popupMenu_.get();
  tray_->SetVisibleInTaskList(false);

  positionner_ = std::make_unique<lockengine::TBUMousePositionner>(this, "BUMousePositionner1",
                                                                   lockengine::SystemCursor());
}

void LockWindow::CreateTopBar() {
  topBar_.Create(hwnd(), 0, {0, 0, 100, kTopBarHeight});
  topBar_.SetColor(ui::clBlack);
  auto lcd = [&](ui::Panel& panel, widgets::TLcdDisplay& display, int id, int left) {
    panel.Create(topBar_.hwnd(), 0, {left, 2, 129, 31}, ui::TPanelBevel::bvLowered);
    layout_.Place(panel, {left, 2, 129, 31});
    panel.SetColor(ui::clBlack);
    display.Create(panel.hwnd(), id, {3, 3, 124, 22});
    layout_.Place(display, {3, 3, 124, 22});
    display.SetDigitNum(8);
    display.SetColor(ui::clBlack);
    display.SetOnColor(ui::clWhite);
    display.SetOffColor(ui::style::kLcdUnlit);
    display.SetValue(texts::kLcdAtDesign);
  };
  lcd(odpocetPanel_, odpocetLED_, ids::kOdpocetLED, 8);
  lcd(hodinkyPanel_, hodinky_, ids::kHodinky, 192);
  MakeLabel(tit_, topBar_.hwnd(), ids::kTit, 336, 7, "", 15);
  // Shown from the start, so that it is never missing; the model hides it when the library blocks.
  MakeLabel(trialMode_, topBar_.hwnd(), ids::kTrialMode, 336, 9, Czech(GuestText::TrialMode), 13,
            ui::style::kRed);
  // Layout sizes it: one line, or two where the bar is narrow; its one line is measured at each
  // scale.
  layout_.Add([this](const ui::Scale&) { MeasureTrialMode(); });
}

void LockWindow::MeasureTrialMode() {
  trialMode_.SetWordWrap(false);
  trialMode_.SetAutoSize(true);
  trialModeLine_ = trialMode_.GetBounds();
  trialMode_.SetAutoSize(false);
}

void LockWindow::CreateLoginPage() {
  const HWND page = tabSheet1_->hwnd();
  pozadi_.Create(page, ids::kPozadi, {0, 0, 100, 100});
  pozadi_.SetFit(widgets::PictureFit::Stretch);
  pozadi_.SetGraphic(BuiltInBackground());
  logoBig_.Create(page, ids::kLogoBig, {0, 0, 100, 100});
  logoBig_.SetFit(widgets::PictureFit::Center);
  logoBig_.SetTransparent(true);

  MakeLabel(zamceno_, page, ids::kZamceno, 8, 8, Czech(GuestText::Zamceno), 13, ui::style::kRed);
  MakeLabel(infoLabel_, page, ids::kInfoLabel, 56, 80, "", 13, ui::style::kLockInfo);
  bevel1_.Create(page, ids::kBevel1, {56, 112, 385, 201});
  layout_.Place(bevel1_, {56, 112, 385, 201});
  MakeLabel(label1_, page, ids::kLabel1, 88, 128, Czech(GuestText::Label1), 16);
  kod_.Create(page, ids::kKod, {80, 168, 329, 26});
  kod_.SetPasswordChar(L'*');
  kod_.SetColor(ui::clBlack);
  layout_.Place(kod_, {80, 168, 329, 26});
  layout_.Font(kod_, ui::style::LockCodeEntry());
  MakeButton(odhlasitUseraBut_, page, ids::kOdhlasitUseraBut, {80, 232, 161, 57},
             Czech(GuestText::OdhlasitUseraBut), ui::style::kRed);
  MakeButton(prihlasitBut_, page, ids::kPrihlasitBut, {248, 232, 161, 57},
             Czech(GuestText::PrihlasitBut), ui::style::kLockGreen);
  // Under the code entry, where the pointer held on the entry still reaches it.
  MakeButton(languageBut_, page, ids::kLanguageBut, {313, 200, 96, 26},
             Czech(GuestText::LanguageBut), ui::style::kLockNavy);
  // Under the log-off button, both shown only during a guest's period.
  MakeButton(prestavkaBut_, page, ids::kPrestavkaBut, {80, 328, 161, 57},
             Czech(GuestText::PrestavkaBut), ui::style::kLockBrown);
  MakeButton(skrytBut_, page, ids::kSkrytBut, {248, 328, 161, 57}, Czech(GuestText::SkrytBut),
             ui::style::kLockNavy);
  MakeLabel(datod_, page, ids::kDatod, 40, 408, "", 16, ui::style::kLockPeriod);
  MakeLabel(datdo_, page, ids::kDatdo, 40, 432, "", 16, ui::style::kLockPeriod);
  MakeLabel(smidelit_, page, ids::kSmidelit, 40, 464, "", 16, ui::style::kLockPeriod);
  // The frame and the pictures lie below every other control of the page, the background lowest.
  bevel1_.SendToBack();
  logoBig_.SendToBack();
  pozadi_.SendToBack();
}

void LockWindow::CreateSettingsPage() {
  const HWND page = tabSheet2_->hwnd();
  pozadi2_.Create(page, ids::kPozadi2, {0, 0, 100, 100});
  pozadi2_.SetFit(widgets::PictureFit::Stretch);
  pozadi2_.SetGraphic(BuiltInBackground());
  MakeLabel(heading_, page, ids::kHeading, 16, 8, texts::kTabSheet2, 16);

  auto group = [&](ui::GroupBox& box, int id, const ui::Bounds& bounds, std::string_view text) {
    box.Create(page, id, bounds, text);
    box.SetColor(ui::clBlack);
    layout_.Place(box, bounds);
    layout_.Font(box, ui::style::LockGroup());
  };
  auto edit = [this](ui::Edit& e, HWND parent, int id, const ui::Bounds& bounds) {
    e.Create(parent, id, bounds);
    layout_.Place(e, bounds);
    layout_.Font(e, ui::style::LockEdit());
  };

  group(adminpass_, ids::kAdminpass, {16, 40, 420, 60}, texts::kAdminpass);
  edit(adminheslo_, adminpass_.hwnd(), ids::kAdminheslo, {12, 24, 396, 24});
  adminheslo_.SetPasswordChar(L'*');

  group(nastaveni_, ids::kNastaveni, {16, 112, 420, 84}, texts::kNastaveni);
  MakeLabel(servercestaLabel_, nastaveni_.hwnd(), ids::kServercestaLabel, 12, 24,
            texts::kServercestaLabel, 13);
  servercesta_.Create(nastaveni_.hwnd(), ids::kServercesta, {12, 48, 396, 24});
  layout_.Place(servercesta_, {12, 48, 396, 24});
  servercesta_.SetDirectory("C:\\");

  MakeLabel(uidLabel_, page, ids::kUidLabel, 16, 216, texts::kUidLabel, 13);
  MakeLabel(uid_, page, ids::kUid, 236, 216, "", 13);
  MakeLabel(provozLabel_, page, ids::kProvozLabel, 16, 248, texts::kProvozLabel, 13);
  edit(provoz_, page, ids::kProvoz, {236, 244, 200, 24});
  MakeLabel(pozadiLabel_, page, ids::kPozadiLabel, 16, 280, texts::kPozadiLabel, 13);
  pozadiFile_.Create(page, ids::kPozadiFile, {236, 276, 200, 24});
  layout_.Place(pozadiFile_, {236, 276, 200, 24});
  uklidPoHostovi_.Create(page, ids::kUklidPoHostovi, {16, 312, 200, 20}, texts::kUklidPoHostovi);
  uklidPoHostovi_.SetColor(ui::clBlack);
  layout_.Place(uklidPoHostovi_, {16, 312, 200, 20});
  layout_.Font(uklidPoHostovi_, ui::style::LockGroup());
  MakeLabel(prestavkaNejvyseLabel_, page, ids::kPrestavkaNejvyseLabel, 16, 348,
            texts::kPrestavkaNejvyse, 13);
  edit(prestavkaNejvyse_, page, ids::kPrestavkaNejvyse, {236, 344, 60, 24});
  MakeLabel(necinnostLabel_, page, ids::kNecinnostLabel, 16, 380, texts::kNecinnost, 13);
  edit(necinnost_, page, ids::kNecinnost, {236, 376, 60, 24});

  group(userAds_, ids::kUserAds, {456, 40, 420, 20 + 22 * static_cast<int>(kSwitchCount) + 8},
        texts::kUserAds);
  for (std::size_t i = 0; i < kSwitchCount; ++i) {
    const std::string_view caption = SwitchCaption(i);
    ui::CheckBox& box = switches_[i];
    const ui::Bounds at{12, 22 + 22 * static_cast<int>(i), 396, 20};
    box.Create(userAds_.hwnd(), ids::SwitchBox(i), at, caption);
    box.SetColor(ui::clBlack);
    layout_.Place(box, at);
    layout_.Font(box, ui::style::LockSwitch());
  }

  const int row = 440;
  MakeButton(konecBut_, page, ids::kKonecBut, {16, row, 136, 41}, texts::kKonecBut,
             ui::style::kRed);
  MakeButton(povolitVseBut_, page, ids::kPovolitVseBut, {160, row, 136, 41}, texts::kPovolitVseBut,
             ui::style::kLockViolet);
  MakeButton(odhlasitAdmina_, page, ids::kOdhlasitAdmina, {304, row, 136, 41},
             texts::kOdhlasitAdmina, ui::style::kRed);
  MakeButton(zamknoutBut_, page, ids::kZamknoutBut, {448, row, 136, 41}, texts::kZamknoutBut,
             ui::style::kLockBrown);
  MakeButton(zrusitBut_, page, ids::kZrusitBut, {592, row, 136, 41}, texts::kZrusitBut,
             ui::style::kLockGreen);
  MakeButton(ulozitDefaultBut_, page, ids::kUlozitDefaultBut, {736, row, 136, 41},
             texts::kUlozitDefaultBut, ui::style::kLockTeal);
  orderLink_.Create(page, ids::kOrderLink, {16, 500, 400, 44}, std::string(texts::kOrderLink),
                    std::string(kOrderPage));
  layout_.Place(orderLink_, {16, 500, 400, 44});
  layout_.Font(orderLink_, ui::style::LockLink());
  pozadi2_.SendToBack();
}

// Every event of the window, in one place: each control raises one event of the model
// (client/lock_events.h), the timers and the guard's wake-up call the model's host methods.
void LockWindow::WireEvents() {
  using K = LockEventKind;
  // Before each tick the model hears how long the guest has been away from the keyboard and the
  // pointer (this session's last input) — when its minute changes: the idle rules work in whole
  // minutes from the moment they are crossed, and input brings the minute back to 0. A second
  // that changes nothing sends nothing (on the guard's pipe, no frame).
  timer1_->OnTimer = [this](auto&&...) {
    const std::uint32_t seconds = SecondsSinceInput();
    if (!reportedIdle_ || seconds / 60 != *reportedIdle_ / 60) {
      reportedIdle_ = seconds;
      LockEvent idle = MakeEvent(K::InputIdle);
      idle.index = seconds;
      binder_.Run(&LockScreenModel::Handle, idle);
    }
    binder_.Run(&LockScreenModel::OnTimer1);
  };
  binder_.BindEvent(timer2_->OnTimer, &LockScreenModel::OnTimer2);
  hotKey_->OnHotKey = [this](auto&&...) { Raise(K::HotKey); };
  Bind(kod_, K::KodChanged);
  kod_.OnEnterKey = [this] { Raise(K::KodEnter); };
  Bind(prihlasitBut_, K::PrihlasitClick);
  Bind(odhlasitUseraBut_, K::OdhlasitUseraClick);
  Bind(skrytBut_, K::SkrytClick);
  Bind(prestavkaBut_, K::PrestavkaClick);
  Bind(languageBut_, K::LanguageClick);
  for (std::size_t i = 0; i < kSwitchCount; ++i) {
    binder_.BindValue(switches_[i].OnClick, &LockScreenModel::Handle, [this, i] {
      LockEvent e = MakeEvent(K::CheckBoxChanged);
      e.index = static_cast<std::uint32_t>(i);
      e.checked = switches_[i].Checked();
      return e;
    });
  }
  binder_.BindValue(uklidPoHostovi_.OnClick, &LockScreenModel::Handle, [this] {
    LockEvent e = MakeEvent(K::UklidPoHostoviChanged);
    e.checked = uklidPoHostovi_.Checked();
    return e;
  });
  Bind(zamknoutBut_, K::Zamknout);
  Bind(povolitVseBut_, K::PovolitVse);
  Bind(zrusitBut_, K::Zrusit);
  Bind(konecBut_, K::Konec);
  Bind(odhlasitAdmina_, K::OdhlasitAdmina);
  Bind(ulozitDefaultBut_, K::UlozitDefault);
  // The model opens the page itself (OpenUrlRequest) and then ends the program.
  orderLink_.SetOpener([](const std::string&) { return true; });
  Bind(orderLink_, K::OrderLink);
  Bind(adminheslo_, K::AdminhesloChanged);
  Bind(provoz_, K::ProvozChanged);
  Bind(prestavkaNejvyse_, K::PrestavkaNejvyseChanged);
  Bind(necinnost_, K::NecinnostChanged);
  Bind(servercesta_.EditField(), K::ServercestaChanged);
  servercesta_.OnExit = [this](auto&&...) { Raise(K::ServercestaExit); };
  Bind(pozadiFile_.EditField(), K::PozadiFileChanged);
  pozadiFile_.OnOpened = [this](ui::Component&, const std::string& value) {
    Raise(K::PozadiFilePicked, value);
  };
}

std::uint32_t LockWindow::SecondsSinceInput() {
  LASTINPUTINFO last{sizeof(LASTINPUTINFO), 0};
  if (!GetLastInputInfo(&last)) return 0;        // unknown: never idle
  return (GetTickCount() - last.dwTime) / 1000;  // the tick count wraps; the difference does not
}

void LockWindow::Raise(LockEventKind kind, std::string text) {
  binder_.Run(&LockScreenModel::Handle, MakeEvent(kind, std::move(text)));
}

// Text typed into an edit; the mirror's own changes are not passed on.
void LockWindow::Bind(ui::Edit& edit, LockEventKind kind) {
  binder_.BindValue(edit.OnChange, &LockScreenModel::Handle,
                    [&edit, kind] { return MakeEvent(kind, edit.Text()); });
}

void LockWindow::Layout() {
  RECT rc{};
  GetClientRect(hwnd(), &rc);
  const int width = rc.right, height = rc.bottom;
  const ui::Scale s = layout_.scale();
  int bar = s(kTopBarHeight);
  // At the bar's right end on one line; where the screen is too narrow for the title and the
  // whole warning side by side, after the title in as many lines as it takes (the bar grows
  // where it must), so that a guest reads all of it.
  // Where even that leaves too little room, under the title.
  const ui::Bounds title = tit_.GetBounds();
  const int afterTitle = title.left + (tit_.Caption().empty() ? 0 : title.width + s(16));
  const int room = width - s(8) - afterTitle;
  const ui::Bounds line = trialModeLine_;
  const bool oneLine = line.width <= room;
  trialMode_.SetWordWrap(!oneLine);
  if (oneLine) {
    trialMode_.SetBounds({width - line.width - s(8), line.top, line.width, line.height});
  } else if (room >= s(160)) {
    const int lines = trialMode_.WrappedHeight(room);
    bar = std::max(bar, lines + s(2));
    trialMode_.SetBounds({afterTitle, s(1), room, bar - s(2)});
  } else {
    const int left = title.left, below = title.top + title.height + s(2);
    const int wide = std::max(width - s(8) - left, s(40));
    const int lines = trialMode_.WrappedHeight(wide);
    bar = std::max(bar, below + lines + s(2));
    trialMode_.SetBounds({left, below, wide, lines});
  }
  topBar_.SetBounds({0, 0, width, bar});
  pages_.SetBounds({0, bar, width, std::max(0, height - bar)});
  const ui::Size page = tabSheet1_->ClientSize();
  for (widgets::PictureBox* p : {&pozadi_, &logoBig_, &pozadi2_}) {
    p->SetBounds({0, 0, page.cx, page.cy});
  }
  // The background's one bitmap is made at its size now, while the window is still hidden, rather
  // than in the first paint.
  pozadi_.Prepare();
  pozadi2_.Prepare();
}

void LockWindow::SetBackground(widgets::PictureBox& picture, const std::string& file) {
  // A file that cannot be shown leaves the picture shown before.
  if (file.empty()) {
    picture.SetGraphic(BuiltInBackground());
  } else if (picture.LoadFromFile(file)) {
    picture.Prepare();
  }
}

void LockWindow::Mirror() {
  const LockScreenView& v = model_->view();
  if (shown_ && *shown_ == v) return;
  const LockScreenView* old = shown_ ? &*shown_ : nullptr;
  auto changed = [&](auto member) { return !old || old->*member != v.*member; };

  if (changed(&LockScreenView::stayOnTop)) SetStayOnTop(v.stayOnTop);
  // Put back with every change of the view, so at least every second with the clock.
  if (changed(&LockScreenView::holdPointer) || v.holdPointer) HoldPointer(v.holdPointer);
  // The other monitors are covered while locked, and the covers go on top again every second with
  // the clock, as the lock window itself does.
  if (v.stayOnTop) {
    covers_.Cover(hwnd());
  } else {
    covers_.Remove();
  }
  if (changed(&LockScreenView::borderSizeable)) {
    LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
    style &= ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_POPUP);
    style |= v.borderSizeable ? WS_OVERLAPPEDWINDOW : WS_POPUP;
    SetWindowLongPtrW(hwnd(), GWL_STYLE, style);
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  if (changed(&LockScreenView::odpocetLED)) odpocetLED_.SetValue(v.odpocetLED);
  if (changed(&LockScreenView::hodinky)) hodinky_.SetValue(v.hodinky);
  if (changed(&LockScreenView::tit)) {
    tit_.SetCaption(v.tit);
    Layout();  // the trial-mode label keeps clear of the new title line
  }
  if (changed(&LockScreenView::trialMode)) trialMode_.SetVisible(v.trialMode);

  if (changed(&LockScreenView::tabSheet2Visible)) tabSheet2_->SetTabVisible(v.tabSheet2Visible);
  if (changed(&LockScreenView::activePage) || changed(&LockScreenView::tabSheet2Visible)) {
    if (const auto page = PageToActivate(v)) {
      pages_.SetActivePage(*page == Page::TabSheet1 ? *tabSheet1_ : *tabSheet2_);
    }
  }

  if (changed(&LockScreenView::zamcenoVisible)) zamceno_.SetVisible(v.zamcenoVisible);
  if (changed(&LockScreenView::odpocetLED)) notices_.UpdateCountdown(v.odpocetLED);
  auto label = [&](ui::Label& l, LabelView LockScreenView::*member, int fontHeight) {
    if (!changed(member)) return;
    const LabelView& lv = v.*member;
    l.SetFont(layout_.scale()(ui::style::LockLabel(fontHeight, lv.colour)));
    l.SetColor(ui::clBlack);
    l.SetTransparent(lv.transparent);
    l.SetCaption(lv.text);
    l.SetVisible(lv.visible);
  };
  label(infoLabel_, &LockScreenView::infoLabel, 13);
  label(datod_, &LockScreenView::datod, 16);
  label(datdo_, &LockScreenView::datdo, 16);
  label(smidelit_, &LockScreenView::smidelit, 16);
  if (changed(&LockScreenView::kod)) {
    if (kod_.Text() != v.kod.text) kod_.SetText(v.kod.text);
    kod_.SetEnabled(v.kod.enabled);
  }
  auto button = [&](widgets::TColorButton& b, ButtonView LockScreenView::*member) {
    if (!changed(member)) return;
    b.SetEnabled((v.*member).enabled);
    b.SetVisible((v.*member).visible);
  };
  button(odhlasitUseraBut_, &LockScreenView::odhlasitUseraBut);
  button(prihlasitBut_, &LockScreenView::prihlasitBut);
  button(skrytBut_, &LockScreenView::skrytBut);
  button(prestavkaBut_, &LockScreenView::prestavkaBut);
  button(languageBut_, &LockScreenView::languageBut);
  if (changed(&LockScreenView::language)) ShowLanguage(v.language);
  if (changed(&LockScreenView::backgroundPicture)) SetBackground(pozadi_, v.backgroundPicture);
  if (changed(&LockScreenView::logoFile)) {
    if (v.logoFile.empty()) {
      logoBig_.Clear();
    } else {
      logoBig_.LoadFromFile(v.logoFile);
    }
  }

  auto text = [&](ui::Window& w, std::string LockScreenView::*member) {
    if (changed(member) && w.Text() != v.*member) w.SetText(v.*member);
  };
  text(adminheslo_, &LockScreenView::adminheslo);
  text(provoz_, &LockScreenView::provoz);
  text(prestavkaNejvyse_, &LockScreenView::prestavkaNejvyse);
  text(necinnost_, &LockScreenView::necinnost);
  text(servercesta_.EditField(), &LockScreenView::servercesta);
  text(pozadiFile_.EditField(), &LockScreenView::pozadiFile);
  if (changed(&LockScreenView::uid)) uid_.SetCaption(v.uid);
  for (std::size_t i = 0; i < kSwitchCount; ++i) {
    if (!old || old->switches[i] != v.switches[i]) switches_[i].SetChecked(v.switches[i]);
  }
  if (changed(&LockScreenView::uklidPoHostovi)) uklidPoHostovi_.SetChecked(v.uklidPoHostovi);

  shown_ = v;
}

// The tray icon lives in the shell's process: telling it waits on that process.
// Every caption the guest reads, in `language`; the settings page keeps its Czech.
void LockWindow::ShowLanguage(Language language) {
  const auto text = [language](GuestText key) { return std::string(GuestString(language, key)); };
  tabSheet1_->SetCaption(text(GuestText::TabSheet1));
  zamceno_.SetCaption(text(GuestText::Zamceno));
  label1_.SetCaption(text(GuestText::Label1));
  trialMode_.SetCaption(text(GuestText::TrialMode));
  odhlasitUseraBut_.SetCaption(text(GuestText::OdhlasitUseraBut));
  prihlasitBut_.SetCaption(text(GuestText::PrihlasitBut));
  prestavkaBut_.SetCaption(text(GuestText::PrestavkaBut));
  skrytBut_.SetCaption(text(GuestText::SkrytBut));
  languageBut_.SetCaption(text(GuestText::LanguageBut));
  for (auto [name, key] : {std::pair{"ZobrazitSentavo1", GuestText::ZobrazitSentavo},
                           std::pair{"Prestavka1", GuestText::PrestavkaBut}}) {
    if (ui::PopupMenu::Item* item = popupMenu_->Menu().FindItem(name)) item->caption = text(key);
  }
  MeasureTrialMode();  // the warning on one line is as long as it is in this language
  Layout();
}

void LockWindow::MirrorOutside() {
  const std::string& hint = model_->view().trayHint;
  if (!shownTrayHint_ || hint != *shownTrayHint_) {
    tray_->SetHint(hint);
    shownTrayHint_ = hint;
  }
}

void LockWindow::OnShowWindow(const ui::ShowWindowRequest& request) {
  ShowWindow(hwnd(), request.visible ? SW_SHOW : SW_HIDE);
}

void LockWindow::OnEndProgram(const ui::EndProgramRequest& request) {
  exitCode_ = request.exitCode;
  PostMessageW(hwnd(), kCloseProgram, 0, 0);
}

void LockWindow::OnWindowAction(ui::WindowAction action) {
  using A = ui::WindowAction;
  switch (action) {
    case A::HideApplicationWindow: ShowWindow(application_, SW_HIDE); break;
    case A::MinimiseApplication: ShowWindow(hwnd(), SW_MINIMIZE); break;
    case A::RestoreApplication:
      if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
      break;
    case A::BringApplicationToFront:
      if (IsWindowVisible(hwnd())) {
        SetForegroundWindow(hwnd());
        BringWindowToTop(hwnd());
      }
      break;
    case A::WindowStateNormalThenMaximised:
      if (IsWindowVisible(hwnd())) {
        ShowWindow(hwnd(), SW_SHOWNORMAL);
        ShowWindow(hwnd(), SW_SHOWMAXIMIZED);
      }
      break;
    case A::FocusEntry:
      if (IsWindowVisible(hwnd()) && kod_.Enabled() && !kod_.Focused()) kod_.Focus();
      break;
    case A::HideTrayApplication:
      tray_->SetApplicationVisible(false);
      tray_->SetVisibleInTaskList(false);
      break;
    case A::ActivateTray: tray_->SetActive(true); break;
    case A::EmptyClipboard:
      if (OpenClipboard(hwnd())) {
        EmptyClipboard();
        CloseClipboard();
      }
      break;
    case A::CloseNotices: notices_.CloseAll(); break;
  }
}

void LockWindow::OnNotice(const ui::NoticeRequest& request) {
  const Language language = shown_ ? shown_->language : Language::Czech;
  notices_.Show(request, shown_ ? shown_->odpocetLED : std::string(),
                GuestString(language, GuestText::NoticeCaption));
}

// Moved to a monitor of another scale: laid out again there, and everything the view shows is
// shown again at the new scale (the labels' fonts come from the view).
void LockWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  layout_.SetScale(ui::Scale(dpi));
  if (!IsZoomed(hwnd())) {
    SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Layout();
  shown_.reset();
  dispatcher_.Mirror();
}

void LockWindow::HoldPointer(bool hold) {
  // Only the lock window on screen and taking input holds it: the notice before it is shown and
  // a message box over it (which disables it) are answered with the pointer too.
  if (!hold || !IsWindowVisible(hwnd()) || !IsWindowEnabled(hwnd())) {
    ClipCursor(nullptr);
    return;
  }
  const ui::Scale s = layout_.scale();
  // The box's ends are inside it; a clip rectangle's right and bottom edges are not.
  const RECT box{s(kPointerMinX), s(kPointerMinY), s(kPointerMaxX) + 1, s(kPointerMaxY) + 1};
  ClipCursor(&box);
}

void LockWindow::ShowLocked() {
  ShowWindow(hwnd(), SW_SHOWMAXIMIZED);
  UpdateWindow(hwnd());
  if (!firstShown_) {
    firstShown_ = true;
    Raise(LockEventKind::FirstShow);
  }
}

LRESULT LockWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      if (tabSheet1_) Layout();
      break;
    case WM_DISPLAYCHANGE:
      if (shown_ && shown_->stayOnTop) covers_.Cover(hwnd());
      if (shown_ && shown_->holdPointer) HoldPointer(true);
      break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_ENABLE:
    case WM_WINDOWPOSCHANGED:
    case WM_WTSSESSION_CHANGE:
      if (shown_ && shown_->holdPointer) HoldPointer(true);
      break;
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp)); return 0;
    case kCloseProgram: DestroyWindow(hwnd()); return 0;
    case kWakeMessage: binder_.Run(&LockScreenModel::OnTimer2); return 0;
    case WM_DESTROY:
      ClipCursor(nullptr);
      WTSUnRegisterSessionNotification(hwnd());
      PostQuitMessage(exitCode_);
      break;
    default: break;
  }
  return ui::Form::HandleMessage(msg, wp, lp);
}

}  // namespace sentavo::client
