/*
 * Builds and runs the modal voucher-printing dialog, with a count edit bound to the model, an info
 * line, print and close buttons, and a preview shaped like an A4 page. Mirror copies the model's
 * vouchers() into the controls and repaints the preview only when its sheet changed. Print makes
 * sure a printer exists and gets a printer DC from the system print dialog. Only after the
 * document has started does it tell the model to print, then it draws each page of the model's
 * printed sheet and reports the outcome to the model. Run blocks until the dialog closes and then
 * tells the model.
 */
#include "administration/voucher_dialog_win.h"

// After windows.h, which they need.
#include <cderr.h>
#include <commdlg.h>
#include <winspool.h>

#include "administration/admin_ids.h"
#include "administration/admin_texts.h"
#include "administration/voucher_page.h"
#include "platform/wide_win.h"
#include "ui/gdi_canvas_win.h"
#include "ui/system_dll_win.h"

namespace sentavo::admin {
namespace {

// Dialog units.
constexpr short kWidth = 200, kHeight = 270;
constexpr short kPreviewTop = 48, kPreviewHeight = 190;

// Czech text for the model's failure reports; error 1722, for example, gives "kód chyby 1722".
std::string ErrorCode(DWORD error) {
  return "kód chyby " + std::to_string(error);
}

// Whether the system knows of any printer. Asked before the print dialog, which on some systems
// answers a printerless one with a box of its own and on others with nothing at all.
bool AnyPrinter() {
  static const auto enumPrinters =
      ui::SystemFunction<decltype(&EnumPrintersW)>(L"winspool.drv", "EnumPrintersW");
  if (!enumPrinters) return false;
  DWORD needed = 0, count = 0;
  // With no buffer, the call only reports in needed how many bytes the level-4 entries would take.
  // Any printer makes that non-zero, so no list is read. A function the loader cannot find counts
  // as no printer.
  enumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed,
               &count);
  return needed > 0;
}

// Only the establishment and the vouchers decide whether the preview is drawn again; other fields
// of a sheet are not compared.
bool SameSheet(const VoucherSheet& a, const VoucherSheet& b) {
  return a.establishment == b.establishment && a.vouchers == b.vouchers;
}

}  // namespace

VoucherDialogWindow::VoucherDialogWindow(ui::EventDispatcher& dispatcher)
    : dispatcher_(dispatcher),
      binder_(dispatcher),
      dialog_(std::string(text::kVoucherCaption), kWidth, kHeight) {
  Layout();
  WireEvents();
}

void VoucherDialogWindow::Layout() {
  using ui::DialogItemClass;
  dialog_.Add({DialogItemClass::Static, SS_LEFT, 8, 10, 100, 10, ids::kVoucherCountLabel,
               std::string(text::kVoucherCountLabel)});
  dialog_.Add({DialogItemClass::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, 110, 8,
               40, 13, ids::kVoucherCount, "", &count_});
  dialog_.Add({DialogItemClass::Static, SS_LEFT | SS_NOPREFIX, 8, 28, kWidth - 16, 10,
               ids::kVoucherInfo, "", &info_});
  dialog_.Add({DialogItemClass::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, kWidth - 116, kHeight - 24,
               52, 16, IDOK, std::string(text::kVoucherTisk), &print_});
  // "Zavřít" is the dialog's IDCANCEL, which ends it as Escape and the close box do.
  dialog_.Add({DialogItemClass::Button, BS_PUSHBUTTON | WS_TABSTOP, kWidth - 60, kHeight - 24, 52,
               16, IDCANCEL, std::string(text::kVoucherZavrit)});
  dialog_.OnInit = [this] {
    // An A4 page, as large as the space lets it be.
    const ui::Bounds box = dialog_.Pixels(8, kPreviewTop, kWidth - 16, kPreviewHeight);
    // Keeps A4's 210:297 ratio from the available height and centres the page across the box. A
    // box 400 px high, for example, gives 400*210/297 = 282 px wide.
    const int width = box.height * 210 / 297;
    preview_.Create(dialog_.hwnd(), ids::kVoucherPreview,
                    {box.left + (box.width - width) / 2, box.top, width, box.height});
    count_.SetMaxLength(3);
    // Cleared so that the first Mirror after each opening invalidates the newly created preview,
    // whatever was drawn the last time.
    shown_.reset();
    dispatcher_.Mirror();
    count_.Focus();
    count_.SelectAll();
  };
  preview_.OnPaint = [this](ui::Canvas& canvas, ui::Size size) {
    const CodeCreationModel* model = binder_.model();
    canvas.SetBrush(ui::clWhite);
    canvas.FillRect({0, 0, size.cx, size.cy});
    // Without a model the preview is a blank framed page; with one it is page 0 of the preview
    // sheet.
    if (model) DrawVoucherPage(canvas, size, model->vouchers().preview, 0);
    canvas.FrameRect({0, 0, size.cx, size.cy}, ui::clGray);
  };
}

