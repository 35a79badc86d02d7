// The lock screen's actions, logins, start-up, settings and events. The timers and the station's
// rounds are in lock_screen_tick.cpp.
#include "client/lock_screen.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <tuple>
#include <utility>

#include "client/installation_id.h"
#include "formats/code_name.h"
#include "formats/config_record.h"
#include "formats/cp1250.h"
#include "formats/validity.h"
#include "platform/temp_litter.h"

namespace sentavo::client {
namespace {

// The switches that "Povolit vše" keeps set, in the order it sets them.
constexpr std::size_t kKeptByAllowAll[] = {SwitchIndex(Right::noRBut),
                                           SwitchIndex(Right::ctrlaltdel), kAsFrontAppSwitch};

bool KeptByAllowAll(std::size_t index) {
  for (const std::size_t kept : kKeptByAllowAll) {
    if (kept == index) return true;
  }
  return false;
}

}  // namespace

LockScreen::LockScreen(const LockScreenServices& services)
    : s_(services),
      check_(s_.clock, s_.files, s_.throttle),
      period_(s_.clock),
      reporter_(s_.clock, s_.files, s_.environment, s_.station),
      logger_(s_.clock, s_.files, s_.environment),
      guestBreak_(s_.clock) {}

ui::Requests LockScreen::TakeRequests() {
  return std::exchange(requests_, {});
}

// --- Switches -------------------------------------------------------------------------------

// A check box runs its handler whenever its state changes, whoever changes it.
void LockScreen::SetCheckBox(std::size_t index, bool checked) {
  if (view_.switches[index] == checked) return;
  view_.switches[index] = checked;
  RunHandler(index);
}

void LockScreen::RunHandler(std::size_t index) {
  s_.sysLock.SetSwitch(index, view_.switches[index]);
}

void LockScreen::RunAllHandlers() {
  for (std::size_t i = 0; i < kSwitchCount; ++i) RunHandler(i);
}

void LockScreen::RunRightsHandlers() {
  for (const Right r : kAllRights) RunHandler(SwitchIndex(r));
}

void LockScreen::HideSettingsPage() {
  view_.tabSheet2Visible = false;
  view_.activePage = Page::TabSheet1;  // a hidden page is never the one shown
}

// --- Actions --------------------------------------------------------------------------------

void LockScreen::LockAction() {
  // Every end of a period locks; a break locks and keeps its period, stopped, for its guest.
  if (!guestBreak_.On()) {
    // The visit is over: the next guest finds the lock screen in Czech.
    if (period_.countdown() >= 0) SetLanguage(Language::Czech);
    if (GuestPeriodRunning()) GuestLeft();
    logger_.Ended(Reporting() ? reporter_.ComputerName() : std::string(), codePath_);
  }
  period_.Stop();
  view_.prestavkaBut.visible = false;
  view_.kod.enabled = !EntryClosed();
  HideSettingsPage();
  view_.stayOnTop = true;
  view_.borderSizeable = false;
  for (std::size_t i = 0; i < kSwitchCount; ++i) SetCheckBox(i, true);
  RunAllHandlers();
  view_.datod.text.clear();
  view_.datdo.text.clear();
  view_.smidelit.text.clear();
  // The period's log line goes to the share once the lock is in force: a share that answers
  // slowly must not hold the lock back.
  logger_.WriteEnded(view_.servercesta);
}

void LockScreen::SetLanguage(Language language) {
  const Language before = std::exchange(view_.language, language);
  if (before == language) return;
  for (std::string* line : {&view_.infoLabel.text, &textBeforeCleaning_}) {
    if (const std::optional<GuestText> shown = KeyOfText(before, *line)) *line = T(*shown);
  }
  if (!view_.datod.text.empty()) ShowCodeDetails();
}

void LockScreen::OnLanguageClick() {
  if (ended_ || !view_.languageBut.visible || !view_.languageBut.enabled) return;
  SetLanguage(view_.language == Language::Czech ? Language::English : Language::Czech);
}

void LockScreen::AllowAllAction() {
  for (const std::size_t kept : kKeptByAllowAll) SetCheckBox(kept, true);
  for (const Right r : kAllRights) {
    if (!KeptByAllowAll(SwitchIndex(r))) SetCheckBox(SwitchIndex(r), false);
  }
  RunAllHandlers();
  s_.sysLock.RestoreAll();
}

void LockScreen::LogOffAction() {
  // Only a running guest period has a time to store: with the countdown at -1 the copy may be an
  // old one, and a negative remaining time must never reach a code file.
  if (!adminLoggedIn_ && period_.countdown() >= 0 && FollowCodeFile()) {
    record_.secondsLeft = period_.countdown();
    record_.loggedIn = false;
    if (!record_.reusable) record_.active = false;
    WriteRecordBack();
  }
  LockAction();
  view_.kod.text.clear();
  view_.kod.enabled = !EntryClosed();
  view_.prihlasitBut.enabled = true;
  view_.odhlasitUseraBut.enabled = false;
}

void LockScreen::AdminLogOff() {
  period_.Stop();
  LockAction();
  Request(ui::WindowAction::RestoreApplication);
  if (guestBreak_.On()) ShowBreak();
  if (maintenance_) view_.infoLabel.text = T(GuestText::Maintenance);
}

void LockScreen::EndAnyPeriod(PeriodEnding ending) {
  if (adminLoggedIn_) {
    AdminLogOff();
  } else if (GuestPeriodRunning()) {
    logger_.EndsAs(ending);
    LogOffAction();
  } else if (guestBreak_.On()) {
    EndBreak(ending);
  }
}

void LockScreen::SetMaintenance(bool on) {
  maintenance_ = on;
  const std::string mark = InExeDir(kMaintenanceFileName);
  if (on) {
    static constexpr std::uint8_t kMark[] = {'1', '\r', '\n'};
    s_.files.Replace(mark, kMark);
    view_.infoLabel.text = T(GuestText::Maintenance);
  } else {
    s_.files.Remove(mark);
    if (view_.infoLabel.text == T(GuestText::Maintenance)) view_.infoLabel.text.clear();
  }
}

void LockScreen::End() {
  Request(ui::EndProgramRequest{0});
  ended_ = true;
}

std::string LockScreen::InExeDir(std::string_view name) const {
  std::string path = exeDir_;
  path += name;
  return path;
}

namespace {

// The folder of a code file, ending in one backslash: the code's path may double it.
std::string FolderOf(const std::string& path) {
  std::string folder = path.substr(0, path.find_last_of('\\') + 1);
  while (folder.size() > 3 && folder.ends_with("\\\\")) folder.pop_back();
  return folder;
}

}  // namespace

// A code file is gone (deleted by the operator) when it is not found in a folder that is there.
// Not found in a folder that is not there either, it lies on a share that cannot be reached: a
// share mounted through FUSE whose server has died shows no folder at all, where Windows' own
// client would say that the network name is gone.
bool LockScreen::Gone(int error, const std::string& path) const {
  if (error != io::kFileNotFound && error != io::kPathNotFound) return false;
  return s_.files.IsFolder(FolderOf(path));
}

// A write-back is done when it was written, or when the code file is gone (it is not made
// again). Anything else leaves it to be tried later.
bool LockScreen::Written(int error, const std::string& path) const {
  return error == io::kOk || Gone(error, path);
}

bool LockScreen::CodeFolderThere() const {
  return s_.files.IsFolder(FolderOf(WithTrailingBackslash(view_.servercesta)));
}

void LockScreen::WriteRecordBack() {
  if (codePath_.empty() || codePath_ == kAdminCodePath) return;
  try {
    if (Written(s_.files.ReplaceExisting(codePath_, EncodeCodeRecord(record_)), codePath_)) {
      unwritten_.erase(codePath_);
    } else {
      unwritten_[codePath_] = record_;
    }
  } catch (const TextEncodingError&) {
    // The copy was decoded from the file, so its texts always encode; nothing to write otherwise.
  }
}

void LockScreen::CatchUpRecords() {
  for (auto it = unwritten_.begin(); it != unwritten_.end();) {
    const auto& [path, record] = *it;
    if (path == codePath_ && (GuestPeriodRunning() || guestBreak_.On())) {
      ++it;
      continue;
    }
    const ReadResult read = ReadRecordFile(s_.files, path, kCodeRecordSize);
    if (read.error == io::kShareNotAnswering) return;
    const auto saved = read.error == io::kOk ? DecodeCodeRecord(read.bytes) : std::nullopt;
    const bool theirs =
        Gone(read.error, path) || (saved && std::bit_cast<std::uint64_t>(saved->created) !=
                                                std::bit_cast<std::uint64_t>(record.created));
    if (!theirs && !Written(s_.files.ReplaceExisting(path, EncodeCodeRecord(record)), path)) return;
    it = unwritten_.erase(it);
  }
}

// The whole record is read, once a second: on a share one read of 5728 bytes costs about what a
// read of the 8 bytes of `created` does, and a changed record is then at hand.
bool LockScreen::FollowCodeFile() {
  if (codePath_.empty() || codePath_ == kAdminCodePath) return false;
  const ReadResult read = ReadRecordFile(s_.files, codePath_, kCodeRecordSize);
  if (Gone(read.error, codePath_)) return false;
  // A file held open or cut short is written over as before, if it is still there; one the share
  // does not answer for, or cannot reach, is written once it can.
  if (read.error != io::kOk) return true;
  const auto saved = DecodeCodeRecord(read.bytes);
  // Compared bit for bit: a damaged `created` that is not a number is still the same one.
  if (saved && std::bit_cast<std::uint64_t>(saved->created) !=
                   std::bit_cast<std::uint64_t>(record_.created)) {
    TakeOperatorsRecord(*saved);
  }
  return true;
}

// The operator's new rights, time, validity and type, as at a login; the code stays this PC's.
// During a break they wait for the guest's return: the period resumes with the new time.
void LockScreen::TakeOperatorsRecord(const TCodeRecord& saved) {
  record_ = saved;
  record_.loggedIn = true;
  if (guestBreak_.On()) {
    guestBreak_.SetPeriodSecondsLeft(record_.secondsLeft);
    return;
  }
  for (const Right r : kAllRights) SetCheckBox(SwitchIndex(r), record_.rights[RightIndex(r)]);
  RunRightsHandlers();
  period_.Start(std::max(record_.secondsLeft, 0));
  period_.FixValidityClose(record_, s_.clock.LocalNow());
  period_.ArmWarnings();
  ShowCodeDetails();
  view_.infoLabel.text = T(GuestText::CodeChangedByOperator);
}

// --- Logins ---------------------------------------------------------------------------------

namespace {

std::string DatePart(const DateTimeFormats& formats, double ole) {
  const auto dt = FromOleDate(ole);
  return dt ? formats.ShortDate(*dt) : std::string();
}

std::string TimePart(const DateTimeFormats& formats, double ole) {
  const auto dt = FromOleDate(ole);
  return dt ? formats.LongTime(*dt) : std::string();
}

}  // namespace

void LockScreen::CheckEntry() {
  if (EntryClosed()) return;  // "Zkontrolovat" may still be enabled; the entry is not
  const std::string entered = view_.kod.text;
  if (check_.IsMasterPassword(entered, view_.uid)) {
    AllowAllAction();
    End();  // the system-lock component lifts every block as the program ends
    return;
  }
  if (AdminPasswordMatches(view_.adminheslo, adminhesloTyped_, entered)) {
    AdminLogin();
    return;
  }
  if (maintenance_) {
    // No code opens a PC out of service; a guess at the password still counts.
    view_.kod.text.clear();
    view_.infoLabel.text = T(GuestText::Maintenance);
    return CountRefusal();
  }
  if (guestBreak_.On()) return BreakEntry(entered);
  GuestLogin(entered);
}

void LockScreen::AdminLogin() {
  period_.Start(60);
  view_.tabSheet2Visible = true;
  AllowAllAction();
  view_.stayOnTop = false;
  view_.borderSizeable = true;
  view_.activePage = Page::TabSheet2;
  view_.kod.text.clear();
  view_.infoLabel.text = T(GuestText::AdminLoggedIn);
  view_.skrytBut.visible = true;
  adminLoggedIn_ = true;
  view_.kod.enabled = false;
  view_.prihlasitBut.enabled = false;
  view_.odhlasitUseraBut.enabled = true;
  codePath_ = kAdminCodePath;
}

void LockScreen::GuestLogin(const std::string& code) {
  std::optional<ShareGate::Patience> patience;
  if (s_.share) patience.emplace(*s_.share, kCodeCheckWait);
  const std::optional<std::string> path = check_.Find(view_.servercesta, code);
  if (ShareSilent() || (!path && IsLookupCodeName(code) && !CodeFolderThere()))
    return ShareNotAnswering();
  if (!path) {
    Refuse(T(GuestText::CodeMissing), /*clearCodePath=*/false);
    return;
  }
  LockAction();
  view_.infoLabel.text = T(GuestText::UserLoggedIn);
  view_.skrytBut.visible = true;
  // A record that was not read whole is neither used nor ever written back over the file.
  const std::optional<TCodeRecord> record = check_.Read(*path);
  if (ShareSilent()) return ShareNotAnswering();
  if (!record) {
    Refuse(T(GuestText::CodeUnreadable));
    return;
  }
  record_ = *record;
  codePath_ = *path;
  view_.prihlasitBut.enabled = false;
  view_.odhlasitUseraBut.enabled = true;

  for (const Right r : kAllRights) SetCheckBox(SwitchIndex(r), record_.rights[RightIndex(r)]);
  // A negative remaining time found in a file counts as none: the period expires at once.
  period_.Start(std::max(record_.secondsLeft, 0));
  RunRightsHandlers();
  adminLoggedIn_ = false;
  view_.kod.enabled = false;
  ShowCodeDetails();

  const DateTime now = s_.clock.LocalNow();
  // A daily code's renewal is written at once, whatever the tests after it decide.
  const auto renewed = [&] {
    WriteRecordBack();
    period_.Start(std::max(record_.dailySeconds, 0));
  };
  if (const auto refusal = check_.Refusal(record_, now, view_.provoz, renewed)) {
    return Refuse(T(*refusal));
  }

  // Claimed at once, so that another PC sees the code in use now rather than a second later.
  record_.loggedIn = true;
  record_.lastUse = ToOleDate(now);
  WriteRecordBack();
  period_.FixValidityClose(record_, now);
  NotePeriodRunning();
  view_.stayOnTop = false;
  view_.prestavkaBut.visible = guestBreak_.Allowed();
}

// --- The guest's break --------------------------------------------------------------------

void LockScreen::OnPrestavkaClick() {
  if (ended_ || !view_.prestavkaBut.visible || !view_.prestavkaBut.enabled) return;
  if (!GuestPeriodRunning() || !guestBreak_.Allowed() || guestBreak_.On()) return;
  BeginBreak();
}

void LockScreen::BeginBreak() {
  // The code stays claimed with the time it has now: a crash during the break hands it back with
  // that time (Sentavo.run still names it), and no other PC takes it meanwhile. Read first: the
  // operator may have saved the code anew with another time.
  const bool fileThere = FollowCodeFile();
  const std::int32_t left = period_.countdown();
  if (fileThere) {
    record_.secondsLeft = left;
    record_.loggedIn = true;
    record_.lastUse = ToOleDate(s_.clock.LocalNow());
    WriteRecordBack();
  }
  guestBreak_.Begin(codePath_, left);
  LockAction();
  Request(ui::WindowAction::RestoreApplication);
  view_.skrytBut.visible = false;
  view_.prihlasitBut.enabled = true;
  view_.odhlasitUseraBut.enabled = false;
  view_.kod.text.clear();
  ShowBreak();
}

void LockScreen::ShowBreak() {
  codePath_ = guestBreak_.codePath();
  view_.infoLabel.text = T(GuestText::OnBreak);
  view_.odpocetLED = CountdownText(static_cast<int>(guestBreak_.SecondsLeft()));
}

// Only the break's own code resumes it; every other code is turned away (and counted, so that the
// break is no time for guessing).
void LockScreen::BreakEntry(const std::string& code) {
  std::optional<ShareGate::Patience> patience;
  if (s_.share) patience.emplace(*s_.share, kCodeCheckWait);
  const std::optional<std::string> path = check_.Find(view_.servercesta, code);
  if (ShareSilent() || (!path && IsLookupCodeName(code) && !CodeFolderThere())) {
    view_.infoLabel.text = T(GuestText::ShareNotAnswering);
    return;
  }
  view_.kod.text.clear();
  if (path && *path == guestBreak_.codePath()) return ResumeFromBreak();
  view_.infoLabel.text = T(GuestText::ReservedForBreak);
  CountRefusal();
}

void LockScreen::ResumeFromBreak() {
  codePath_ = guestBreak_.codePath();
  const std::int32_t left = guestBreak_.periodSecondsLeft();
  guestBreak_.End();
  period_.Start(left);
  if (!FollowCodeFile()) {  // gone since it was found: the period ends here
    LogOffAction();
    view_.infoLabel.text = T(GuestText::CodeMissing);
    return;
  }
  const DateTime now = s_.clock.LocalNow();
  for (const Right r : kAllRights) SetCheckBox(SwitchIndex(r), record_.rights[RightIndex(r)]);
  RunRightsHandlers();
  period_.FixValidityClose(record_, now);
  period_.ArmWarnings();
  record_.loggedIn = true;
  record_.lastUse = ToOleDate(now);
  WriteRecordBack();
  ShowCodeDetails();
  view_.infoLabel.text = T(GuestText::UserLoggedIn);
  view_.odpocetLED = CountdownText(period_.countdown());
  view_.skrytBut.visible = true;
  view_.kod.enabled = false;
  view_.prihlasitBut.enabled = false;
  view_.odhlasitUseraBut.enabled = true;
  view_.prestavkaBut.visible = guestBreak_.Allowed();
  view_.stayOnTop = false;
}

// The break is over without its guest: the period ends as at a log-off, with the time it had.
void LockScreen::EndBreak(PeriodEnding ending) {
  codePath_ = guestBreak_.codePath();
  const std::int32_t left = guestBreak_.periodSecondsLeft();
  guestBreak_.End();
  period_.Start(left);
  logger_.EndsAs(ending);
  LogOffAction();
  view_.infoLabel.text.clear();
}

// Once a second during a break: its time on the LED, the code's claim kept fresh, and its end.
void LockScreen::BreakTick(const DateTime& now) {
  if (!guestBreak_.On() || adminLoggedIn_) return;
  codePath_ = guestBreak_.codePath();  // an administrator's period in between named its own
  if (guestBreak_.RunOut()) return EndBreak(PeriodEnding::Break);
  view_.odpocetLED = CountdownText(static_cast<int>(guestBreak_.SecondsLeft()));
  if (FollowCodeFile()) {
    record_.lastUse = ToOleDate(now);
    record_.loggedIn = true;
    WriteRecordBack();
  }
}

void LockScreen::ShowCodeDetails() {
  view_.datod.text = std::string(T(GuestText::ValidFrom)) +
                     DatePart(s_.formats, record_.validFromDate) + std::string(T(GuestText::Time)) +
                     TimePart(s_.formats, record_.validFromTime);
  view_.datdo.text = std::string(T(GuestText::ValidTo)) +
                     DatePart(s_.formats, record_.validToDate) + std::string(T(GuestText::Time)) +
                     TimePart(s_.formats, record_.validToTime);
  if (record_.reusable) {
    view_.smidelit.text = T(GuestText::Reusable);
    view_.smidelit.colour = ui::style::kLockPeriod;
  } else {
    view_.smidelit.text = T(GuestText::OneTime);
    view_.smidelit.colour = ui::style::kRed;
  }
}

void LockScreen::Refuse(std::string_view message, bool clearCodePath) {
  LockAction();
  view_.infoLabel.text = message;
  view_.kod.text.clear();
  view_.skrytBut.visible = false;
  if (clearCodePath) codePath_.clear();
  adminLoggedIn_ = false;
  CountRefusal();
}

// The typed code stays in the entry for another try.
void LockScreen::ShareNotAnswering() {
  LockAction();
  view_.infoLabel.text = T(GuestText::ShareNotAnswering);
  view_.skrytBut.visible = false;
  adminLoggedIn_ = false;
}

// Every entry that is neither password nor a usable code is a refusal, so a guessed administrator
// or master password counts as well.
void LockScreen::CountRefusal() {
  if (const auto pause = check_.CountRefusal()) ClosePausedEntry(*pause);
}

void LockScreen::ClosePausedEntry(std::uint64_t pauseMs) {
  paused_ = true;
  view_.kod.enabled = false;
  view_.infoLabel.text = TooManyAttempts(view_.language, pauseMs);
}

// The pause ends at the first Timer1 tick after it is due; the entry opens only while locked.
void LockScreen::EndPauseWhenDue() {
  if (!paused_ || check_.Paused()) return;
  paused_ = false;
  if (period_.countdown() == -1 && !cleaning_) view_.kod.enabled = true;
}

// What the guest leaves goes with them: the clipboard here, the rest by the guard.
void LockScreen::GuestLeft() {
  if (!view_.uklidPoHostovi) return;
  duties_.cleanUp = true;
  Request(ui::WindowAction::EmptyClipboard);
}

void LockScreen::SetCleaning(bool cleaning) {
  if (cleaning_ == cleaning) return;
  cleaning_ = cleaning;
  if (cleaning) {
    textBeforeCleaning_ =
        std::exchange(view_.infoLabel.text, std::string(T(GuestText::CleaningUp)));
    view_.kod.enabled = false;
    return;
  }
  if (view_.infoLabel.text == T(GuestText::CleaningUp)) view_.infoLabel.text = textBeforeCleaning_;
  if (period_.countdown() == -1 && !paused_) view_.kod.enabled = true;
}

// --- Start-up -------------------------------------------------------------------------------

void LockScreen::Start() {
  if (ended_) return;
  exeDir_ = WithTrailingBackslash(s_.environment.ExeDirectory());
  logger_.SetFolder(exeDir_);
  if (view_.servercesta.empty()) view_.servercesta = exeDir_;
  if (!s_.files.IsFolder(view_.servercesta)) s_.environment.CreateFolder(view_.servercesta);
  view_.infoLabel.text.clear();
  adminLoggedIn_ = false;
  Request(ui::WindowAction::HideApplicationWindow);
  period_.Stop();
  if (const std::string logo = InExeDir(kLogoFileName); s_.files.IsFile(logo)) {
    view_.logoFile = logo;
  }
  AdminLogOff();
  view_.trialMode = s_.sysLock.TrialMode();
  if (!s_.sysLock.IsGinaInstalled()) {
    s_.sysLock.InstallGina();
    Request(ui::PlainMessage(std::string(texts::kApplicationTitle),
                             std::string(texts::kGinaInstalled)));
  }
  Request(ui::WindowAction::ActivateTray);
  view_.skrytBut.visible = false;
  view_.adminheslo = kDefaultPassword;
  if (s_.masterKey) check_.SetMasterKey(LoadOrDrawMasterKey(*s_.masterKey));
  // A pause after refusals outlives the window that began it, where the guard keeps the count.
  if (check_.Paused()) ClosePausedEntry(check_.PauseLeftMs());
  ReadConfiguration();
  ReleaseStrandedCode();
  if (s_.files.IsFile(InExeDir(kMaintenanceFileName))) SetMaintenance(true);
  // What a killed or cut-off write of Sentavo.cfg or Sentavo.uid left beside the program.
  SweepReplacementLitter(s_.files, exeDir_, IsClientFolderTarget);
}

void LockScreen::ReadConfiguration() {
  ReadStationSettings();
  const std::string path = InExeDir(kConfigFileName);
  if (!s_.files.IsFile(path)) return;
  // A file shorter than its record is not half applied: the start-up values stay.
  const ReadResult read = ReadRecordFile(s_.files, path, kConfigRecordSize);
  if (read.error != io::kOk) return;
  const auto record = DecodeConfigRecord(read.bytes);
  if (!record) return;
  const ClientSettings settings = ClientSettingsFromRecord(*record);
  for (std::size_t i = 0; i < kSwitchCount; ++i) SetCheckBox(i, settings.switches[i]);
  view_.provoz = settings.provoz;
  view_.adminheslo = settings.adminheslo;
  view_.pozadiFile = settings.pozadiFile;
  if (!view_.pozadiFile.empty() && s_.files.IsFile(view_.pozadiFile)) {
    view_.backgroundPicture = view_.pozadiFile;
  }
  view_.servercesta = settings.servercesta;
  RunRightsHandlers();
}

void LockScreen::ReadStationSettings() {
  const ReadResult read =
      s_.files.Read(InExeDir(kStationSettingsFileName), kMaxStationSettingsSize);
  StationSettings settings;
  if (read.error == io::kOk) {
    settings = ParseStationSettings(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
  }
  view_.uklidPoHostovi = settings.cleanup;
  guestBreak_.SetLongest(settings.breakMinutes);
  view_.prestavkaNejvyse = std::to_string(guestBreak_.longest());
  idle_.SetMinutes(settings.idleMinutes);
  view_.necinnost = std::to_string(idle_.minutes());
}

void LockScreen::NotePeriodRunning() {
  logger_.Began(codePath_, period_.countdown());
  period_.ArmWarnings();
}

// The code of a period that ended without its end (a crash, a kill, a power cut) is still claimed:
// it is handed back with `loggedIn` 0 and everything else as last written, so the guest keeps the
// time left. The guest can write Sentavo.run, so its content is trusted with nothing but naming a
// code file directly in the shared folder configured now: the only write it can ever cause is that
// one field of a whole, valid code record that is already there.
void LockScreen::ReleaseStrandedCode() {
  const std::string runPath = logger_.RunFile();
  if (!s_.files.IsFile(runPath)) return;
  const ReadResult run = s_.files.Read(runPath, kMaxRunFileSize + 1);
  if (run.error == io::kOk && run.bytes.size() <= kMaxRunFileSize) {
    const std::string content(run.bytes.begin(), run.bytes.end());
    const std::string codePath = content.substr(0, content.find('\n'));
    if (NamesCodeFileIn(view_.servercesta, codePath)) {
      const ReadResult read = s_.files.Read(codePath, kCodeRecordSize + 1);
      auto record = read.error == io::kOk && read.bytes.size() == kCodeRecordSize
                        ? DecodeCodeRecord(read.bytes)
                        : std::nullopt;
      if (record && record->loggedIn) {
        if (view_.uklidPoHostovi) duties_.cleanUp = true;
        if (Reporting()) {
          logger_.LogStranded(view_.servercesta, reporter_.ComputerName(), content, codePath,
                              *record);
        }
        record->loggedIn = false;
        try {
          s_.files.ReplaceExisting(codePath, EncodeCodeRecord(*record));
        } catch (const TextEncodingError&) {
          // Decoded from the file, so its texts always encode.
        }
      }
    }
  }
  s_.files.Remove(runPath);
}

void LockScreen::OnFirstShow() {
  if (ended_) return;
  view_.uid = std::to_string(InstallationIdentifier(s_.identity, s_.files, exeDir_));
  view_.tit =
      "Sentavo ver. " + std::string(texts::kVersion) + " - Client - Korvalen - UID: " + view_.uid;
}

// --- Events ---------------------------------------------------------------------------------

void LockScreen::Handle(const LockEvent& e) {
  using K = LockEventKind;
  switch (e.kind) {
    case K::FirstShow: return OnFirstShow();
    case K::KodChanged: return OnKodChanged(e.text);
    case K::KodEnter: return OnKodEnter();
    case K::PrihlasitClick: return OnPrihlasitClick();
    case K::OdhlasitUseraClick: return OnOdhlasitUseraClick();
    case K::SkrytClick: return OnSkrytClick();
    case K::HotKey: return OnHotKey();
    case K::ZobrazitSentavo: return OnZobrazitSentavo();
    case K::CheckBoxChanged: return OnCheckBoxChanged(e.index, e.checked);
    case K::Zamknout: return OnZamknout();
    case K::PovolitVse: return OnPovolitVse();
    case K::Zrusit: return OnZrusit();
    case K::Konec: return OnKonec();
    case K::OdhlasitAdmina: return OnOdhlasitAdmina();
    case K::UlozitDefault: return OnUlozitDefault();
    case K::UklidPoHostoviChanged: return OnUklidPoHostoviChanged(e.checked);
    case K::PrestavkaClick: return OnPrestavkaClick();
    case K::LanguageClick: return OnLanguageClick();
    case K::PrestavkaNejvyseChanged: return OnPrestavkaNejvyseChanged(e.text);
    case K::NecinnostChanged: return OnNecinnostChanged(e.text);
    case K::InputIdle: idleSeconds_ = e.index; return;
    case K::OrderLink: return OnOrderLink();
    case K::AdminhesloChanged: return OnAdminhesloChanged(e.text);
    case K::ProvozChanged: return OnProvozChanged(e.text);
    case K::ServercestaChanged: return OnServercestaChanged(e.text);
    case K::ServercestaExit: return OnServercestaExit();
    case K::PozadiFileChanged: return OnPozadiFileChanged(e.text);
    case K::PozadiFilePicked: return OnPozadiFilePicked(e.text);
    // Where the pointer is: its host feeds the pointer port before Timer2 from it.
    case K::Pointer: return;
  }
}

void LockScreen::OnKodChanged(std::string text) {
  view_.kod.text = std::move(text);
}

void LockScreen::OnKodEnter() {
  if (ended_ || !view_.kod.enabled) return;
  CheckEntry();
}

void LockScreen::OnPrihlasitClick() {
  if (ended_ || !view_.prihlasitBut.enabled) return;
  CheckEntry();
}

void LockScreen::OnOdhlasitUseraClick() {
  if (ended_ || !view_.odhlasitUseraBut.enabled) return;
  LogOffAction();
}

void LockScreen::OnHotKey() {
  if (ended_) return;
  LogOffAction();
}

void LockScreen::OnSkrytClick() {
  if (ended_ || !view_.skrytBut.visible) return;
  Request(ui::WindowAction::MinimiseApplication);
}

void LockScreen::OnZobrazitSentavo() {
  if (ended_) return;
  Request(ui::WindowAction::RestoreApplication);
}

void LockScreen::OnCheckBoxChanged(std::size_t index, bool checked) {
  if (ended_ || !view_.tabSheet2Visible || index >= kSwitchCount) return;
  SetCheckBox(index, checked);
}

void LockScreen::OnZamknout() {
  if (ended_ || !view_.tabSheet2Visible) return;
  LockAction();
}

void LockScreen::OnPovolitVse() {
  if (ended_ || !view_.tabSheet2Visible) return;
  AllowAllAction();
}

void LockScreen::OnZrusit() {
  if (ended_ || !view_.tabSheet2Visible) return;
  SetCheckBox(SwitchIndex(Right::noRBut), false);
  SetCheckBox(SwitchIndex(Right::ctrlaltdel), false);
  SetCheckBox(kAsFrontAppSwitch, false);
  for (const Right r : kAllRights) SetCheckBox(SwitchIndex(r), false);
  RunAllHandlers();
  s_.sysLock.RestoreAll();
  End();
}

void LockScreen::OnKonec() {
  if (ended_ || !view_.tabSheet2Visible) return;
  s_.sysLock.RestoreAll();
  End();
}

void LockScreen::OnOrderLink() {
  if (ended_ || !view_.tabSheet2Visible) return;
  Request(ui::OpenUrlRequest{std::string(kOrderPage)});
  s_.sysLock.RestoreAll();
  End();
}

void LockScreen::OnOdhlasitAdmina() {
  if (ended_ || !view_.tabSheet2Visible) return;
  AdminLogOff();
}

void LockScreen::OnUlozitDefault() {
  if (ended_ || !view_.tabSheet2Visible) return;
  if (view_.adminheslo.empty()) {
    Request(ui::Message{ui::Message::Kind::Error, std::string(texts::kApplicationTitle),
                        std::string(texts::kEmptyPassword)});
    return;
  }
  const std::optional<int> breakMinutes = ParseMinutes(view_.prestavkaNejvyse);
  const std::optional<int> idleMinutes = ParseMinutes(view_.necinnost);
  for (const auto& [minutes, most, refusal] :
       {std::tuple{breakMinutes, kMaxBreakMinutes, texts::kBadBreakMinutes},
        std::tuple{idleMinutes, kMaxIdleMinutes, texts::kBadIdleMinutes}}) {
    if (!minutes || *minutes > most) {
      Request(ui::Message{ui::Message::Kind::Error, std::string(texts::kApplicationTitle),
                          std::string(refusal)});
      return;
    }
  }
  ClientSettings settings{view_.switches, view_.provoz, view_.adminheslo, view_.pozadiFile,
                          view_.servercesta};
  TConfigRecord record = ClientRecordFromSettings(settings);
  view_.servercesta = settings.servercesta;
  ConfigRecordBytes bytes;
  try {
    record.adminPassword = AdminPasswordField(view_.adminheslo, adminhesloTyped_);
    bytes = EncodeConfigRecord(record);
  } catch (const TextEncodingError& e) {
    // Writing something other than what the administrator typed would be worse than not saving.
    // The refusal goes into a box on the settings tab: InfoLabel sits on the other tab, where the
    // administrator does not look and the next guest does.
    Request(
        ui::Message{ui::Message::Kind::Error, std::string(texts::kApplicationTitle),
                    std::string(texts::kSettingsNotSavedPrefix) + CodePointName(e.character())});
    return;
  }
  // The box holds the field from now on, as after a reading: the password in force is the one
  // saved, cut as the field keeps it.
  s_.files.Replace(InExeDir(kConfigFileName), bytes);
  view_.adminheslo = record.adminPassword;
  adminhesloTyped_ = false;
  guestBreak_.SetLongest(*breakMinutes);
  idle_.SetMinutes(*idleMinutes);
  const std::string guard =
      StationSettingsText(StationSettings{view_.uklidPoHostovi, *breakMinutes, *idleMinutes});
  s_.files.Replace(InExeDir(kStationSettingsFileName),
                   std::vector<std::uint8_t>(guard.begin(), guard.end()));
  // What stands in the guest's folders now is the operator's, kept by every clean-up.
  duties_.takeBaseline = true;
}

void LockScreen::OnUklidPoHostoviChanged(bool checked) {
  view_.uklidPoHostovi = checked;
}

void LockScreen::OnPrestavkaNejvyseChanged(std::string text) {
  view_.prestavkaNejvyse = std::move(text);
}

void LockScreen::OnNecinnostChanged(std::string text) {
  view_.necinnost = std::move(text);
}

void LockScreen::OnAdminhesloChanged(std::string text) {
  view_.adminheslo = std::move(text);
  adminhesloTyped_ = true;
}

void LockScreen::OnProvozChanged(std::string text) {
  view_.provoz = std::move(text);
}

void LockScreen::OnServercestaChanged(std::string text) {
  view_.servercesta = std::move(text);
}

void LockScreen::OnServercestaExit() {
  view_.servercesta = WithTrailingBackslash(std::move(view_.servercesta));
}

void LockScreen::OnPozadiFileChanged(std::string text) {
  view_.pozadiFile = std::move(text);
}

void LockScreen::OnPozadiFilePicked(std::string path) {
  view_.pozadiFile = std::move(path);
  if (s_.files.IsFile(view_.pozadiFile)) view_.backgroundPicture = view_.pozadiFile;
}

}  // namespace sentavo::client
