/*
 * Binds Win32 windows to Window objects and routes their messages into virtual handlers. A window
 * of our own class gets the object as its creation parameter, and WindowProc binds it at
 * WM_NCCREATE through GWLP_USERDATA and a window property. A system control is bound after
 * creation by Adopt, which sets the same property and installs a comctl32 subclass that carries
 * the object. Both procedures call Route, which keeps exceptions inside and undoes the binding at
 * WM_NCDESTROY. hwnd_ and subclassed_ record which binding is in force, and the destructor undoes
 * that same binding.
 */
#include "ui/window_win.h"

#include <commctrl.h>

#include <set>

#include "platform/wide_win.h"
#include "ui/error_report_win.h"

namespace sentavo::ui {
namespace {

constexpr wchar_t kObjectProperty[] = L"Sentavo.Window";

// Every class of ours routes through Window::WindowProc; the first description of a class names its
// style.
void RegisterOnce(const WindowSpec& desc, WNDPROC proc) {
  // Keyed by class name: only the first spec seen for a name sets the class style, cursor and
  // background, and later specs reuse that class unchanged.
  static std::set<std::wstring> registered;
  if (!registered.insert(desc.className).second) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = desc.classStyle;
  wc.lpfnWndProc = proc;
  wc.hInstance = ModuleInstance();
  wc.hCursor = desc.cursor ? desc.cursor : LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = desc.background;
  wc.lpszClassName = desc.className;
  RegisterClassExW(&wc);
}

}  // namespace

WindowSpec WindowSpec::Child(HWND parent, int id, const Bounds& b, DWORD style) {
  WindowSpec desc;
  desc.parent = parent;
  desc.id = static_cast<UINT_PTR>(id);
  desc.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style;
  desc.x = b.left;
  desc.y = b.top;
  desc.width = b.width;
  desc.height = b.height;
  return desc;
}

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(nullptr);
}

// Example: for the text "OK" the length is 2, the buffer holds 3 for the terminator, and the copy
// returns 2, so the string is cut back to "OK"; a copy that returns 0 or less yields an empty
// string.
std::string WindowTextOf(HWND hwnd) {
  const int n = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return Narrow(text);
}

Window::Window(Component* owner, std::string name) : Component(owner, std::move(name)) {}

Window::~Window() {
  if (!hwnd_) return;
  // By now the parts of a derived class are gone: unbind first, so that no message of the
  // teardown reaches them, then destroy. No derived class has to destroy its window itself.
  const HWND hwnd = hwnd_;
  RemovePropW(hwnd, kObjectProperty);
  if (subclassed_) {
    RemoveWindowSubclass(hwnd, SubclassProc, 1);
  } else {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  }
  subclassed_ = false;
  // Because the object is unbound and hwnd_ is already null, the WM_NCDESTROY sent by
  // DestroyWindow reaches neither Route nor OnHandleDestroyed.
  hwnd_ = nullptr;
  DestroyWindow(hwnd);
}

bool Window::Create(const WindowSpec& desc) {
  // `this` travels as lpCreateParams, so WindowProc sets hwnd_ during this call, before
  // CreateWindowExW returns.
  RegisterOnce(desc, WindowProc);
  const HWND made = CreateWindowExW(desc.exStyle, desc.className, desc.title.c_str(), desc.style,
                                    desc.x, desc.y, desc.width, desc.height, desc.parent,
                                    reinterpret_cast<HMENU>(desc.id), ModuleInstance(), this);
  return made != nullptr;
}

// During creation the system class procedure runs without our object, so messages such as
// WM_CREATE are over before Adopt binds the handle.
bool Window::CreateControl(const WindowSpec& desc) {
  const HWND made = CreateWindowExW(desc.exStyle, desc.className, desc.title.c_str(), desc.style,
                                    desc.x, desc.y, desc.width, desc.height, desc.parent,
                                    reinterpret_cast<HMENU>(desc.id), ModuleInstance(), nullptr);
  return made && Adopt(made);
}

bool Window::Adopt(HWND hwnd) {
  if (!hwnd || hwnd_) return false;
  hwnd_ = hwnd;
  SetPropW(hwnd, kObjectProperty, this);
  // If subclassing fails, the property stays set, so FromHandle and reflected notifications still
  // find this object, but the control's own messages do not pass HandleMessage.
  subclassed_ = SetWindowSubclass(hwnd, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this)) != 0;
  return true;
}

void Window::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

Window* Window::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<Window*>(GetPropW(hwnd, kObjectProperty)) : nullptr;
}

int Window::Id() const {
  return hwnd_ ? GetDlgCtrlID(hwnd_) : 0;
}

