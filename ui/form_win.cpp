/*
 * Creates, shows and runs the top-level forms of the Win32 window layer. CreateForm turns a
 * FormSpec into a window style and position. HandleMessage paints the form's colour and routes
 * close and destroy to the form's callbacks. RunMessageLoop passes each message through
 * PreTranslateFormMessage, which offers typed characters to control accelerators before the dialog
 * keys. WaitWithMessages runs a nested loop that disables the thread's windows, pumps paint and
 * other messages, and drops input and timer messages.
 */
#include "ui/form_win.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/wide_win.h"
#include "ui/gdi_canvas_win.h"
#include "ui/gdi_win.h"

namespace sentavo::ui {

bool Form::CreateForm(const FormSpec& desc) {
  color_ = desc.color;
  WindowSpec w;
  w.className = L"SentavoForm";
  w.title = Widen(desc.caption);
  // Borderless wins over toolWindow. A tool window gets a caption and system menu but no sizing
  // frame and no minimise or maximise box.
  w.style = desc.borderless   ? WS_POPUP
            : desc.toolWindow ? (WS_CAPTION | WS_SYSMENU)
                              : WS_OVERLAPPEDWINDOW;
  // WS_CLIPCHILDREN keeps the background fill in WM_ERASEBKGND from painting over child controls.
  w.style |= WS_CLIPCHILDREN;
  w.exStyle = WS_EX_CONTROLPARENT | (desc.toolWindow ? WS_EX_TOOLWINDOW : 0) |
              (desc.stayOnTop ? WS_EX_TOPMOST : 0);
  w.x = desc.bounds.left;
  w.y = desc.bounds.top;
  w.width = desc.bounds.width;
  w.height = desc.bounds.height;
  if (desc.centered) {
    // Centring uses the primary screen: a 640-wide form on a 1920-wide screen gets x = (1920 -
    // 640) / 2 = 640.
    w.x = (GetSystemMetrics(SM_CXSCREEN) - desc.bounds.width) / 2;
    w.y = (GetSystemMetrics(SM_CYSCREEN) - desc.bounds.height) / 2;
  }
  if (desc.maximized) {
    // maximized overrides both the bounds and the centring, covering the whole primary screen from
    // 0,0.
    w.x = w.y = 0;
    w.width = GetSystemMetrics(SM_CXSCREEN);
    w.height = GetSystemMetrics(SM_CYSCREEN);
  }
  return Create(w);
}

void Form::SetOuterSize(Size size, bool centered) {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  // An unchanged outer size returns before any move, even when centered is asked for.
  if (r.right - r.left == size.cx && r.bottom - r.top == size.cy) return;
  int x = r.left, y = r.top;
  if (centered) {
    x = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
  }
  SetWindowPos(hwnd(), nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::Show() {
  ShowWindow(hwnd(), SW_SHOW);
  UpdateWindow(hwnd());
  if (OnShow) OnShow();
}

void Form::Hide() {
  ShowWindow(hwnd(), SW_HIDE);
}

void Form::Close() {
  // Posting rather than sending means the close runs later through HandleMessage's WM_CLOSE case,
  // where OnCloseQuery can still veto it.
  PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

void Form::SetColor(TColor color) {
  color_ = color;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void Form::SetStayOnTop(bool onTop) {
  SetWindowPos(hwnd(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::PaintBackground(HDC dc) {
  RECT rc;
  GetClientRect(hwnd(), &rc);
  Brush back(CreateSolidBrush(ToColorRef(color_)));
  FillRect(dc, &rc, back.get());
}

bool Form::DispatchDialogChar(char32_t ch) {
  std::vector<HWND> children;
  // EnumChildWindows also lists grandchildren. Collecting every handle first means the offers run
  // only after the enumeration has ended.
  EnumChildWindows(
      hwnd(),
      [](HWND h, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  for (HWND h : children) {
    if (!IsWindowVisible(h)) continue;
    Window* w = FromHandle(h);
    // The first visible child whose DialogChar accepts the character stops the search.
    if (w && w->DialogChar(ch)) return true;
  }
  return false;
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Returning 1 tells the system the background is erased. WM_PRINTCLIENT paints the same fill
    // into the DC it supplies.
    case WM_ERASEBKGND: PaintBackground(reinterpret_cast<HDC>(wp)); return 1;
    case WM_PRINTCLIENT: PaintBackground(reinterpret_cast<HDC>(wp)); return 0;
    case WM_CLOSE:
      // OnCloseQuery returning false keeps the form. With an OnClose handler the default
      // processing is skipped entirely; without one, WM_CLOSE goes on to Window::HandleMessage.
      if (OnCloseQuery && !OnCloseQuery()) return 0;
      if (OnClose) {
        OnClose();
        return 0;
      }
      break;
    case WM_DESTROY:
      if (OnDestroy) OnDestroy();
      break;
    default: break;
  }
  return Window::HandleMessage(msg, wp, lp);
}

bool PreTranslateFormMessage(MSG& msg) {
  // Each message is attributed to the root window of its target. Messages for windows that are not
  // Forms are left for normal dispatch.
  const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (!root) return false;
  Form* form = dynamic_cast<Form*>(Window::FromHandle(root));
  if (!form) return false;
  const bool sysChar = msg.message == WM_SYSCHAR;
  // A plain character goes to the accelerators only when the focused control takes no text.
  const bool plainChar =
      msg.message == WM_CHAR &&
      !(SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
        (DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTALLKEYS));
  if ((sysChar || plainChar) && form->DispatchDialogChar(static_cast<char32_t>(msg.wParam))) {
    return true;
  }
  // IsDialogMessageW handles Tab, the arrow keys, Enter and Escape for the form's controls.
  return IsDialogMessageW(root, &msg) != 0;
}

void InitWindowLayer() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                           ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
}

int RunMessageLoop() {
  MSG msg;
  // GetMessageW returns -1 on error and 0 on WM_QUIT, and the > 0 test ends the loop in both
  // cases.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslateFormMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // After WM_QUIT, wParam holds the code that was given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

bool WaitWithMessages(const std::function<bool()>& finished, std::chrono::milliseconds limit) {
  // When the work is already finished, no window is disabled and no message is pumped.
  if (finished()) return true;
  std::vector<HWND> disabled;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) {
        // Only windows that are visible and currently enabled are collected. Windows that were
        // already disabled stay disabled afterwards.
        if (IsWindowVisible(window) && IsWindowEnabled(window)) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  // The focus is recorded before disabling so it can be given back once the windows are enabled
  // again.
  const HWND focus = GetFocus();
  for (HWND window : disabled) EnableWindow(window, FALSE);

  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(limit.count());
  bool done = false;
  bool quit = false;
  int exitCode = 0;
  // finished() is evaluated before each wait, so `done` holds its last answer, false when the loop
  // ends on the time limit.
  while (!(done = finished()) && !quit) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) break;
    // The work's end is looked at every 20 ms; a message wakes the wait at once.
    MsgWaitForMultipleObjects(0, nullptr, FALSE,
                              static_cast<DWORD>(std::min<ULONGLONG>(20, end - now)), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        exitCode = static_cast<int>(msg.wParam);
        break;
      }
      // Keyboard and mouse messages are removed and discarded, not kept for later; WM_TIMER is
      // discarded the same way.
      const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                         (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
      if (input || msg.message == WM_TIMER) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  for (HWND window : disabled) EnableWindow(window, TRUE);
  // IsWindow covers a focused window that was destroyed during the wait.
  if (focus && IsWindow(focus)) SetFocus(focus);
  // The message loop ends the program as it would have.
  if (quit) PostQuitMessage(exitCode);
  return done;
}

}  // namespace sentavo::ui
