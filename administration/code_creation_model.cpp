#include "administration/code_creation_model.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "administration/admin_texts.h"
#include "administration/budget.h"
#include "administration/share_work.h"
#include "formats/code_batch.h"
#include "formats/code_name.h"
#include "formats/cp1250.h"
#include "formats/issuing.h"

namespace sentavo::admin {
namespace {

DateTime DayOf(const DateTime& dt) {
  return DateTime{dt.year, dt.month, dt.day};
}

// A time picker shows whole seconds, and holds no more than it shows.
DateTime TimeOfDay(const DateTime& dt) {
  return DateTime{1899, 12, 30, dt.hour, dt.minute, dt.second};
}

DateTime Combine(const DateTime& day, const DateTime& time) {
  return DateTime{day.year, day.month, day.day, time.hour, time.minute, time.second};
}

// The count typed in the vouchers dialog: a whole number from 1 to kMaxVouchers, spaces around it
// allowed.
std::optional<int> ParseVoucherCount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  if (value < 1 || value > kMaxVouchers) return std::nullopt;
  return value;
}

// A printed slip of the code `name`, issued as `record`.
Voucher VoucherOf(const TCodeRecord& record, std::string name) {
  return Voucher{std::move(name), record.secondsLeft,
                 record.validToDateText + " " + record.validToTimeText};
}

// The names a voucher preview showed, taken first and in order; then freshly drawn ones.
class NamesAheadFirst final : public CodeNameSource {
 public:
  NamesAheadFirst(std::deque<std::string>& ahead, CodeNameSource& source)
      : ahead_(ahead), source_(source) {}
  std::string SuggestedName() override { return source_.SuggestedName(); }
  std::string BatchName() override {
    if (ahead_.empty()) return source_.BatchName();
    std::string name = std::move(ahead_.front());
    ahead_.pop_front();
    return name;
  }

 private:
  std::deque<std::string>& ahead_;
  CodeNameSource& source_;
};

// The record's copies of the validity bounds come from the user's date and time formats, which on
// some systems hold characters that Windows-1250 lacks (an Asian AM/PM mark). Nobody reads these
// copies back, so such a character is stored as "?" rather than refusing the code.
std::string Storable(const std::string& utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t end = i + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    const std::string_view ch(utf8.data() + i, end - i);
    if (FirstUnencodable(ch)) {
      out += '?';
    } else {
      out += ch;
    }
    i = end;
  }
  return out;
}

}  // namespace

CodeCreationModel::CodeCreationModel(AdminState& state, const SharedSettings& settings,
                                     IssuedList& issued)
    : state_(state), settings_(settings), issued_(issued) {}

void CodeCreationModel::SetValidityWindow(int days) {
  const DateTime now = state_.services.clock.LocalNow();
  CodeCreationTab& c = view_;
  c.datumod = DayOf(now);
  c.datumdo = DayOf(AddDays(now, days));
  c.casod = TimeOfDay(now);
  c.casdo = TimeOfDay(now);
}

void CodeCreationModel::StartValidityWindow() {
  SetValidityWindow(1);
}

void CodeCreationModel::TakeName(std::string name) {
  view_.kod = std::move(name);
}

void CodeCreationModel::OnKodChanged(std::string text) {
  view_.kod = std::move(text);
}

void CodeCreationModel::OnRightChanged(Right right, bool checked) {
  view_.rights[RightIndex(right)] = checked;
}

void CodeCreationModel::OnCanDivideChanged(bool checked) {
  view_.canDivide = checked;
}

void CodeCreationModel::OnTypKoduChanged(std::optional<std::size_t> index) {
  view_.typkodu = index;
}

void CodeCreationModel::OnDatumOdChanged(DateTime date) {
  view_.datumod = date;
}

void CodeCreationModel::OnDatumDoChanged(DateTime date) {
  view_.datumdo = date;
}

void CodeCreationModel::OnCasOdChanged(DateTime time) {
  view_.casod = time;
}

void CodeCreationModel::OnCasDoChanged(DateTime time) {
  view_.casdo = time;
}

