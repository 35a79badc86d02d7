/*
 * Builds and runs the guest's notice windows. Show destroys any earlier notices, rebuilds the two
 * fonts when the screen scale changed, measures the message to size the client area, and creates
 * one NoticeWindow in the bottom-right corner of each monitor's work area. Each window holds a
 * text static, an optional countdown static, a close timer and, for a countdown of its own, a
 * one-second timer that lowers secondsLeft. Countdowns not owned by a window follow the caller
 * through UpdateCountdown. A window that ends itself leaves an entry without a handle, which Prune
 * drops.
 */
#include "client/notice_window_win.h"

#include <algorithm>

#include "client/lock_screen_texts.h"
#include "client/lock_window_ids.h"
#include "formats/validity.h"
#include "platform/wide_win.h"
#include "ui/dpi_layout_win.h"
#include "ui/gdi_canvas_win.h"
#include "ui/style.h"
#include "ui/window_win.h"

namespace sentavo::client {

namespace {

constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT_PTR kSecondTimer = 2;  // a notice's own countdown
// The text is kTextWidth wide and placed at x = 8, so 320 - 16 = 304 leaves 8 design units on each
// side.
constexpr int kClientWidth = 320, kMargin = 12, kPad = 10, kTextWidth = kClientWidth - 16;
constexpr int kCountdownHeight = 32;
const COLORREF kBackground = ui::ToColorRef(ui::style::kNoticeBackground);
const COLORREF kTextColour = ui::ToColorRef(ui::style::kNoticeText);
const COLORREF kCountdownColour = ui::ToColorRef(ui::style::kNoticeCountdown);

// The notice's fonts are drawn smoothed, as the guest's desktop draws its own text.
HFONT NoticeFont(const ui::FontSpec& font) {
  // A negative height asks GDI for the character height rather than the cell height.
  return CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH, Widen(font.name).c_str());
}

HBRUSH BackgroundBrush() {
  // Created on the first call and shared by every notice window and, through WM_CTLCOLORSTATIC, by
  // their static controls.
  static const HBRUSH brush = CreateSolidBrush(kBackground);
  return brush;
}

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // The work area leaves out the taskbar, so a notice placed in its corner stays above the
  // taskbar.
  if (GetMonitorInfoW(monitor, &info))
    reinterpret_cast<std::vector<RECT>*>(param)->push_back(info.rcWork);
  return TRUE;
}

// A static text of the notice. A "&" in the operator's text is a character, not the mark of an
// accelerator.
bool CreateStatic(ui::Window& label, HWND parent, int id, const std::wstring& text,
                  const ui::Bounds& bounds, HFONT font) {
  ui::WindowSpec control = ui::WindowSpec::Child(parent, id, bounds, SS_CENTER | SS_NOPREFIX);
  control.className = L"STATIC";
  control.title = text;
  if (!label.CreateControl(control)) return false;
  // FALSE: no repaint is needed, as the notice is not yet shown.
  SendMessageW(label.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return true;
}

}  // namespace

// One monitor's notice.
class Notices::NoticeWindow final : public ui::Window {
 public:
  bool Create(const RECT& work, int width, int height, DWORD style, DWORD exStyle, int margin,
              std::string_view caption) {
    ui::WindowSpec notice;
    notice.className = L"SentavoNotice";
    notice.title = Widen(caption);
    notice.style = style;
    notice.exStyle = exStyle;
    // At a 1920-pixel work-area right edge, a 340-pixel width and a 12-pixel margin, the notice
    // starts at x = 1568.
    notice.x = work.right - width - margin;
    notice.y = work.bottom - height - margin;
    notice.width = width;
    notice.height = height;
    notice.background = BackgroundBrush();
    notice.cursor = LoadCursorW(nullptr, IDC_HAND);
    return ui::Window::Create(notice);
  }
  ui::Window text, countdown;
  bool ownCountdown = false;
  int secondsLeft = 0;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      // Never activated, not even by a click: the guest's program keeps the keyboard.
      case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
      case WM_TIMER:
        if (wp == kSecondTimer) {
          // Stops at 0; the close timer, set for the same seconds, ends the window.
          if (secondsLeft > 0) --secondsLeft;
          countdown.SetText(CountdownText(secondsLeft));
          return 0;
        }
        // Any other timer is the close timer.
        Destroy();
        return 0;
      case WM_LBUTTONDOWN:
      // A click on the client area or on the caption closes the notice.
      case WM_NCLBUTTONDOWN: Destroy(); return 0;
      case WM_CTLCOLORSTATIC: {
        const HDC dc = reinterpret_cast<HDC>(wp);
        // The countdown is told apart by its handle; the returned brush paints both statics'
        // backgrounds in the notice's colour.
        const bool isCountdown = reinterpret_cast<HWND>(lp) == countdown.hwnd();
        SetTextColor(dc, isCountdown ? kCountdownColour : kTextColour);
        SetBkColor(dc, kBackground);
        return reinterpret_cast<LRESULT>(BackgroundBrush());
      }
      default: return ui::Window::HandleMessage(msg, wp, lp);
    }
  }
};

