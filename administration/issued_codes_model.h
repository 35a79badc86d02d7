// "Vydané kódy" of the code-management window: the issued-codes list codes.dat as the window shows
// it, filtered by "Hledat:", and "Odstranit". The creation tab adds the codes it issues through
// IssuedList.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "administration/admin_state.h"
#include "administration/name_filter.h"
#include "administration/settings_model.h"
#include "formats/codes_list.h"
#include "ui/list_rows.h"

namespace sentavo::admin {

struct IssuedCodesTab {
  CodeNames vydane;           // the issued-codes list, in order of issue
  std::string hledat;         // "Hledat:"; the list shows the names that hold it
  ui::RowHistory vydaneRows;  // the changes of the rows shown, which the list control follows
  // The rows shown while hledat filters, as indexes into vydane in list order; none shows all.
  std::optional<std::vector<std::size_t>> shown;
  std::optional<std::size_t> selected;  // a row shown; single selection, none at start

  std::size_t RowCount() const { return shown ? shown->size() : vydane.size(); }
  // The index into vydane of shown row `row` < RowCount().
  std::size_t NameIndex(std::size_t row) const { return shown ? (*shown)[row] : row; }
  std::string_view Row(std::size_t row) const {
    return row < RowCount() ? vydane[NameIndex(row)] : std::string_view();
  }
  // The index into vydane of the selected row, when one is selected.
  std::optional<std::size_t> SelectedName() const {
    if (!selected || *selected >= RowCount()) return std::nullopt;
    return NameIndex(*selected);
  }
};

// Where the creation tab puts the codes it has written.
class IssuedList {
 public:
  // Adds `names` at the end of the list and saves it. While codes.dat cannot be read the names
  // are only shown, and a box says so; a list that cannot be written throws FileError.
  virtual void Append(std::span<const std::string> names) = 0;

 protected:
  ~IssuedList() = default;
};

class IssuedCodesModel final : public IssuedList {
 public:
  IssuedCodesModel(AdminState& state, const SharedSettings& settings);
  IssuedCodesModel(const IssuedCodesModel&) = delete;
  IssuedCodesModel& operator=(const IssuedCodesModel&) = delete;

  const IssuedCodesTab& view() const { return view_; }

  // Each login: codes.dat, when it exists, replaces the list shown. Throws FileError.
  void Load();
  // The name of the selected row, when one is selected.
  std::optional<std::string> SelectedCode() const;

  // Filters the list as the operator types; the selected code stays selected while shown.
  void OnHledatChanged(std::string text);
  void OnVydaneSelected(std::optional<std::size_t> index);
  void OnOdstranit();

  // IssuedList.
  void Append(std::span<const std::string> names) override;

 private:
  // Applies `edit` to the list and saves the list.
  void SaveIssuedCodes(const std::function<void()>& edit);
  // Every change of the list goes through these three, so that the list control learns of each
  // one.
  void ReplaceIssued(CodeNames names);
  void AppendIssued(std::span<const std::string> names);
  void EraseIssued(std::size_t index);
  // Computes the rows shown for hledat afresh; the list control then refills.
  void Refilter();
  // Selects the row that shows vydane[name], or none when it is not shown.
  void SelectName(std::optional<std::size_t> name);

  AdminState& state_;
  const SharedSettings& settings_;
  IssuedCodesTab view_;
  // False while codes.dat was there but could not be read: the window then holds only part of
  // the list, and writing it would drop the rest.
  bool listLoaded_ = true;
  // The names folded for "Hledat:", built at the first keystroke after the list changed.
  std::optional<NameFilter> filter_;
};

}  // namespace sentavo::admin
