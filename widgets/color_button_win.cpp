/*
 * Wraps a ColorButtonModel in a Win32 child window. Window messages become model calls for
 * presses, releases, size, enabled state and caption. The model calls back through the
 * ColorButtonHost methods here to repaint, draw its frame at once, run the repeat timer, check
 * mouse capture and find the colour buttons under the same parent. Model events are passed on to
 * the public handlers, with the model as sender. Caption changes flow both ways, and settingText_
 * stops a caption set from code from echoing back through WM_SETTEXT.
 */
#include "widgets/color_button_win.h"

#include <windowsx.h>

#include "platform/wide_win.h"
#include "ui/gdi_canvas_win.h"
#include "ui/gdi_win.h"

namespace sentavo::widgets {
namespace {

// Timer id for auto-repeat; WM_TIMER checks it, so other timers on this window never tick the
// model.
constexpr UINT_PTR kRepeatTimer = 1;

// Colour resolver handed to the model: a system colour becomes its current GetSysColor value, and
// any other colour is returned unchanged.
ui::TColor SystemColorOf(ui::TColor c) {
  return ui::IsSystemColor(c) ? GetSysColor(ui::SystemColorIndex(c)) : c;
}

}  // namespace

// Copies any HBITMAP into a top-down PixelImage through a 32-bit DIB. Returns an empty image on a
// null handle, an unreadable object or a failed copy.
ui::PixelImage PixelImageFromBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return {};
  ui::PixelImage image;
  image.width = bm.bmWidth;
  image.height = bm.bmHeight;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = bm.bmWidth;
  // A negative height asks for top-down rows, so pixels start at the top-left.
  bi.bmiHeader.biHeight = -bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  // One 32-bit value per pixel, with blue in the low byte, as 32-bit BI_RGB DIBs store them.
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
  const HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), argb.data(), &bi,
                             DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows <= 0) return {};
  image.pixels.reserve(argb.size());
  for (std::uint32_t p : argb) {
    // The high byte is dropped; for example 0x00FF8040 gives red 0xFF, green 0x80, blue 0x40.
    image.pixels.push_back(ui::MakeColor((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  }
  return image;
}

ui::PixelImage LoadBitmapResource(const wchar_t* name) {
  ui::BitmapHandle bitmap(static_cast<HBITMAP>(
      LoadImageW(ui::ModuleInstance(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  // The pixels are copied out before the bitmap handle goes out of scope.
  return PixelImageFromBitmap(bitmap.get());
}

TColorButton::TColorButton(ui::Component* owner, std::string name)
    : ui::Window(owner, std::move(name)), model_(*this, SystemColorOf) {
  // Each model event is passed on only when the matching public handler is set.
  model_.OnClick = [this](ColorButtonModel& m) {
    if (OnClick) OnClick(m);
  };
  model_.OnStateChange = [this](ColorButtonModel& m) {
    if (OnStateChange) OnStateChange(m);
  };
  model_.OnMouseDown = [this](ColorButtonModel& m, TMouseButton b, int x, int y) {
    if (OnMouseDown) OnMouseDown(m, b, x, y);
  };
  model_.OnMouseUp = [this](ColorButtonModel& m, TMouseButton b, int x, int y) {
    if (OnMouseUp) OnMouseUp(m, b, x, y);
  };
}

TColorButton::~TColorButton() {
  // Destroys the window while model_ is still alive, so messages sent during destruction reach a
  // whole object.
  ui::Window::Destroy();
}

bool TColorButton::Create(HWND parent, int id, const ui::Bounds& bounds,
                          const std::string& caption) {
  model_.SetCaption(caption);
  ui::WindowSpec desc = ui::WindowSpec::Child(parent, id, bounds);
  desc.className = L"SentavoColorButton";
  desc.title = Widen(caption);
  if (!ui::Window::Create(desc)) return false;
  // The model learns its size only after creation succeeds; later sizes come from WM_SIZE.
  model_.SetSize(bounds.width, bounds.height);
  return true;
}

void TColorButton::SetCaption(const std::string& caption) {
  model_.SetCaption(caption);
  if (hwnd()) {
    // Marks the WM_SETTEXT that SetWindowTextW sends as ours, so HandleMessage does not narrow it
    // back into the caption just set.
    settingText_ = true;
    SetWindowTextW(hwnd(), Widen(caption).c_str());
    settingText_ = false;
  }
}

void TColorButton::SetEnabled(bool enabled) {
  if (hwnd()) {
    EnableWindow(hwnd(), enabled);  // WM_ENABLE tells the model
  } else {
    // Without a window there is no WM_ENABLE, so the model is told directly.
    model_.SetEnabled(enabled);
  }
}

void TColorButton::PaintTo(HDC target) {
  const ui::Size size = ClientSize();
  // The model paints into an off-screen buffer, which is then copied to target; if no buffer can
  // be made, it paints straight onto target.
  ui::OffscreenBuffer buffer(target, size.cx, size.cy);
  if (buffer.Valid()) {
    {
      ui::GdiCanvas canvas(buffer.dc());
      model_.Paint(canvas);
    }
    buffer.CopyTo(target);
  } else {
    ui::GdiCanvas canvas(target);
    model_.Paint(canvas);
  }
}

void TColorButton::RequestRepaint() {
  Invalidate();
}

void TColorButton::PaintFrameNow(bool moveContent) {
  // A missing or hidden window is only invalidated, so the next repaint shows the new frame.
  if (!hwnd() || !IsWindowVisible(hwnd())) {
    Invalidate();
    return;
  }
  ui::ClientDC dc(hwnd());
  ui::GdiCanvas canvas(dc.get());
  model_.DrawFrame(canvas, moveContent);
}

void TColorButton::StartRepeatTimer(std::uint16_t ms) {
  if (hwnd()) SetTimer(hwnd(), kRepeatTimer, ms, nullptr);
}

void TColorButton::StopRepeatTimer() {
  if (hwnd()) KillTimer(hwnd(), kRepeatTimer);
}

bool TColorButton::HasMouseCapture() const {
  return hwnd() && GetCapture() == hwnd();
}

// Collects the models of every TColorButton child of the parent, this one included, in z-order.
// The dynamic_cast skips other child windows.
std::vector<ColorButtonModel*> TColorButton::Siblings() {
  std::vector<ColorButtonModel*> out;
  const HWND parent = Parent();
  if (!parent) return out;
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (auto* b = dynamic_cast<TColorButton*>(ui::Window::FromHandle(h))) out.push_back(&b->model_);
  }
  return out;
}

void TColorButton::Press(TMouseButton button, LPARAM lp) {
  // Only the left button captures the mouse, so its release arrives even outside the window.
  if (button == TMouseButton::mbLeft) SetCapture(hwnd());
  model_.MouseDown(button, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

void TColorButton::Release(TMouseButton button, LPARAM lp) {
  model_.MouseUp(button, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
  // Capture is released after the model sees the release, and only if this window still holds it.
  if (button == TMouseButton::mbLeft && GetCapture() == hwnd()) ReleaseCapture();
}

LRESULT TColorButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Returning 1 reports the background as erased, so nothing is drawn before WM_PAINT.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      ui::PaintScope ps(hwnd());
      PaintTo(ps.get());
      return 0;
    }
    case WM_PRINTCLIENT: PaintTo(reinterpret_cast<HDC>(wp)); return 0;
    case WM_SIZE: model_.SetSize(LOWORD(lp), HIWORD(lp)); return 0;
    case WM_LBUTTONDOWN: Press(TMouseButton::mbLeft, lp); return 0;
    // A double click arrives in place of the second WM_LBUTTONDOWN, so it is handled as a press
    // before OnDblClick runs.
    case WM_LBUTTONDBLCLK:
      Press(TMouseButton::mbLeft, lp);
      if (OnDblClick) OnDblClick();
      return 0;
    case WM_LBUTTONUP: Release(TMouseButton::mbLeft, lp); return 0;
    case WM_RBUTTONDOWN: Press(TMouseButton::mbRight, lp); return 0;
    case WM_RBUTTONUP: Release(TMouseButton::mbRight, lp); return 0;
    case WM_MBUTTONDOWN: Press(TMouseButton::mbMiddle, lp); return 0;
    case WM_MBUTTONUP: Release(TMouseButton::mbMiddle, lp); return 0;
    case WM_CAPTURECHANGED:
      // Capture taken by another window (lp is the new owner) cancels the press in progress.
      if (reinterpret_cast<HWND>(lp) != hwnd()) model_.CancelPress();
      return 0;
    case WM_TIMER:
      if (wp == kRepeatTimer) model_.RepeatTimerTick();
      return 0;
    case WM_ENABLE: model_.SetEnabled(wp != 0); return 0;
    case WM_SETTEXT: {
      // Default handling stores the text first. Only a WM_SETTEXT not sent by SetCaption, with
      // non-null text, updates the caption.
      const LRESULT r = DefaultHandling(msg, wp, lp);
      if (!settingText_ && lp) {
        model_.SetCaption(Narrow(reinterpret_cast<const wchar_t*>(lp)));
      }
      return r;
    }
    case BM_CLICK:  // as a press and release of the left button, for other programs
      // With lp 0, both the press and the release happen at client point (0, 0).
      Press(TMouseButton::mbLeft, 0);
      Release(TMouseButton::mbLeft, 0);
      return 0;
    default: return ui::Window::HandleMessage(msg, wp, lp);
  }
}

}  // namespace sentavo::widgets
