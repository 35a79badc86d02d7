/*
 * Keeps one break's state: Begin fixes its end on the monotonic clock from the allowed minutes,
 * SecondsLeft counts down to it, and End clears it.
 */
#include "client/guest_break.h"

#include <algorithm>
#include <utility>

namespace sentavo::client {

void GuestBreak::SetLongest(int minutes) {
  longestMinutes_ = std::clamp(minutes, 0, kMaxBreakMinutes);
}

void GuestBreak::Begin(std::string codePath, std::int32_t secondsLeft) {
  on_ = true;
  // With 10 minutes allowed, the break ends 600,000 ms after Begin; a later SetLongest does not
  // move it.
  endsAtMs_ = clock_.MonotonicMilliseconds() + static_cast<std::uint64_t>(longestMinutes_) * 60'000;
  codePath_ = std::move(codePath);
  periodSecondsLeft_ = std::max(secondsLeft, 0);
}

std::int64_t GuestBreak::SecondsLeft() const {
  if (!on_) return 0;
  const std::uint64_t now = clock_.MonotonicMilliseconds();
  // Checked first, so the unsigned subtraction below never wraps.
  if (now >= endsAtMs_) return 0;
  return static_cast<std::int64_t>((endsAtMs_ - now + 999) / 1000);
}

void GuestBreak::End() {
  on_ = false;
  codePath_.clear();
  periodSecondsLeft_ = 0;
}

}  // namespace sentavo::client
