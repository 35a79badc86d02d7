// "Tisk poukázek…" of "Vytváření kódů" on Win32: a ui::ModalDialog with the count, what it makes,
// a preview of the first page, "Tisk…" through the system's print dialog and "Zavřít". It mirrors
// CodeCreationModel's vouchers() while it shows. The codes are issued only once a print job has
// started, so a missing printer or a cancelled print dialog issues nothing.
#pragma once

#include <windows.h>

#include <optional>

#include "administration/code_creation_model.h"
#include "ui/binding_win.h"
#include "ui/controls_win.h"
#include "ui/modal_dialog_win.h"

namespace sentavo::admin {

class VoucherDialogWindow {
 public:
  explicit VoucherDialogWindow(ui::EventDispatcher& dispatcher);
  VoucherDialogWindow(const VoucherDialogWindow&) = delete;
  VoucherDialogWindow& operator=(const VoucherDialogWindow&) = delete;

  void Attach(CodeCreationModel& model) { binder_.Attach(model); }
  // Shows the dialog modal to `owner` until the operator closes it; the model learns of the
  // closing.
  void Run(HWND owner);
  // The info line, whether "Tisk…" can be pressed, and the preview; nothing while it is closed.
  void Mirror();

 private:
  void Layout();
  void WireEvents();
  void Print();

  ui::EventDispatcher& dispatcher_;
  ui::Binder<CodeCreationModel> binder_;
  ui::ModalDialog dialog_;
  ui::Edit count_;
  ui::Control info_;
  ui::Button print_;
  ui::PaintBox preview_;
  std::optional<VoucherSheet> shown_;  // the preview as last drawn
};

}  // namespace sentavo::admin
