// "Vytváření kódů" of the code-management window: the settings of a new code, "Uložit kód", and
// the dialog "Tisk poukázek…", which issues a batch of codes with the same settings as printed
// slips. What is issued goes onto the issued-codes list through IssuedList.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "administration/admin_state.h"
#include "administration/issued_codes_model.h"
#include "administration/settings_model.h"
#include "formats/code_record.h"
#include "formats/rights.h"
#include "formats/voucher_sheet.h"
#include "platform/oledate.h"

namespace sentavo::admin {

// The items of `typkodu`, in list order; the index is the record's codeType.
inline constexpr std::size_t kCodeTypeCount = 2;

struct CodeCreationTab {
  std::string kod;
  RightsSet rights = DefaultIssueRights();  // the fifteen check boxes in rights-set order
  bool canDivide = false;
  int budget = 3600;                   // DobaPlatnosti, seconds, 60 to 32767
  std::optional<std::size_t> typkodu;  // 0 "Jednorázový", 1 "Denní"; none until chosen
  DateTime datumod, datumdo;           // date pickers: only the date counts
  DateTime casod, casdo;               // time pickers: only the time of day counts, whole seconds
};

inline constexpr int kMaxVouchers = 500;
// The dialog "Tisk poukázek".
struct VoucherDialog {
  bool open = false;
  std::string pocet = "10";  // the count as typed
  std::optional<int> count;  // that count, when it lies in 1..kMaxVouchers
  std::string info;          // how many slips and pages, or what is wrong with the count
  VoucherSheet preview;      // its first page
  VoucherSheet printed;      // the codes the last "Tisk…" issued, to be printed
};

class CodeCreationModel {
 public:
  CodeCreationModel(AdminState& state, const SharedSettings& settings, IssuedList& issued);
  CodeCreationModel(const CodeCreationModel&) = delete;
  CodeCreationModel& operator=(const CodeCreationModel&) = delete;

  const CodeCreationTab& view() const { return view_; }
  const VoucherDialog& vouchers() const { return vouchers_; }

  // The window's showing after it was hidden: the validity window is one day from now.
  void StartValidityWindow();
  // A name taken over from the issued-codes list, so that a save replaces that code.
  void TakeName(std::string name);

  void OnKodChanged(std::string text);
  void OnRightChanged(Right right, bool checked);
  void OnCanDivideChanged(bool checked);
  void OnTypKoduChanged(std::optional<std::size_t> index);
  void OnDatumOdChanged(DateTime date);
  void OnDatumDoChanged(DateTime date);
  void OnCasOdChanged(DateTime time);
  void OnCasDoChanged(DateTime time);
  void OnNavrhnout();
  void OnBudgetButton(int hours);  // "1. hodina", "2. hodiny", "3. hodiny"
  // Text typed into the budget's number box; `localeSeparator` is the user's thousands separator.
  void OnBudgetTyped(std::string_view text, std::string_view localeSeparator);
  void OnUlozitKod();

  // "Tisk poukázek…" opens the dialog when the tab's settings can be issued.
  void OnTiskPoukazek();
  void OnPocetPoukazekChanged(std::string text);
  // The print dialog's OK: issues the codes (never over an existing one), puts them on the list
  // and leaves them in vouchers().printed for the window to print.
  void OnVoucherPrint();
  void OnVoucherDialogClosed();
  // The print dialog found no printer (no reason) or the print job could not start: nothing was
  // issued.
  void OnPrinterUnavailable(std::string reason);
  // The printer's answer to the pages of vouchers().printed: none is a whole job.
  void OnVouchersPrinted(std::optional<std::string> failure);

 private:
  void SetValidityWindow(int days);
  // The record that "Uložit kód" and the vouchers write, from the tab's settings as they are now.
  TCodeRecord IssuedRecord() const;
  void UpdateVoucherPreview();

  AdminState& state_;
  const SharedSettings& settings_;
  IssuedList& issued_;
  CodeCreationTab view_;
  VoucherDialog vouchers_;
  // The batch names the voucher preview shows, drawn ahead: the next batch issues them first.
  std::deque<std::string> namesAhead_;
};

}  // namespace sentavo::admin