void VoucherDialogWindow::WireEvents() {
  binder_.Bind(count_, &CodeCreationModel::OnPocetPoukazekChanged);
  print_.OnClick = [this] { Print(); };
}

void VoucherDialogWindow::Run(HWND owner) {
  dialog_.Run(owner);
  // Reached only after the modal loop returns, so the model hears of the closing however the
  // dialog ended.
  binder_.Run(&CodeCreationModel::OnVoucherDialogClosed);
}

void VoucherDialogWindow::Mirror() {
  const CodeCreationModel* model = binder_.model();
  // Mirror can be called while no dialog window exists, and then it does nothing.
  if (!model || !dialog_.hwnd()) return;
  const VoucherDialog& v = model->vouchers();
  // Each control is written only when its text or state differs from the model's.
  if (count_.Text() != v.pocet) count_.SetText(v.pocet);
  if (info_.Text() != v.info) info_.SetText(v.info);
  if (print_.Enabled() != v.count.has_value()) print_.SetEnabled(v.count.has_value());
  // The window's refresh mirrors every 2 seconds; the preview is drawn again only when new.
  if (!shown_ || !SameSheet(*shown_, v.preview)) {
    shown_ = v.preview;
    preview_.Invalidate();
  }
}

void VoucherDialogWindow::Print() {
  // The dialog's DLL is loaded when it is first needed, as for the file dialogs.
  static const auto printDialog =
      ui::SystemFunction<decltype(&PrintDlgW)>(L"comdlg32.dll", "PrintDlgW");
  static const auto dialogError =
      ui::SystemFunction<decltype(&CommDlgExtendedError)>(L"comdlg32.dll", "CommDlgExtendedError");
  if (!printDialog) return;
  if (!AnyPrinter()) {
    // An empty detail string reports a missing printer without an error code.
    binder_.Run(&CodeCreationModel::OnPrinterUnavailable, std::string());
    return;
  }
  PRINTDLGW pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = dialog_.hwnd();
  // PD_RETURNDC makes the dialog hand back a printer DC, which is the only result used. The
  // selection and page-range choices are hidden.
  pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
  pd.nCopies = 1;
  if (!printDialog(&pd)) {
    // An extended error of 0 means the operator cancelled. The two no-printer errors are reported
    // without a code, and any other error with its number.
    const DWORD error = dialogError ? dialogError() : 0;
    if (error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES) {
      binder_.Run(&CodeCreationModel::OnPrinterUnavailable, std::string());
    } else if (error != 0) {
      binder_.Run(&CodeCreationModel::OnPrinterUnavailable, ErrorCode(error));
    }
    return;  // cancelled: nothing happens
  }
  // Only the DC is used, so the device settings and names the dialog allocated are freed at once.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  const HDC dc = pd.hDC;
  if (!dc) {
    binder_.Run(&CodeCreationModel::OnPrinterUnavailable, std::string());
    return;
  }
  const std::wstring document = Widen(text::kVoucherDocument);
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = document.c_str();
  if (StartDocW(dc, &doc) <= 0) {
    const DWORD error = GetLastError();
    DeleteDC(dc);
    binder_.Run(&CodeCreationModel::OnPrinterUnavailable, ErrorCode(error));
    return;
  }
  // The model is told to print only after StartDocW succeeded, so every earlier exit issues
  // nothing. The sheet it then holds as printed is read back here.
  binder_.Run(&CodeCreationModel::OnVoucherPrint);
  const CodeCreationModel* model = binder_.model();
  const VoucherSheet sheet = model ? model->vouchers().printed : VoucherSheet{};
  if (sheet.vouchers.empty()) {
    // With an empty sheet the started job is aborted rather than ended.
    AbortDoc(dc);
    DeleteDC(dc);
    return;
  }
  // Pages are drawn in the device pixels of the printable area.
  const ui::Size page{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  std::optional<std::string> failure;
  // The loop stops at the first failed StartPage or EndPage, and that error's text is what the
  // model receives.
  for (int p = 0; p < VoucherPageCount(sheet) && !failure; ++p) {
    if (StartPage(dc) <= 0) {
      failure = ErrorCode(GetLastError());
      break;
    }
    {
      // The canvas lives only inside this block, so it is destroyed before EndPage closes the
      // page.
      ui::GdiCanvas canvas(dc);
      DrawVoucherPage(canvas, page, sheet, p);
    }
    if (EndPage(dc) <= 0) failure = ErrorCode(GetLastError());
  }
  if (!failure && EndDoc(dc) <= 0) failure = ErrorCode(GetLastError());
  // A failed job is aborted instead of ended. Either way the DC is deleted, and on success the
  // model receives an empty failure.
  if (failure) AbortDoc(dc);
  DeleteDC(dc);
  binder_.Run(&CodeCreationModel::OnVouchersPrinted, failure);
}

}  // namespace sentavo::admin
