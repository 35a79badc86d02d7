/*
 * Keeps the guest period's countdown on the monotonic clock. Start records the base moment; each
 * Step turns the milliseconds since then into whole seconds taken off the countdown and carries
 * the remainder; Add lengthens it. FixValidityClose turns the code's validity end from wall-clock
 * time into a monotonic deadline, which ValidityOpen and SecondsLeft compare against. ClockChanges
 * compares the wall-minus-monotonic offset and the UTC offset between calls and reports jumps
 * without touching the countdown.
 */
#include "client/period_clock.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "formats/validity.h"

namespace sentavo::client {
namespace {

// A tick may come a little late or early against the wall clock; more than this is a changed clock.
constexpr double kClockJumpSeconds = 2.0;

}  // namespace

void PeriodClock::Start(std::int32_t seconds) {
  countdown_ = seconds;
  lastStepMs_ = clock_.MonotonicMilliseconds();
  // Dropping the carry keeps a fraction left from an earlier period out of the new one.
  carryMs_ = 0;
}

void PeriodClock::Stop() {
  countdown_ = -1;
  warnings_.Disarm();
}

std::int32_t PeriodClock::Step() {
  const std::uint64_t now = clock_.MonotonicMilliseconds();
  // Last step at 10,000 ms, now 12,700, carry 400: elapsed 3,100, so 3 seconds are taken and 100
  // carried.
  const std::uint64_t elapsed = (now > lastStepMs_ ? now - lastStepMs_ : 0) + carryMs_;
  lastStepMs_ = now;
  carryMs_ = elapsed % 1000;
  const std::uint64_t seconds = elapsed / 1000;
  // Capped at the countdown: with 2 left and 5 elapsed, 2 are taken and it reaches 0; with -1 the
  // cap is 0, so it stays -1.
  const std::int32_t taken = seconds >= static_cast<std::uint64_t>(std::max(countdown_, 0))
                                 ? std::max(countdown_, 0)
                                 : static_cast<std::int32_t>(seconds);
  countdown_ -= taken;
  return taken;
}

void PeriodClock::Add(std::int64_t seconds) {
  const std::int64_t grown = static_cast<std::int64_t>(countdown_) + seconds;
  // Capped at INT32_MAX, so a large addition does not wrap the 32-bit countdown.
  countdown_ = static_cast<std::int32_t>(std::min<std::int64_t>(grown, INT32_MAX));
}

void PeriodClock::FixValidityClose(const TCodeRecord& record, const DateTime& now) {
  // Both are cleared, so a record without a window leaves none and the clock watch starts afresh.
  validityClosesMs_.reset();
  seen_.reset();
  const std::optional<std::int64_t> seconds = SecondsUntilValidityEnds(record, now);
  if (!seconds) return;
  // From the start of the current second, as the wall clock counts the window.
  const std::int64_t closes =
      static_cast<std::int64_t>(clock_.MonotonicMilliseconds()) - now.millisecond + *seconds * 1000;
  validityClosesMs_ = static_cast<std::uint64_t>(std::max<std::int64_t>(closes, 0));
}

// A period with no readable window is never let in; one that somehow has none ends.
bool PeriodClock::ValidityOpen() const {
  return validityClosesMs_ && clock_.MonotonicMilliseconds() < *validityClosesMs_;
}

std::int64_t PeriodClock::SecondsLeft() const {
  std::int64_t left = std::max(countdown_, 0);
  if (validityClosesMs_) {
    const std::uint64_t now = clock_.MonotonicMilliseconds();
    const std::int64_t closes =
        now >= *validityClosesMs_
            ? 0
            : static_cast<std::int64_t>((*validityClosesMs_ - now + 999) / 1000);
    left = std::min(left, closes);
  }
  return left;
}

std::vector<std::string> PeriodClock::ClockChanges(const DateTime& now, bool running) {
  std::vector<std::string> lines;
  if (!running) {
    seen_.reset();
    return lines;
  }
  const int offset = clock_.UtcOffsetMinutes();
  // Wall time in UTC seconds minus monotonic seconds; it stays constant while both clocks run
  // together and shifts when the system time is set.
  const double ahead = ToOleDate(now) * 86'400.0 - offset * 60.0 -
                       static_cast<double>(clock_.MonotonicMilliseconds()) / 1000.0;
  const ClockReading reading{offset, ahead};
  // The first reading of a period is only stored.
  if (seen_) {
    if (reading.utcOffsetMinutes != seen_->utcOffsetMinutes) {
      lines.push_back("the time zone changed during a guest's period (UTC offset " +
                      std::to_string(seen_->utcOffsetMinutes) + " min -> " +
                      std::to_string(reading.utcOffsetMinutes) +
                      " min); the period's end did not move");
    }
    if (const double moved = reading.wallAheadOfMonotonic - seen_->wallAheadOfMonotonic;
        moved > kClockJumpSeconds || moved < -kClockJumpSeconds) {
      lines.push_back("the system clock moved by " + std::to_string(std::llround(moved)) +
                      " s during a guest's period; the period's end did not move");
    }
  }
  seen_ = reading;
  return lines;
}

}  // namespace sentavo::client
