// The lock screen of SentavoClient as a portable model. It routes: the lock and rights actions,
// start-up and settings, and the view, are its own; the code check and its throttle, the period's
// clock, the station's reports and the usage log are parts with their own state (code_check.h,
// period_clock.h, station_reporter.h, usage_logger.h). The Win32 LockWindow forwards each event
// (lock_events.h) and timer tick, then mirrors view() and carries out TakeRequests()
// (lock_screen_model.h). Nothing here blocks or shows anything itself.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "client/code_check.h"
#include "client/guess_throttle.h"
#include "client/guest_break.h"
#include "client/idle_watch.h"
#include "client/lock_screen_model.h"
#include "client/lock_screen_view.h"
#include "client/master_password.h"
#include "client/period_clock.h"
#include "client/ports.h"
#include "client/station_reporter.h"
#include "client/usage_logger.h"
#include "formats/code_record.h"
#include "formats/station.h"
#include "formats/station_settings.h"
#include "formats/usage_log.h"
#include "platform/clock.h"
#include "platform/file_access.h"
#include "platform/registry.h"
#include "platform/share_gate.h"

namespace sentavo::client {

// Everything the model uses outside itself; each must outlive the model.
struct LockScreenServices {
  const Clock& clock;
  const DateTimeFormats& formats;
  FileAccess& files;
  Registry& policies;  // the policy values live under HKEY_CURRENT_USER
  SystemLockPort& sysLock;
  PointerPort& pointer;
  ClientEnvironment& environment;
  MachineIdentity& identity;
  // Reports the station's state to the shared folder and takes the operator's commands from it;
  // with none (or no computer name) the station does neither.
  const StationInfo* station = nullptr;
  // Where the master password's drawn part is kept; with none, no master password works.
  MasterKeyStore* masterKey = nullptr;
  // The machine's refusals, when something longer-lived than the model keeps them (the guard);
  // with none the model keeps its own.
  GuessThrottle* throttle = nullptr;
  // Records what an administrator should know (a clock changed during a period); may be empty.
  std::function<void(std::string_view)> log = {};
  // The gate `files` sends the shared folder's calls through, when it is one: a code check then
  // waits for the share a few seconds, and tells the guest when it does not answer.
  ShareGate* share = nullptr;
};

// How long a guest who typed a code waits for its file on a share that does not answer.
inline constexpr std::chrono::milliseconds kCodeCheckWait{5000};

inline constexpr std::string_view kPolicyKey =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
inline constexpr std::string_view kPolicyValues[] = {
    "DisableTaskMgr", "DisableRegistryTools", "DisableLockWorkstation", "DisableChangePassword"};
// The code path of an administrator's period: "*" cannot stand in a Windows file name, so it names
// no code file, and the write-back never asks the file system about it.
inline constexpr std::string_view kAdminCodePath = "*ADMIN*";
inline constexpr std::string_view kConfigFileName = "Sentavo.cfg";
inline constexpr std::string_view kLogoFileName = "SentavoBig.png";
// The notice the person at the PC gets before the operator's restart or shutdown.
inline constexpr unsigned kPowerNoticeSeconds = 10;
// Beside the program while the PC is out of service.
inline constexpr std::string_view kMaintenanceFileName = "Sentavo.udrzba";

// The pointer is kept inside the code-entry box of the full-screen window while locked: fixed
// screen pixels, both ends included.
inline constexpr int kPointerMinX = 60, kPointerMaxX = 444, kPointerMinY = 163, kPointerMaxY = 364;
inline constexpr ScreenPoint kPointerHome{100, 200};

// What the guard does for the model that a window cannot: clean up after a guest whose period
// ended, and take the list of what the operator keeps in the guest's folders ("Uložit default").
struct GuardDuties {
  bool cleanUp = false;
  // The files alone: at a logon, when the programs of the last guest ended with their session and
  // what runs is what the logon started.
  bool cleanUpFiles = false;
  bool takeBaseline = false;
  // The operator's restart or shutdown, after the period it ended: the guard carries it out.
  std::optional<PowerCommand> power;
  bool operator==(const GuardDuties&) const = default;
};

class LockScreen final : public LockScreenModel {
 public:
  explicit LockScreen(const LockScreenServices& services);
  LockScreen(const LockScreen&) = delete;
  LockScreen& operator=(const LockScreen&) = delete;

  // LockScreenModel.
  void Start() override;
  void OnTimer1() override;
  void OnTimer2() override;
  void Handle(const LockEvent& event) override;

  // The events, one handler each.
  void OnFirstShow();
  void OnKodChanged(std::string text);
  void OnKodEnter();
  void OnPrihlasitClick();
  void OnOdhlasitUseraClick();
  void OnSkrytClick();
  void OnHotKey();
  void OnZobrazitSentavo();
  void OnCheckBoxChanged(std::size_t index, bool checked);
  void OnZamknout();
  void OnPovolitVse();
  void OnZrusit();
  void OnKonec();
  void OnOdhlasitAdmina();
  void OnUlozitDefault();
  void OnOrderLink();
  void OnAdminhesloChanged(std::string text);
  void OnProvozChanged(std::string text);
  void OnServercestaChanged(std::string text);
  void OnServercestaExit();
  void OnPozadiFileChanged(std::string text);
  void OnPozadiFilePicked(std::string path);
  void OnUklidPoHostoviChanged(bool checked);
  void OnPrestavkaClick();
  void OnPrestavkaNejvyseChanged(std::string text);
  void OnNecinnostChanged(std::string text);
  void OnLanguageClick();
  const LockScreenView& view() const override { return view_; }
  ui::Requests TakeRequests() override;
  bool ended() const override { return ended_; }