Notices::Notices() = default;

Notices::~Notices() {
  // The fonts are freed only after every window that uses them is destroyed.
  CloseAll();
  if (textFont_) DeleteObject(textFont_);
  if (countdownFont_) DeleteObject(countdownFont_);
}

void Notices::Prune() {
  std::erase_if(windows_, [](const auto& w) { return w->hwnd() == nullptr; });
}

void Notices::CloseAll() {
  for (const auto& w : windows_) w->Destroy();
  windows_.clear();
}

void Notices::Show(const ui::NoticeRequest& request, const std::string& countdown,
                   std::string_view caption) {
  CloseAll();
  // In design units at the screen's scale, like every window of ours.
  const ui::Scale s = ui::ScaleOf(nullptr);
  // The fonts are cached and rebuilt only when the scale differs from the one they were made at.
  if (!textFont_ || s != fontScale_) {
    if (textFont_) DeleteObject(textFont_);
    if (countdownFont_) DeleteObject(countdownFont_);
    textFont_ = NoticeFont(s(ui::style::NoticeText()));
    countdownFont_ = NoticeFont(s(ui::style::NoticeCountdown()));
    fontScale_ = s;
  }
  const int clientWidth = s(kClientWidth), margin = s(kMargin), pad = s(kPad);
  const int textWidth = s(kTextWidth), countdownHeight = s(kCountdownHeight);
  std::vector<RECT> monitors;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  // With no monitor enumerated, one rectangle the size of the primary screen stands in.
  if (monitors.empty())
    monitors.push_back(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});

  // The operator's message may run to 200 characters: the window grows to the lines it takes.
  const std::wstring text = Widen(request.text);
  // The text area is never shorter than s(40), even for a one-line message.
  int textHeight = s(40);
  if (const HDC screen = GetDC(nullptr)) {
    const HGDIOBJ old = SelectObject(screen, textFont_);
    RECT measure{0, 0, textWidth, 0};
    // DT_CALCRECT keeps the width and sets the bottom: three lines of 18 pixels give 54, which
    // beats the minimum of 40.
    DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &measure,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_CENTER);
    textHeight = std::max<int>(textHeight, measure.bottom - measure.top);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
  }
  // At 100% scale, with 54 pixels of text and a countdown: 10 + 54 + 4 + 32 + 10 = 110.
  const int clientHeight =
      pad + textHeight + (request.countdown ? s(4) + countdownHeight : 0) + pad;

  const DWORD style = WS_POPUP | WS_CAPTION | WS_BORDER;
  const DWORD exStyle = WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
  RECT frame{0, 0, clientWidth, clientHeight};
  // Grows the rectangle by the caption and border, so the client area keeps the size computed
  // above.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  for (const RECT& work : monitors) {
    auto w = std::make_unique<NoticeWindow>();
    // A monitor whose notice cannot be created is skipped; the others still get theirs.
    if (!w->Create(work, width, height, style, exStyle, margin, caption)) continue;
    CreateStatic(w->text, w->hwnd(), ids::kNoticeText, text, {s(8), pad, textWidth, textHeight},
                 textFont_);
    // Bounded to 1 through 60: 0 becomes 1, 90 becomes 60; used for both the close timer and a
    // countdown of its own.
    const int seconds = std::clamp(request.seconds, 1, 60);
    if (request.countdown) {
      // A countdown of its own starts from the notice's seconds; otherwise the caller's current
      // countdown text is shown.
      const std::string shown = request.ownCountdown ? CountdownText(seconds) : countdown;
      CreateStatic(w->countdown, w->hwnd(), ids::kNoticeCountdown, Widen(shown),
                   {s(8), pad + textHeight + s(4), textWidth, countdownHeight}, countdownFont_);
    }
    if (request.countdown && request.ownCountdown) {
      w->ownCountdown = true;
      w->secondsLeft = seconds;
      SetTimer(w->hwnd(), kSecondTimer, 1000, nullptr);
    }
    SetTimer(w->hwnd(), kCloseTimer, static_cast<UINT>(seconds) * 1000u, nullptr);
    SetWindowPos(w->hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    windows_.push_back(std::move(w));
  }
  // One beep per Show, however many monitors get a notice.
  MessageBeep(MB_ICONEXCLAMATION);
}

void Notices::UpdateCountdown(const std::string& countdown) {
  // Pruned first, so windows that already closed are not touched.
  Prune();
  for (const auto& w : windows_) {
    if (w->countdown.hwnd() && !w->ownCountdown) w->countdown.SetText(countdown);
  }
}

}  // namespace sentavo::client
