#include "administration/issued_codes_model.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "administration/admin_texts.h"
#include "administration/share_work.h"
#include "formats/code_name.h"

namespace sentavo::admin {

IssuedCodesModel::IssuedCodesModel(AdminState& state, const SharedSettings& settings)
    : state_(state), settings_(settings) {}

void IssuedCodesModel::Load() {
  const std::string path = state_.CodesListPath();
  const CodesListFile file = ReadCodesListFile(state_.services.files, path);
  if (file.state == CodesListFile::State::Unreadable) {
    listLoaded_ = false;
    throw FileError("Cannot open file " + path);
  }
  if (file.state == CodesListFile::State::Read) {
    // Should the file not fit in memory, the window keeps a list that is not the file's.
    listLoaded_ = false;
    ReplaceIssued(ParseCodesListBytes(file.bytes));
    listLoaded_ = true;
  }
}

std::optional<std::string> IssuedCodesModel::SelectedCode() const {
  const std::optional<std::size_t> selected = view_.SelectedName();
  if (!selected) return std::nullopt;
  return std::string(view_.vydane[*selected]);
}

void IssuedCodesModel::ReplaceIssued(CodeNames names) {
  IssuedCodesTab& list = view_;
  list.vydane = std::move(names);
  list.selected.reset();
  filter_.reset();
  if (list.shown) {
    Refilter();
  } else {
    list.vydaneRows.Replaced();
  }
}

void IssuedCodesModel::AppendIssued(std::span<const std::string> names) {
  IssuedCodesTab& list = view_;
  if (names.empty()) return;
  for (const std::string& name : names) list.vydane.push_back(name);
  filter_.reset();
  if (list.shown) {
    // The selection is a row shown, and a new name may come in above it. The names are searched
    // afresh once for the whole batch.
    const std::optional<std::size_t> selected = list.SelectedName();
    Refilter();
    SelectName(selected);
  } else if (names.size() == 1) {
    list.vydaneRows.Inserted(list.vydane.size() - 1);
  } else {
    list.vydaneRows.Replaced();
  }
}

void IssuedCodesModel::EraseIssued(std::size_t index) {
  IssuedCodesTab& list = view_;
  list.vydane.erase(index);
  filter_.reset();
  if (list.shown) {
    list.selected.reset();
    Refilter();
  } else {
    list.vydaneRows.Removed(index);
  }
}

void IssuedCodesModel::Refilter() {
  IssuedCodesTab& list = view_;
  if (list.hledat.empty()) {
    list.shown.reset();
  } else {
    if (!filter_) filter_.emplace(list.vydane);
    list.shown = filter_->Matching(list.hledat);
  }
  list.vydaneRows.Replaced();
}

void IssuedCodesModel::OnHledatChanged(std::string text) {
  IssuedCodesTab& list = view_;
  if (text == list.hledat) return;
  const std::optional<std::size_t> selected = list.SelectedName();
  list.hledat = std::move(text);
  Refilter();
  SelectName(selected);
}

void IssuedCodesModel::SelectName(std::optional<std::size_t> name) {
  IssuedCodesTab& list = view_;
  list.selected.reset();
  if (!name || !list.shown) {
    list.selected = name;
    return;
  }
  const auto at = std::lower_bound(list.shown->begin(), list.shown->end(), *name);
  if (at != list.shown->end() && *at == *name) {
    list.selected = static_cast<std::size_t>(at - list.shown->begin());
  }
}

void IssuedCodesModel::OnVydaneSelected(std::optional<std::size_t> index) {
  view_.selected = index;
}

void IssuedCodesModel::Append(std::span<const std::string> names) {
  if (names.empty()) return;
  SaveIssuedCodes([&] { AppendIssued(names); });
}

void IssuedCodesModel::SaveIssuedCodes(const std::function<void()>& edit) {
  IssuedCodesTab& list = view_;
  const std::string path = state_.CodesListPath();
  CodesListFile file = ReadCodesListFile(state_.services.files, path);
  if (file.state == CodesListFile::State::Unreadable) {
    // The window may hold only part of the list: the file keeps what it has, and the operator
    // learns that this change is not in it.
    listLoaded_ = false;
    edit();
    state_.requests.Push(ErrorMessage(std::string(text::kCodesListNotSaved)));
    return;
  }
  if (file.state == CodesListFile::State::Read && !listLoaded_) {
    // Readable again: the change goes onto the whole list rather than onto the part shown.
    ReplaceIssued(ParseCodesListBytes(file.bytes));
  }
  listLoaded_ = true;
  edit();
  std::optional<std::vector<std::uint8_t>> previous;
  if (file.state == CodesListFile::State::Read) previous = std::move(file.bytes);
  SaveCodesList(state_.services.files, path, list.vydane, previous);
}

void IssuedCodesModel::OnOdstranit() {
  ui::RequestQueue& requests = state_.requests;
  RunHandled(requests, [&] {
    IssuedCodesTab& list = view_;
    const std::optional<std::size_t> selectedName = list.SelectedName();
    if (!selectedName) return;
    const std::size_t index = *selectedName;
    const std::string name(list.vydane[index]);
    // The same file that "Uložit kód" wrote, also while the path typed in servercesta still
    // lacks its final backslash.
    const std::string path =
        CodeFilePath(settings_.CodeFolder(), name, FolderJoin::SeparatorIfMissing);
    struct Removal {
      bool gone = false;
      int error = io::kOk;
    };
    auto removal = std::make_shared<Removal>();
    const bool answered =
        RunOnShare(state_.services, [path, removal](FileAccess& files, ShareWorkState& work) {
          removal->gone = !files.IsFile(path);
          if (removal->gone) return;
          // The code is kept, to be put back should the window give the deletion up.
          const ReadResult before = files.Read(path, kCodeRecordSize);
          if (work.GivenUp()) return;
          removal->error = files.Remove(path);
          removal->gone =
              removal->error == io::kFileNotFound || removal->error == io::kPathNotFound;
          if (removal->error != io::kOk || work.Finish()) return;
          if (before.error == io::kOk) files.Replace(path, before.bytes);
        });
    if (!answered) {
      requests.Push(ErrorMessage(text::CodeNotDeleted(name, text::kShareWorkGivenUp)));
      return;
    }
    const bool gone = removal->gone;
    if (removal->error != io::kOk && !gone) {
      // A code file that stays would go on unlocking PCs: keep the entry and say why.
      requests.Push(ErrorMessage(text::CodeNotDeleted(name, IoErrorText(removal->error))));
      return;
    }
    // An entry without its file names no code any more.
    if (gone) requests.Push(InformationMessage(std::string(text::kCodeFileMissing)));
    list.selected.reset();
    SaveIssuedCodes([this, index, &name] {
      // After a fresh read the entry may stand elsewhere, or no more.
      const CodeNames& names = view_.vydane;
      if (index < names.size() && names[index] == name) {
        EraseIssued(index);
      } else if (const auto at = names.Find(name)) {
        EraseIssued(*at);
      }
    });
  });
}

}  // namespace sentavo::admin