  // The guard's part: what it is to do now, and its clean-up running (the entry takes no code and
  // says why until it is done).
  GuardDuties TakeGuardDuties() { return std::exchange(duties_, {}); }
  void SetCleaning(bool cleaning);

  // The client state.
  std::int32_t countdown() const { return period_.countdown(); }
  bool adminLoggedIn() const { return adminLoggedIn_; }
  const std::string& codePath() const { return codePath_; }
  const TCodeRecord& record() const { return record_; }
  const std::string& exeDir() const { return exeDir_; }
  bool maintenance() const { return maintenance_; }

 private:
  // The guest's text in the language the lock screen shows.
  std::string_view T(GuestText key) const { return GuestString(view_.language, key); }
  // The lock screen's texts in `language`, the line shown now with them where it is one of ours.
  void SetLanguage(Language language);

  // Switches and actions.
  void SetCheckBox(std::size_t index, bool checked);
  void RunHandler(std::size_t index);
  void RunAllHandlers();
  void RunRightsHandlers();
  void HideSettingsPage();
  void LockAction();
  void AllowAllAction();
  void LogOffAction();
  void AdminLogOff();
  // Whatever period runs ends as the operator's command ends it: a guest's with `ending`.
  void EndAnyPeriod(PeriodEnding ending);
  // Out of service: only the administrator's password opens the PC, and the mark outlives a
  // restart of the PC.
  void SetMaintenance(bool on);
  void End();

  // The logins.
  void CheckEntry();
  void AdminLogin();
  void GuestLogin(const std::string& code);
  void Refuse(std::string_view message, bool clearCodePath = true);
  void CountRefusal();
  // The share did not answer the code check: nothing is used up and no refusal counted.
  bool ShareSilent() const { return s_.share && !s_.share->Answering(); }
  // Whether the folder of the codes can be reached: a code not found where it cannot is no code
  // missing but a share away.
  bool CodeFolderThere() const;
  bool Gone(int error, const std::string& path) const;
  bool Written(int error, const std::string& path) const;
  void ShareNotAnswering();
  void ClosePausedEntry(std::uint64_t pauseMs);
  // The entry takes no code: a pause after refusals, or the clean-up after the last guest.
  bool EntryClosed() const { return paused_ || cleaning_; }
  void GuestLeft();
  void EndPauseWhenDue();
  // The guest's break: the period stands still behind the lock until its code comes back, the
  // operator locks the PC, or the break runs out (and the period ends as at a log-off).
  void BeginBreak();
  void BreakEntry(const std::string& code);
  void ResumeFromBreak();
  void EndBreak(PeriodEnding ending);
  void ShowBreak();
  void BreakTick(const DateTime& now);
  // The guest's absence: a warning, then a break (client/idle_watch.h).
  void WatchIdle();
  void ShowCodeDetails();

  // The timers (lock_screen_tick.cpp).
  void Tick(const DateTime& now);
  void WritePolicies();
  bool CountdownStep(const DateTime& now);  // true when the validity window ended the period
  void Expiry();
  // The station's report and the operator's commands, the guest's warnings.
  bool Reporting() const;
  bool GuestPeriodRunning() const;
  // While locked (the entry open, or closed for a pause after refusals) the pointer is held.
  bool PointerHeld() const;
  void Warn();
  void TakeCommand();
  std::string CarryOut(const StationCommand& command);
  std::string CarryOutPower(const PowerCommand& power);
  void ReportStation();

  // Settings.
  void ReadConfiguration();
  void ReadStationSettings();
  void ReleaseStrandedCode();
  // A guest's period begins (Sentavo.run names its code from now until its end).
  void NotePeriodRunning();
  std::string InExeDir(std::string_view name) const;

  // The record copy goes back only to the file of the code it was read from, and only while that
  // file still exists; one the share did not take is tried again (CatchUpRecords).
  void WriteRecordBack();
  // A write-back the share did not answer waits here, one per code file, and goes at a later
  // second unless the operator has deleted or saved the code anew meanwhile; the running
  // period's own write-back takes its place.
  void CatchUpRecords();
  // Before a write-back of a guest's period: reads the code file and, when the operator has saved
  // the code again meanwhile (another `created`), takes the file's record as a fresh login of the
  // same code. False when the file is gone, so that the write-back does not create it again; true
  // when the share does not answer, so that the write-back waits for it.
  bool FollowCodeFile();
  void TakeOperatorsRecord(const TCodeRecord& saved);
  // Built in place: a request is never moved as a whole variant.
  template <class R>
  void Request(R request) {
    requests_.emplace_back(std::in_place_type<R>, std::move(request));
  }

  LockScreenServices s_;
  LockScreenView view_;
  ui::Requests requests_;
  bool ended_ = false;
  // Whether view_.adminheslo is text typed on the settings tab rather than Sentavo.cfg's field.
  bool adminhesloTyped_ = false;
  bool adminLoggedIn_ = false;
  bool paused_ = false;  // the entry is closed after too many refusals
  bool cleaning_ = false;
  bool maintenance_ = false;
  std::string textBeforeCleaning_;
  GuardDuties duties_;
  std::string codePath_;
  TCodeRecord record_;
  std::string exeDir_;
  std::map<std::string, TCodeRecord> unwritten_;

  CodeCheck check_;
  PeriodClock period_;
  StationReporter reporter_;
  UsageLogger logger_;
  GuestBreak guestBreak_;
  IdleWatch idle_;
  std::uint32_t idleSeconds_ = 0;  // as the window last reported them
};

}  // namespace sentavo::client
