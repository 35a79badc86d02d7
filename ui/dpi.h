// Design units: every window lays out in the pixels of a screen at 100 % (96 DPI) and shows at its
// own monitor's scale, so that at 150 % or 200 % the text is sharp and the layout the one drawn.
// At 100 % a design unit is a pixel: nothing moves.
#pragma once

#include "ui/canvas.h"
#include "ui/geometry.h"

namespace sentavo::ui {

inline constexpr int kDesignDpi = 96;

class Scale {
 public:
  constexpr Scale() = default;
  constexpr explicit Scale(int dpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}
  constexpr int dpi() const { return dpi_; }

  // Rounded to the nearest pixel, halves away from zero.
  constexpr int operator()(int units) const {
    const long long n = static_cast<long long>(units) * dpi_;
    return static_cast<int>(n >= 0 ? (n + kDesignDpi / 2) / kDesignDpi
                                   : -((-n + kDesignDpi / 2) / kDesignDpi));
  }
  // Edges are scaled, not sizes, so that controls that touch at 100 % still touch.
  constexpr Bounds operator()(const Bounds& b) const {
    const int left = (*this)(b.left), top = (*this)(b.top);
    return {left, top, (*this)(b.left + b.width) - left, (*this)(b.top + b.height) - top};
  }
  FontSpec operator()(FontSpec font) const {
    font.height = (*this)(font.height);
    return font;
  }
  // Pixels back to design units, rounded to the nearest.
  constexpr int Unscale(int pixels) const {
    const long long n = static_cast<long long>(pixels) * kDesignDpi;
    return static_cast<int>(n >= 0 ? (n + dpi_ / 2) / dpi_ : -((-n + dpi_ / 2) / dpi_));
  }

  constexpr bool operator==(const Scale&) const = default;

 private:
  int dpi_ = kDesignDpi;
};

}  // namespace sentavo::ui
