// Guessing is slowed down for the whole machine: five refusals within a minute close the entry for
// a pause, and every further run of five doubles the pause (30 s, 60 s, 120 s … at most
// 15 minutes) until an hour passes without a refusal. The guard keeps one for the machine, across
// its lock windows and logons; a standalone client keeps its own for its run. All on the monotonic
// clock: a changed system time neither forgets a refusal nor ends a pause early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace sentavo::client {

inline constexpr std::size_t kRefusalsAllowed = 5;
inline constexpr std::uint64_t kRefusalWindowMs = 60'000;
inline constexpr std::uint64_t kFirstPauseMs = 30'000;
inline constexpr std::uint64_t kLongestPauseMs = 15 * 60'000;
inline constexpr std::uint64_t kThrottleForgetsAfterMs = 60 * 60'000;

class GuessThrottle {
 public:
  // A refusal at `nowMs`: the length of the pause it begins, or none.
  std::optional<std::uint64_t> Refuse(std::uint64_t nowMs);
  bool Paused(std::uint64_t nowMs) const { return nowMs < pauseEndMs_; }
  std::uint64_t PauseEndMs() const { return pauseEndMs_; }

 private:
  std::deque<std::uint64_t> refusals_;  // the latest, oldest first, at most kRefusalsAllowed
  std::optional<std::uint64_t> lastRefusalMs_;
  std::uint64_t pauseEndMs_ = 0;
  std::uint64_t nextPauseMs_ = kFirstPauseMs;
};

}  // namespace sentavo::client