void CodeCreationModel::OnNavrhnout() {
  view_.kod = state_.services.names.SuggestedName();
  SetValidityWindow(7);
  view_.canDivide = true;
}

void CodeCreationModel::OnBudgetButton(int hours) {
  view_.budget = hours * 3600;
}

void CodeCreationModel::OnBudgetTyped(std::string_view text, std::string_view localeSeparator) {
  if (const auto budget = ParseBudgetText(text, localeSeparator)) view_.budget = *budget;
}

void CodeCreationModel::OnUlozitKod() {
  ui::RequestQueue& requests = state_.requests;
  RunHandled(requests, [&] {
    const CodeCreationTab& c = view_;
    if (!c.typkodu || *c.typkodu >= kCodeTypeCount) {
      requests.Push(ErrorMessage(std::string(text::kChooseCodeType)));
      return;
    }
    if (c.kod.empty()) {
      requests.Push(ErrorMessage(std::string(text::kEnterCodeName)));
      return;
    }
    // A name that is no plain file name would land in another folder or in a device.
    if (!IsIssuableCodeName(c.kod)) {
      requests.Push(ErrorMessage(std::string(text::kBadCodeName)));
      return;
    }
    // The name goes into codes.dat and the establishment into the record, both Windows-1250.
    if (AnyUnencodable({c.kod, settings_.Establishment()})) {
      requests.Push(ErrorMessage(std::string(text::kUnstorableText)));
      return;
    }

    TCodeRecord& record = state_.code;
    record = IssuedRecord();

    // The separator always goes in; a doubled one names the same file.
    const std::string path =
        CodeFilePath(settings_.CodeFolder(), c.kod, FolderJoin::AlwaysSeparator);
    const CodeRecordBytes bytes = EncodeCodeRecord(record);
    struct Saved {
      bool existed = false;
      int error = io::kOk;
    };
    auto saved = std::make_shared<Saved>();
    const bool answered =
        RunOnShare(state_.services, [path, bytes, saved](FileAccess& files, ShareWorkState& work) {
          // The code it replaces is kept, to be put back should the window give the save up.
          const ReadResult before = files.Read(path, bytes.size());
          saved->existed = before.error == io::kOk || files.IsFile(path);
          if (work.GivenUp()) return;
          saved->error = files.Replace(path, bytes);
          if (saved->error != io::kOk || work.Finish()) return;
          if (!saved->existed) {
            files.Remove(path);
          } else if (before.error == io::kOk) {
            files.Replace(path, before.bytes);
          }
        });
    if (!answered) {
      requests.Push(
          ErrorMessage(std::string(text::kCodeNotSaved) + std::string(text::kShareWorkGivenUp)));
      return;
    }
    if (saved->error != io::kOk) throw FileError(IoErrorText(saved->error));
    if (saved->existed) {
      requests.Push(InformationMessage(std::string(text::kCodeReplaced)));
      return;
    }
    requests.Push(InformationMessage(std::string(text::kCodeCreated)));
    issued_.Append({&c.kod, 1});
  });
}

TCodeRecord CodeCreationModel::IssuedRecord() const {
  const CodeCreationTab& c = view_;
  IssueRequest request;
  request.rights = c.rights;
  request.reusable = c.canDivide;
  request.seconds = c.budget;
  request.establishment = CutToChars(settings_.Establishment(), kMaxRecordText);
  request.validFrom = Combine(c.datumod, c.casod);
  request.validTo = Combine(c.datumdo, c.casdo);
  request.codeType = static_cast<std::int32_t>(c.typkodu.value_or(0));
  const DateTime now = state_.services.clock.LocalNow();
  TCodeRecord record = BuildIssuedRecord(request, now, state_.services.formats);
  for (std::string* t : {&record.validFromDateText, &record.validFromTimeText,
                         &record.validToDateText, &record.validToTimeText}) {
    *t = CutToChars(Storable(*t), kMaxRecordText);
  }
  return record;
}

