// The lock screen's rounds: Timer1 once a second (policies, clock, countdown, write-back, expiry,
// re-locking, the guest's warnings, the operator's command and the station's report) and Timer2 as
// often as the system allows (keeping the pointer on the code entry while locked).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/lock_screen.h"
#include "formats/config_record.h"
#include "formats/validity.h"

namespace sentavo::client {
namespace {

constexpr std::string_view kNotGuarded =
    "refused: this station has no guard, and its guest can write the shared folder";
constexpr std::string_view kNoGuestPeriod = "refused: no guest period runs";
// The guest's account may not shut the PC down, and on a station without the guard the guest
// could forge the command too.
constexpr std::string_view kPowerNotGuarded =
    "refused: only a guarded station restarts or shuts down";

}  // namespace

void LockScreen::OnTimer1() {
  if (ended_) return;
  const DateTime now = s_.clock.LocalNow();
  // The second's own work comes before anything on the share that this adds: a slow share may
  // delay the operator's command, never the lock. The command's outcome is still reported below.
  Tick(now);
  CatchUpRecords();
  Warn();
  WatchIdle();
  TakeCommand();
  if (ended_) return;
  view_.trayHint = GuestPeriodRunning() ? std::string(T(GuestText::TrayTimeLeft)) +
                                              CountdownText(period_.countdown())
                                        : std::string(texts::kApplicationTitle);
  ReportStation();
  logger_.RetryQueued(view_.servercesta);
  view_.holdPointer = PointerHeld();
}

void LockScreen::Tick(const DateTime& now) {
  EndPauseWhenDue();
  WritePolicies();
  for (LabelView* label : {&view_.datod, &view_.datdo, &view_.smidelit}) {
    label->transparent = label->text.empty();
  }
  Request(ui::WindowAction::HideApplicationWindow);
  view_.hodinky = s_.formats.LongTime(now);

  if (s_.log) {
    for (const std::string& line : period_.ClockChanges(now, GuestPeriodRunning())) s_.log(line);
  }
  if (period_.countdown() >= 1 && CountdownStep(now)) return;

  if (period_.countdown() == -1) {
    view_.odpocetLED = texts::kLocked;
    Request(ui::WindowAction::FocusEntry);
    view_.skrytBut.visible = false;
    view_.zamcenoVisible = true;
    adminLoggedIn_ = false;
    Request(ui::WindowAction::BringApplicationToFront);
  }
  // Stay-on-top is exactly the locked state: every locked second puts the whole lock in force.
  if (view_.stayOnTop) {
    LockAction();
    Request(ui::WindowAction::RestoreApplication);
    adminLoggedIn_ = false;
  }
  if (period_.countdown() == 0) Expiry();
  BreakTick(now);
  Request(ui::WindowAction::HideTrayApplication);
}

// The policy values follow the administrator: 0 while one is logged in, 1 otherwise. A key we may
// not open or a value we may not write must not stop the countdown and the lock. Each value is
// read back every second and written only where the stored one differs: a second that changes
// nothing writes nothing, and a value changed behind our back (by the guest, or a tool) is put
// back within the second.
void LockScreen::WritePolicies() {
  const auto key = s_.policies.OpenOrCreateKey(RegistryRoot::CurrentUser, kPolicyKey);
  if (!key) return;
  const std::uint32_t value = adminLoggedIn_ ? 0 : 1;
  for (const std::string_view name : kPolicyValues) {
    if (key->ReadDword(name) != value) key->SetDword(name, value);
  }
}

bool LockScreen::CountdownStep(const DateTime& now) {
  // An administrator's minute during a guest's break is not the guest's.
  const std::int32_t taken = period_.Step();
  if (!adminLoggedIn_) logger_.Used(taken);
  const bool fileThere = !adminLoggedIn_ && FollowCodeFile();
  view_.odpocetLED = CountdownText(period_.countdown());
  view_.skrytBut.visible = true;
  view_.zamcenoVisible = false;
  if (adminLoggedIn_) return false;
  view_.prestavkaBut.visible = guestBreak_.Allowed();

  // The second that leaves the validity window is also the period's last: the code is written as
  // no longer in use, so that it is not turned away elsewhere as if this PC still held it.
  const bool inside = period_.ValidityOpen();
  record_.secondsLeft = period_.countdown();
  record_.lastUse = ToOleDate(now);
  record_.loggedIn = inside;
  if (fileThere) WriteRecordBack();
  if (inside) return false;

  logger_.EndsAs(PeriodEnding::Validity);
  LockAction();
  view_.infoLabel.text = T(GuestText::CodeExpired);
  view_.kod.text.clear();
  view_.skrytBut.visible = false;
  codePath_.clear();
  adminLoggedIn_ = false;
  LogOffAction();
  return true;
}

void LockScreen::Expiry() {
  // The record goes first: the lock that follows ends the period and forgets Sentavo.run, and a
  // crash in between must still find the code named there.
  if (!adminLoggedIn_) {
    record_.active = false;
    record_.secondsLeft = 0;
    record_.loggedIn = false;  // used up, and no longer in use: the next guest is not turned away
    WriteRecordBack();
  }
  view_.zamcenoVisible = true;
  Request(ui::WindowAction::WindowStateNormalThenMaximised);
  logger_.EndsAs(PeriodEnding::Expiry);
  LockAction();
  Request(ui::WindowAction::RestoreApplication);
  period_.Set(-1);
  view_.skrytBut.visible = false;
  view_.infoLabel.text = T(GuestText::TimeUp);
  adminLoggedIn_ = false;
}

void LockScreen::OnTimer2() {
  // The entry is closed during a pause after refusals, and the computer still locked.
  view_.holdPointer = PointerHeld();
  if (!view_.holdPointer) return;
  // Held by the window's confinement, the pointer is found inside: nothing else is done. Outside,
  // the confinement was lost (another program, a desktop switch) and the pointer is taken back.
  const ScreenPoint p = s_.pointer.CursorPos();
  if (p.x < kPointerMinX || p.x > kPointerMaxX || p.y < kPointerMinY || p.y > kPointerMaxY) {
    s_.pointer.ExecuteEx(kPointerHome, 1, 1);
  }
}

bool LockScreen::PointerHeld() const {
  return !ended_ && (view_.kod.enabled || EntryClosed());
}

bool LockScreen::GuestPeriodRunning() const {
  return !adminLoggedIn_ && period_.countdown() >= 0 && !codePath_.empty() &&
         codePath_ != kAdminCodePath;
}

void LockScreen::Warn() {
  if (!GuestPeriodRunning()) return;
  if (const std::optional<Warning> due = period_.DueWarning()) {
    Request(ui::NoticeRequest{std::string(WarningText(view_.language, *due)), 15,
                              /*countdown=*/true});
  }
}

void LockScreen::WatchIdle() {
  if (!GuestPeriodRunning()) {
    // The period ended another way: a warning still shown has nothing left to warn of.
    if (idle_.warned()) Request(ui::WindowAction::CloseNotices);
    idle_.Reset();
    return;
  }
  switch (idle_.Step(idleSeconds_)) {
    case IdleStep::None: return;
    case IdleStep::Warn:
      Request(ui::NoticeRequest{std::string(T(GuestText::IdleWarning)),
                                static_cast<int>(kIdleWarningSeconds), /*countdown=*/true,
                                /*ownCountdown=*/true});
      return;
    case IdleStep::Cancel: Request(ui::WindowAction::CloseNotices); return;
    case IdleStep::Break: Request(ui::WindowAction::CloseNotices); return BeginBreak();
  }
}

bool LockScreen::Reporting() const {
  return reporter_.Reporting(view_.servercesta);
}

void LockScreen::TakeCommand() {
  if (const std::optional<StationCommand> command = reporter_.TakeCommand(view_.servercesta)) {
    reporter_.Answer(CarryOut(*command));
  }
}

std::string LockScreen::CarryOut(const StationCommand& command) {
  if (std::holds_alternative<LockCommand>(command)) {
    // The period ends now, as if its guest (or administrator) had logged off.
    EndAnyPeriod(PeriodEnding::Operator);
    return std::string(kResultOk);
  }
  if (const auto* maintenance = std::get_if<MaintenanceCommand>(&command)) {
    if (maintenance->on) EndAnyPeriod(PeriodEnding::Operator);
    SetMaintenance(maintenance->on);
    return std::string(kResultOk);
  }
  if (const auto* power = std::get_if<PowerCommand>(&command)) return CarryOutPower(*power);
  if (const auto* message = std::get_if<MessageCommand>(&command)) {
    Request(ui::NoticeRequest{message->text, 30, /*countdown=*/GuestPeriodRunning()});
    return std::string(kResultOk);
  }
  const int minutes = std::get<AddTimeCommand>(command).minutes;
  if (!reporter_.Guarded()) return std::string(kNotGuarded);
  if (!GuestPeriodRunning()) return std::string(kNoGuestPeriod);
  period_.Add(static_cast<std::int64_t>(minutes) * 60);
  // The record follows at once, so that a crash now still leaves the guest the time given.
  if (FollowCodeFile()) {
    record_.secondsLeft = period_.countdown();
    WriteRecordBack();
  }
  view_.odpocetLED = CountdownText(period_.countdown());
  period_.ArmWarnings();
  return std::string(kResultOk);
}

std::string LockScreen::CarryOutPower(const PowerCommand& power) {
  if (!reporter_.Guarded()) return std::string(kPowerNotGuarded);
  // The period's time and its log line are written before the PC goes down.
  EndAnyPeriod(PeriodEnding::Operator);
  const std::string_view text =
      power.restart ? T(GuestText::Restarting) : T(GuestText::ShuttingDown);
  view_.infoLabel.text = text;
  Request(ui::NoticeRequest{std::string(text), static_cast<int>(kPowerNoticeSeconds),
                            /*countdown=*/true, /*ownCountdown=*/true});
  duties_.power = power;
  return std::string(kResultOk);
}

void LockScreen::ReportStation() {
  StationReporter::State now;
  now.state = adminLoggedIn_         ? StationState::Admin
              : GuestPeriodRunning() ? StationState::Guest
              : guestBreak_.On()     ? StationState::Break
              : maintenance_         ? StationState::Maintenance
                                     : StationState::Locked;
  if (now.state == StationState::Guest) now.code = CodeNameOfFile(codePath_);
  if (now.state == StationState::Break) now.code = CodeNameOfFile(guestBreak_.codePath());
  if (now.state != StationState::Locked) now.secondsLeft = std::max(period_.countdown(), 0);
  if (now.state == StationState::Break) now.secondsLeft = guestBreak_.periodSecondsLeft();
  now.uid = view_.uid;
  reporter_.Report(view_.servercesta, now);
}

}  // namespace sentavo::client
