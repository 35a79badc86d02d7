/*
 * Holds the settings tab's values as the operator edits them, loads them from the configuration
 * record and the wake-up file, and writes both files back on save. ReadConfiguration fills view_
 * and the shared state_.config, and keeps the saved wake address apart in savedWake_. The change
 * handlers touch only view_, except that typing a password sets adminhesloTyped_, which both the
 * password check and the saved password field depend on. Share and WakeAddress answer from what is
 * saved, while CodeFolder and Establishment answer from what is typed.
 */
#include "administration/settings_model.h"

#include <utility>

#include "administration/admin_texts.h"
#include "administration/wake_up.h"
#include "formats/cp1250.h"

namespace sentavo::admin {

namespace {
constexpr std::size_t kMaxAdminSettingsBytes = 4096;
}  // namespace

SettingsModel::SettingsModel(AdminState& state) : state_(state) {}

void SettingsModel::ReadConfiguration() {
  // The default password stays in force when there is no configuration file.
  view_.adminheslo = kDefaultPassword;
  adminhesloTyped_ = false;
  const std::string path = state_.ConfigPath();
  if (state_.services.files.IsFile(path)) {
    // ReadRecord gives a whole record or throws, so decoding cannot fail.
    const auto record =
        DecodeConfigRecord(ReadRecord(state_.services.files, path, kConfigRecordSize)).value();
    state_.config = record;
    view_.adminheslo = record.adminPassword;
    view_.provoz = record.establishment;
    view_.servercesta = WithTrailingBackslash(record.serverPath);
    view_.pozadiFile = record.backgroundFile;
  }
  const std::string wakePath = state_.workingFolder + std::string(kAdminSettingsFileName);
  savedWake_.clear();
  if (state_.services.files.IsFile(wakePath)) {
    // A failed read leaves savedWake_ empty, which means every broadcast.
    const ReadResult read = state_.services.files.Read(wakePath, kMaxAdminSettingsBytes);
    if (read.error == io::kOk) {
      savedWake_ = ParseWakeSetting(
          std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    }
  }
  view_.probouzet = savedWake_;
  // The warning shows whenever the default password is in force, whether because no file exists or
  // because the saved field matches it.
  if (IsAdminPassword(kDefaultPassword)) {
    state_.requests.Push(InformationMessage(std::string(text::kDefaultPasswordWarning)));
  }
}

bool SettingsModel::IsAdminPassword(std::string_view entered) const {
  return AdminPasswordMatches(view_.adminheslo, adminhesloTyped_, entered);
}

std::string SettingsModel::Share() const {
  const std::string& saved = state_.config.serverPath;
  // The saved path wins, and the typed one is used only while none is saved. For example, with
  // nothing saved and "\\srv\x" typed, the result is "\\srv\x\".
  return WithTrailingBackslash(saved.empty() ? view_.servercesta : saved);
}

void SettingsModel::OnAdminhesloChanged(std::string text) {
  view_.adminheslo = std::move(text);
  adminhesloTyped_ = true;
}

void SettingsModel::OnServercestaChanged(std::string text) {
  view_.servercesta = std::move(text);
}

void SettingsModel::OnPozadiFileChanged(std::string text) {
  view_.pozadiFile = std::move(text);
}

void SettingsModel::OnProvozChanged(std::string text) {
  view_.provoz = std::move(text);
}

void SettingsModel::OnProbouzetChanged(std::string text) {
  view_.probouzet = std::move(text);
}

void SettingsModel::OnUlozitNastaveni() {
  ui::RequestQueue& requests = state_.requests;
  RunHandled(requests, [&] {
    SettingsTab& s = view_;
    // Every check comes before any change, so a refused save leaves state_.config and both files
    // untouched.
    if (s.adminheslo.empty()) {
      requests.Push(ErrorMessage(std::string(text::kEmptyPassword)));
      return;
    }
    if (AnyUnencodable({s.adminheslo, s.provoz, s.pozadiFile, s.servercesta})) {
      requests.Push(ErrorMessage(std::string(text::kUnstorableText)));
      return;
    }
    // An empty address is allowed, since it means every broadcast.
    if (!s.probouzet.empty() && !IsIpv4Address(s.probouzet)) {
      requests.Push(ErrorMessage(std::string(text::kBadWakeAddress)));
      return;
    }
    // This is the shared configuration itself, not a copy, so other readers of state_.config see
    // the new values.
    TConfigRecord& record = state_.config;
    record.asFrontApp = s.predprava[kAsFrontAppSwitch];
    record.rights = RightsOf(s.predprava);
    record.establishment = CutToChars(s.provoz, kMaxRecordText);
    record.adminPassword = AdminPasswordField(s.adminheslo, adminhesloTyped_);
    record.backgroundFile = CutToChars(s.pozadiFile, kMaxRecordText);
    // The box is normalised too, so CodeFolder, which returns the box, also ends with a backslash.
    s.servercesta = WithTrailingBackslash(s.servercesta);
    record.serverPath = CutToChars(s.servercesta, kMaxRecordText);
    WriteRecord(state_.services.files, state_.ConfigPath(), EncodeConfigRecord(record));
    const std::string wake = WakeSettingText(s.probouzet);
    WriteRecord(state_.services.files, state_.workingFolder + std::string(kAdminSettingsFileName),
                std::span(reinterpret_cast<const std::uint8_t*>(wake.data()), wake.size()));
    // WakeAddress only changes here, after both writes.
    savedWake_ = s.probouzet;
    // From now on the box holds what the file holds, as after a reading.
    s.adminheslo = record.adminPassword;
    adminhesloTyped_ = false;
    requests.Push(InformationMessage(std::string(text::kSettingsSaved)));
  });
}

void SettingsModel::OnOrderLink() {
  state_.requests.Push(ui::OpenUrlRequest{std::string(kOrderPage)});
}

}  // namespace sentavo::admin
