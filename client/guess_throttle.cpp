#include "client/guess_throttle.h"

#include <algorithm>

namespace sentavo::client {

std::optional<std::uint64_t> GuessThrottle::Refuse(std::uint64_t nowMs) {
  if (lastRefusalMs_ && nowMs - *lastRefusalMs_ >= kThrottleForgetsAfterMs) {
    nextPauseMs_ = kFirstPauseMs;
  }
  lastRefusalMs_ = nowMs;
  while (!refusals_.empty() && nowMs - refusals_.front() >= kRefusalWindowMs) refusals_.pop_front();
  refusals_.push_back(nowMs);
  if (refusals_.size() < kRefusalsAllowed) return std::nullopt;
  // A run of five is spent on its pause: the next pause needs five more.
  refusals_.clear();
  const std::uint64_t pause = nextPauseMs_;
  pauseEndMs_ = nowMs + pause;
  nextPauseMs_ = std::min(pause * 2, kLongestPauseMs);
  return pause;
}

}  // namespace sentavo::client
