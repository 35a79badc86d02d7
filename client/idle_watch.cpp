/*
 * Advances a three-state machine (Watching, Warned, Done) once per Step call with the idle
 * seconds. mark_ holds the idle count at the warning or break, so later calls can tell fresh input
 * from continued idleness.
 */
#include "client/idle_watch.h"

#include <algorithm>

namespace sentavo::client {

void IdleWatch::SetMinutes(int minutes) {
  minutes_ = std::clamp(minutes, 0, kMaxIdleMinutes);
}

IdleStep IdleWatch::Step(std::uint32_t idleSeconds) {
  // A drop below the mark means input came; switching the watch off also cancels.
  if (state_ == State::Warned && (minutes_ == 0 || idleSeconds < mark_)) {
    state_ = State::Watching;
    return IdleStep::Cancel;
  }
  if (minutes_ == 0) return IdleStep::None;
  // After a break, nothing more is reported until the idle count falls below the break's mark.
  if (state_ == State::Done) {
    if (idleSeconds >= mark_) return IdleStep::None;
    state_ = State::Watching;
  }
  if (state_ == State::Watching) {
    if (idleSeconds < static_cast<std::uint32_t>(minutes_) * 60) return IdleStep::None;
    state_ = State::Warned;
    mark_ = idleSeconds;
    return IdleStep::Warn;
  }
  // Never wraps: a count below mark_ was cancelled above. Warned at 600 s, the break comes at 660
  // s.
  if (idleSeconds - mark_ < kIdleWarningSeconds) return IdleStep::None;
  state_ = State::Done;
  mark_ = idleSeconds;
  return IdleStep::Break;
}

}  // namespace sentavo::client
