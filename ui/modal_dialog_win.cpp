#include "ui/modal_dialog_win.h"

#include <utility>

#include "platform/wide_win.h"
#include "ui/binding_win.h"
#include "ui/dialog_template_win.h"

namespace sentavo::ui {

ModalDialog::ModalDialog(std::string caption, short width, short height)
    : caption_(std::move(caption)), width_(width), height_(height) {}

void ModalDialog::Add(DialogItem item) {
  items_.push_back(std::move(item));
}

INT_PTR ModalDialog::Run(HWND owner) {
  TemplateWriter t;
  t.Header(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, width_, height_,
           Widen(caption_));
  for (const DialogItem& item : items_) {
    t.Item(item.style, item.x, item.y, item.cx, item.cy, static_cast<WORD>(item.id),
           static_cast<WORD>(item.kind), Widen(item.text));
  }
  t.SetItemCount(static_cast<WORD>(items_.size()));
  // The press that opened the dialog may still hold the mouse (a button clicks on release); the
  // dialog must have it.
  ReleaseCapture();
  const INT_PTR result = DialogBoxIndirectParamW(ModuleInstance(), t.get(), owner, DialogProc,
                                                 reinterpret_cast<LPARAM>(this));
  return result == -1 || result == 0 ? IDCANCEL : result;
}

void ModalDialog::End(INT_PTR result) {
  if (hwnd()) EndDialog(hwnd(), result);
}

Bounds ModalDialog::Pixels(short x, short y, short cx, short cy) const {
  RECT r{x, y, x + cx, y + cy};
  if (hwnd()) MapDialogRect(hwnd(), &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

LRESULT ModalDialog::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // A press given by its ID alone (posted by another program) reaches the button of that ID, as a
  // click on it would.
  if (msg == WM_COMMAND && lp == 0 && HIWORD(wp) == BN_CLICKED) {
    if (const HWND item = GetDlgItem(hwnd(), LOWORD(wp))) lp = reinterpret_cast<LPARAM>(item);
  }
  return Window::HandleMessage(msg, wp, lp);
}

// The system's dialog procedure: takes the dialog and its controls over at WM_INITDIALOG, after
// which HandleMessage sees every message first and passes here only what no control took.
INT_PTR CALLBACK ModalDialog::DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  try {
    if (msg == WM_INITDIALOG) {
      auto* self = reinterpret_cast<ModalDialog*>(lp);
      self->Adopt(dialog);
      for (const DialogItem& item : self->items_) {
        if (item.control) item.control->Adopt(GetDlgItem(dialog, item.id));
      }
      if (!self->OnInit) return TRUE;  // the system gives the focus
      self->OnInit();
      return FALSE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
    return FALSE;
  } catch (...) {
    ReportException(CurrentExceptionText());
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
}

}  // namespace sentavo::ui
