// The controls of one window at their design places and fonts (ui/dpi.h), laid out again whenever
// the window's scale changes: when it is made, and when it moves to a monitor of another scale
// (WM_DPICHANGED). Each window keeps one and adds every control to it as it makes it.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "ui/dpi.h"
#include "ui/window_win.h"

namespace sentavo::ui {

// The scale of the monitor `window` is on, as the system gives it.
inline Scale ScaleOf(HWND window) {
  const UINT dpi = window ? GetDpiForWindow(window) : 0;
  return Scale(dpi ? static_cast<int>(dpi) : static_cast<int>(GetDpiForSystem()));
}

class DpiLayout {
 public:
  Scale scale() const { return scale_; }
  // Lays everything out again at `scale`.
  void SetScale(Scale scale) {
    scale_ = scale;
    for (const auto& apply : items_) apply(scale_);
  }
  // Anything that follows the scale; applied at once.
  void Add(std::function<void(const Scale&)> apply) {
    apply(scale_);
    items_.push_back(std::move(apply));
  }
  void Place(Window& control, const Bounds& design) {
    Add([&control, design](const Scale& s) { control.SetBounds(s(design)); });
  }
  template <class Control>
  void Font(Control& control, const FontSpec& design) {
    Add([&control, design](const Scale& s) { control.SetFont(s(design)); });
  }

 private:
  Scale scale_;
  std::vector<std::function<void(const Scale&)>> items_;
};

}  // namespace sentavo::ui
