// The one kind of modal dialog both programs make: a template in memory (dialog_template_win.h),
// so that it is a real dialog (#32770) — Enter presses its default button, Escape and the close
// box its IDCANCEL, Tab moves between its controls, and a test finds them by their IDs. Its
// controls are the system's, made from the template; a wrapper of ours takes one over when the
// dialog opens, raises its events as in any window, and is bound through the Binder like any
// window's control.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/geometry.h"
#include "ui/window_win.h"

namespace sentavo::ui {

// The control classes a template names by number.
enum class DialogItemClass : WORD { Button = 0x0080, Edit = 0x0081, Static = 0x0082 };

// One control of the template. Places are in dialog units: 4 a character across and 8 a line
// down in the dialog's font, so the dialog grows with the font and the screen's DPI.
struct DialogItem {
  DialogItemClass kind = DialogItemClass::Static;
  DWORD style = 0;  // besides WS_CHILD | WS_VISIBLE
  short x = 0, y = 0, cx = 0, cy = 0;
  int id = 0;
  std::string text;
  Window* control = nullptr;  // takes the control over while the dialog shows; may be none
};

class ModalDialog : public Window {
 public:
  // `width` and `height` in dialog units.
  ModalDialog(std::string caption, short width, short height);

  // The next control, in tab order.
  void Add(DialogItem item);

  // The dialog is made and its controls taken over: what needs a window (limits, the focus,
  // windows of our own classes inside it). Without it the first control that takes Tab has the
  // focus.
  std::function<void()> OnInit;

  // Shows the dialog modal to `owner` until End; returns what End was given. Escape, the close
  // box and an IDCANCEL that no wrapper takes end it with IDCANCEL; so does a dialog that could
  // not be made.
  INT_PTR Run(HWND owner);
  // `result` is not 0, which the system keeps for a dialog without an owner.
  void End(INT_PTR result);

  // A rectangle in dialog units, in the dialog's pixels; only while it shows.
  Bounds Pixels(short x, short y, short cx, short cy) const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

  std::string caption_;
  short width_, height_;
  std::vector<DialogItem> items_;
};

}  // namespace sentavo::ui
