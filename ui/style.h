// How both programs look: their named fonts, at design sizes (ui/dpi.h scales them), and their
// colours. A window takes its fonts and colours from here, so that one look is changed in one
// place.
#pragma once

#include <string>

#include "ui/canvas.h"
#include "ui/color.h"

namespace sentavo::ui::style {

inline FontSpec Font(std::string name, int height, bool bold, TColor color) {
  FontSpec font;
  font.name = std::move(name);
  font.height = height;
  font.bold = bold;
  font.color = color;
  return font;
}
inline FontSpec Verdana(int height, bool bold, TColor color = clWhite) {
  return Font("Verdana", height, bold, color);
}

// ---- Colours.

inline constexpr TColor kRed = MakeColor(255, 0, 0);             // stop, end, log out
inline constexpr TColor kOperatorGreen = MakeColor(0, 100, 0);   // the operator's save and log in
inline constexpr TColor kStationPower = MakeColor(128, 0, 0);    // the operator acts on a whole PC
inline constexpr TColor kLinkOnBlack = MakeColor(70, 140, 255);  // a blue that reads on black

// The lock screen's buttons.
inline constexpr TColor kLockGreen = MakeColor(0, 64, 0);
inline constexpr TColor kLockNavy = MakeColor(0, 0, 64);
inline constexpr TColor kLockViolet = MakeColor(64, 0, 128);
inline constexpr TColor kLockBrown = MakeColor(128, 64, 0);
inline constexpr TColor kLockTeal = MakeColor(64, 128, 128);
// The lock screen's labels and its order link.
inline constexpr TColor kLockInfo = clSilver;
inline constexpr TColor kLockPeriod = clGreen;
inline constexpr TColor kLockLink = MakeColor(0x33, 0x99, 0xFF);
// The unlit segments of the top bar's LCDs.
inline constexpr TColor kLcdUnlit = MakeColor(35, 35, 35);

// The guest's notice.
inline constexpr TColor kNoticeBackground = clBlack;
inline constexpr TColor kNoticeText = clWhite;
inline constexpr TColor kNoticeCountdown = MakeColor(255, 255, 0);

// The rows of the operator's list of PCs: away, and in a guest's period.
inline constexpr TColor kUnavailableText = MakeColor(150, 150, 150);
inline constexpr TColor kGuestText = MakeColor(120, 230, 120);

// ---- The lock screen's fonts.

inline FontSpec LockLabel(int height, TColor color = clWhite) {
  return Verdana(height, true, color);
}
inline FontSpec LockButton() {
  return Verdana(13, true);
}
inline FontSpec LockGroup() {
  return Verdana(13, true);
}
inline FontSpec LockSwitch() {
  return Verdana(12, true);
}
inline FontSpec LockEdit() {
  return Verdana(13, true, clBlack);
}
inline FontSpec LockCodeEntry() {
  return Verdana(16, true);
}
inline FontSpec LockLink() {
  return Verdana(16, true, kLockLink);
}
inline FontSpec NoticeText() {
  return Verdana(15, true, kNoticeText);
}
inline FontSpec NoticeCountdown() {
  return Verdana(22, true, kNoticeCountdown);
}

// ---- SentavoAdmin's fonts: white on the black of its windows, dark in its text boxes.

inline FontSpec AdminButton() {
  return Verdana(12, true);
}
inline FontSpec AdminLabel() {
  return Verdana(12, true);
}
inline FontSpec AdminCheck() {
  return Verdana(11, false);
}
inline FontSpec AdminList() {
  return Verdana(12, false);
}
inline FontSpec AdminNote() {
  return Verdana(11, false);
}
// Text boxes keep the system's dark text on their light background.
inline FontSpec AdminBox(int height = 12, bool bold = false) {
  return Verdana(height, bold, clWindowText);
}
inline FontSpec AdminLink() {
  return Verdana(14, true, kLinkOnBlack);
}
inline FontSpec LoginPassword() {
  return Verdana(20, true);
}
// The issued codes, and the code being made, in a typewriter face.
inline FontSpec CodeList() {
  return Font("Courier New", 16, false, clWhite);
}
inline FontSpec CodeEntry() {
  return Font("Courier New", 24, true, clBlack);
}

}  // namespace sentavo::ui::style