HWND Window::Parent() const {
  return hwnd_ ? GetParent(hwnd_) : nullptr;
}

void Window::SetBounds(const Bounds& b) {
  if (hwnd_) {
    SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

Bounds Window::GetBounds() const {
  RECT r{};
  if (!hwnd_) return {};
  GetWindowRect(hwnd_, &r);
  // Example: a child whose window rect starts at screen point (300, 200), in a parent whose client
  // area starts at (250, 150), gets left 50 and top 50, the coordinates SetBounds takes; a
  // top-level window keeps screen coordinates.
  if (const HWND parent = GetParent(hwnd_);
      parent && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Size Window::ClientSize() const {
  RECT r{};
  if (hwnd_) GetClientRect(hwnd_, &r);
  // The client rectangle starts at 0, 0, so right and bottom are the width and height; an unbound
  // window gives 0 by 0.
  return {r.right, r.bottom};
}

void Window::SetVisible(bool visible) {
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

bool Window::Visible() const {
  return hwnd_ && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Window::SetEnabled(bool enabled) {
  if (hwnd_) EnableWindow(hwnd_, enabled);
}

bool Window::Enabled() const {
  return hwnd_ && IsWindowEnabled(hwnd_);
}

void Window::SetText(std::string_view text) {
  if (hwnd_) SetWindowTextW(hwnd_, Widen(text).c_str());
}

std::string Window::Text() const {
  return hwnd_ ? WindowTextOf(hwnd_) : std::string();
}

void Window::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void Window::Focus() {
  if (hwnd_) SetFocus(hwnd_);
}

bool Window::Focused() const {
  return hwnd_ && GetFocus() == hwnd_;
}

void Window::BringToFront() {
  if (hwnd_) SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Window::SendToBack() {
  if (hwnd_) {
    SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

bool Window::DialogChar(char32_t) {
  return false;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (ReflectToChild(msg, wp, lp, result)) return result;
  return DefaultHandling(msg, wp, lp);
}

LRESULT Window::DefaultHandling(UINT msg, WPARAM wp, LPARAM lp) {
  return subclassed_ ? DefSubclassProc(hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

bool Window::HandleReflected(UINT, WPARAM, LPARAM, LRESULT&) {
  return false;
}

// Each listed message names the sending child, either in lParam or in the structure lParam points
// to; a WM_DRAWITEM with wParam 0 comes from a menu and names no child.
bool Window::ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_HSCROLL:
    case WM_VSCROLL: child = reinterpret_cast<HWND>(lp); break;
    case WM_NOTIFY: child = reinterpret_cast<NMHDR*>(lp)->hwndFrom; break;
    case WM_DRAWITEM:
      if (wp != 0) child = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem;
      break;
    default: return false;
  }
  // A menu or accelerator WM_COMMAND and a message from the window's own scroll bar carry no
  // handle. A child not made by this class has no object, so its message goes on to
  // DefaultHandling.
  if (!child || child == hwnd_) return false;
  Window* target = FromHandle(child);
  return target && target->HandleReflected(msg, wp, lp, result);
}

LRESULT Window::Route(UINT msg, WPARAM wp, LPARAM lp) {
  try {
    if (msg == WM_NCDESTROY) {
      // Tear down in order: clear the back-pointers first, then let the object know.
      const HWND hwnd = hwnd_;
      RemovePropW(hwnd, kObjectProperty);
      if (!subclassed_) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      const LRESULT r = HandleMessage(msg, wp, lp);
      // The subclass stays in place until HandleMessage returns, because DefaultHandling passes
      // WM_NCDESTROY on through DefSubclassProc.
      if (subclassed_) RemoveWindowSubclass(hwnd, SubclassProc, 1);
      subclassed_ = false;
      hwnd_ = nullptr;
      OnHandleDestroyed();
      return r;
    }
    return HandleMessage(msg, wp, lp);
  } catch (...) {
    // Nothing may unwind into USER32: the exception is logged and shown as every program shows
    // one, and the message counts as handled.
    ReportException(CurrentExceptionText());
    return 0;
  }
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages that arrive before WM_NCCREATE find GWLP_USERDATA still 0 and go straight to
  // DefWindowProcW.
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetPropW(hwnd, kObjectProperty, self);
  }
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->Route(msg, wp, lp);
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                      DWORD_PTR data) {
  auto* self = reinterpret_cast<Window*>(data);
  // A subclass whose object no longer holds this handle passes the message on untouched.
  if (!self || self->hwnd_ != hwnd) return DefSubclassProc(hwnd, msg, wp, lp);
  return self->Route(msg, wp, lp);
}

}  // namespace sentavo::ui
