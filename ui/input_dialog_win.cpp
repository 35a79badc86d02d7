/*
 * Builds a four-control modal dialog from item descriptions and returns the edit's text when OK
 * ends it.
 */
#include "ui/input_dialog_win.h"

#include "ui/controls_win.h"
#include "ui/modal_dialog_win.h"

namespace sentavo::ui {

std::optional<std::string> AskText(HWND owner, const InputDialogSpec& request) {
  // Dialog units: 4 a character across, 8 a line down in the dialog's font.
  constexpr short kWidth = 240, kHeight = 74;
  ModalDialog dialog(request.caption, kWidth, kHeight);
  Edit edit;
  Button ok;
  dialog.Add(
      {DialogItemClass::Static, SS_LEFT, 8, 8, kWidth - 16, 10, request.promptId, request.prompt});
  dialog.Add({DialogItemClass::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 8, 22, kWidth - 16,
              14, request.editId, "", &edit});
  // OK sits at 240 - 112 = 128 and Cancel at 240 - 58 = 182, each 50 wide. That leaves 4 units
  // between them and 8 at the right edge.
  dialog.Add({DialogItemClass::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, kWidth - 112, 48, 50, 16,
              IDOK, request.okCaption, &ok});
  dialog.Add({DialogItemClass::Button, BS_PUSHBUTTON | WS_TABSTOP, kWidth - 58, 48, 50, 16,
              IDCANCEL, request.cancelCaption});

  std::string typed;
  dialog.OnInit = [&] {
    if (request.maxChars > 0) edit.SetMaxLength(request.maxChars);
    edit.Focus();
  };
  ok.OnClick = [&] {
    // The text is read inside OK's handler, before End closes the dialog and its edit.
    typed = edit.Text();
    dialog.End(IDOK);
  };
  // Any other result, such as IDCANCEL from the cancel button, yields nullopt.
  if (dialog.Run(owner) != IDOK) return std::nullopt;
  return typed;
}

}  // namespace sentavo::ui