void CodeCreationModel::OnTiskPoukazek() {
  const CodeCreationTab& c = view_;
  if (!c.typkodu || *c.typkodu >= kCodeTypeCount) {
    state_.requests.Push(ErrorMessage(std::string(text::kChooseCodeType)));
    return;
  }
  // The establishment goes into every record, in Windows-1250.
  if (AnyUnencodable({settings_.Establishment()})) {
    state_.requests.Push(ErrorMessage(std::string(text::kUnstorableText)));
    return;
  }
  vouchers_.open = true;
  UpdateVoucherPreview();
}

void CodeCreationModel::OnPocetPoukazekChanged(std::string text) {
  vouchers_.pocet = std::move(text);
  UpdateVoucherPreview();
}

void CodeCreationModel::UpdateVoucherPreview() {
  VoucherDialog& d = vouchers_;
  d.count = ParseVoucherCount(d.pocet);
  d.info = d.count
               ? text::VoucherCountInfo(*d.count, (*d.count + kSlipsPerPage - 1) / kSlipsPerPage)
               : std::string(text::kVoucherCountRange);
  // The first page with the names the batch will issue first, drawn ahead and kept until it
  // does; a name that is taken by then is drawn again, so a printed slip may differ from its
  // preview, never from its code.
  const TCodeRecord record = IssuedRecord();
  d.preview = VoucherSheet{record.establishment, {}};
  const auto slips =
      static_cast<std::size_t>(std::min(d.count.value_or(kSlipsPerPage), kSlipsPerPage));
  while (namesAhead_.size() < slips) namesAhead_.push_back(state_.services.names.BatchName());
  for (std::size_t i = 0; i < slips; ++i)
    d.preview.vouchers.push_back(VoucherOf(record, namesAhead_[i]));
}

void CodeCreationModel::OnVoucherPrint() {
  ui::RequestQueue& requests = state_.requests;
  VoucherDialog& d = vouchers_;
  d.printed = VoucherSheet{};
  if (!d.count) {
    requests.Push(ErrorMessage(std::string(text::kVoucherCountRange)));
    return;
  }
  RunHandled(requests, [&] {
    const TCodeRecord record = IssuedRecord();
    const CodeRecordBytes bytes = EncodeCodeRecord(record);
    const std::string& folder = settings_.CodeFolder();
    d.printed.establishment = record.establishment;
    NamesAheadFirst aheadFirst(namesAhead_, state_.services.names);
    std::vector<std::string> names;
    const auto failure = IssueNewCodes(
        state_.services.files, WithTrailingBackslash(folder),
        [&](const std::string& name) {
          return CodeFilePath(folder, name, FolderJoin::SeparatorIfMissing);
        },
        bytes, *d.count, aheadFirst, [&](const std::string& name) { names.push_back(name); });
    for (const std::string& name : names) d.printed.vouchers.push_back(VoucherOf(record, name));
    if (failure) {
      requests.Push(ErrorMessage(
          text::VouchersNotIssued(failure->path.empty() ? folder : failure->path,
                                  IoErrorText(failure->error), static_cast<int>(names.size()))));
    }
    // Every code written goes on the list, also those of a batch cut off half-way.
    issued_.Append(names);
  });
  UpdateVoucherPreview();
}

void CodeCreationModel::OnPrinterUnavailable(std::string reason) {
  state_.requests.Push(
      ErrorMessage(reason.empty() ? std::string(text::kNoPrinter) : text::PrintNotStarted(reason)));
}

void CodeCreationModel::OnVouchersPrinted(std::optional<std::string> failure) {
  const int count = static_cast<int>(vouchers_.printed.vouchers.size());
  if (failure) {
    state_.requests.Push(ErrorMessage(text::VouchersNotPrinted(*failure, count)));
  } else {
    state_.requests.Push(InformationMessage(text::VouchersPrinted(count)));
  }
  vouchers_.printed = VoucherSheet{};
}

void CodeCreationModel::OnVoucherDialogClosed() {
  vouchers_.open = false;
  vouchers_.printed = VoucherSheet{};
}

}  // namespace sentavo::admin
