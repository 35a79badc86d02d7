// The time of the period that runs: the countdown, measured on the monotonic clock so that neither
// a late tick nor a changed system time moves it; the close of the code's validity window, fixed on
// that clock when the period begins; the warnings before the end; and a watch on the wall clock and
// the time zone, whose changes during a period are worth recording.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/warnings.h"
#include "formats/code_record.h"
#include "platform/clock.h"

namespace sentavo::client {

class PeriodClock {
 public:
  explicit PeriodClock(const Clock& clock) : clock_(clock) {}

  // Seconds left; -1 while locked, 0 in the tick that ends the period.
  std::int32_t countdown() const { return countdown_; }
  // A period begins, or goes on from a record saved anew, with `seconds` left.
  void Start(std::int32_t seconds);
  // Locked: no period, no warning due.
  void Stop();
  // The countdown as the lock screen's own rules set it (the expiry's -1).
  void Set(std::int32_t seconds) { countdown_ = seconds; }
  // Takes the whole seconds that really passed since the last step off the countdown (never below
  // 0), the rest of a second carried to the next; returns the seconds taken.
  std::int32_t Step();
  // The operator's "Přidat čas…".
  void Add(std::int64_t seconds);

  // Fixes the close of `record`'s validity window as a moment of the monotonic clock, from `now`
  // on the wall clock; a record without a readable window has none.
  void FixValidityClose(const TCodeRecord& record, const DateTime& now);
  bool ValidityOpen() const;
  // The countdown, or the seconds until the validity window closes when that comes first.
  std::int64_t SecondsLeft() const;

  // The warnings: armed when a period begins or grows, each given once when due.
  void ArmWarnings() { warnings_.Arm(SecondsLeft()); }
  std::optional<Warning> DueWarning() { return warnings_.Due(SecondsLeft()); }

  // The changes of the time zone and the system clock since the last look during a period, as
  // lines for an administrator; `running` false forgets what was seen.
  std::vector<std::string> ClockChanges(const DateTime& now, bool running);

 private:
  const Clock& clock_;
  std::int32_t countdown_ = -1;
  // The moment of the last step on the monotonic clock, and the part of a second it left over.
  std::uint64_t lastStepMs_ = 0;
  std::uint64_t carryMs_ = 0;
  std::optional<std::uint64_t> validityClosesMs_;
  WarningSchedule warnings_;
  struct ClockReading {
    int utcOffsetMinutes = 0;
    double wallAheadOfMonotonic = 0;  // seconds
  };
  std::optional<ClockReading> seen_;
};

}  // namespace sentavo::client
