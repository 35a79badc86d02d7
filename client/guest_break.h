// A guest's break: the period stands still behind the lock, its code reserved for its guest, for at
// most the minutes the administrator allows. The break's time runs on the monotonic clock, as the
// period's does, so that a changed system time neither lengthens nor ends it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace sentavo::client {

// The longest break the settings may allow: a guest without the guard can write the settings
// file, and must not reserve a PC for a day by it.
inline constexpr int kMaxBreakMinutes = 120;
inline constexpr int kDefaultBreakMinutes = 10;

class GuestBreak {
 public:
  explicit GuestBreak(const Clock& clock) : clock_(clock) {}

  // The longest break in minutes, as set (cut to 0..kMaxBreakMinutes); 0 allows none.
  void SetLongest(int minutes);
  int longest() const { return longestMinutes_; }
  bool Allowed() const { return longestMinutes_ > 0; }

  // The period of `codePath` stops with `secondsLeft` to go; the break lasts the longest allowed.
  void Begin(std::string codePath, std::int32_t secondsLeft);
  bool On() const { return on_; }
  // The break's whole seconds to go, counted up (59.2 s show as 60): 0 once it has run out.
  std::int64_t SecondsLeft() const;
  bool RunOut() const { return on_ && SecondsLeft() == 0; }
  // The stopped period: its code file and the seconds it had left.
  const std::string& codePath() const { return codePath_; }
  std::int32_t periodSecondsLeft() const { return periodSecondsLeft_; }
  // The operator saved the code anew during the break: the period resumes with its time.
  void SetPeriodSecondsLeft(std::int32_t seconds) {
    periodSecondsLeft_ = seconds > 0 ? seconds : 0;
  }
  // The break is over (the guest came back, or it ran out and the period ended).
  void End();

 private:
  const Clock& clock_;
  int longestMinutes_ = kDefaultBreakMinutes;
  bool on_ = false;
  std::uint64_t endsAtMs_ = 0;
  std::string codePath_;
  std::int32_t periodSecondsLeft_ = 0;
};

}  // namespace sentavo::client
