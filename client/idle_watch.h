// A guest who has left the PC without a word: after the idle minutes with no key pressed and no
// pointer moved during a period, a notice gives a minute's warning; input within it cancels it,
// otherwise the period goes into a break, so that an abandoned PC stops taking the guest's time.
#pragma once

#include <cstdint>

namespace sentavo::client {

inline constexpr int kMaxIdleMinutes = 120;
inline constexpr int kDefaultIdleMinutes = 10;
// How long the warning stands before the break begins.
inline constexpr std::uint32_t kIdleWarningSeconds = 60;

enum class IdleStep { None, Warn, Cancel, Break };

class IdleWatch {
 public:
  // The idle minutes, as set (cut to 0..kMaxIdleMinutes); 0 watches nothing.
  void SetMinutes(int minutes);
  int minutes() const { return minutes_; }
  // Once a second during a guest's period, with the seconds since the guest's last input: what is
  // due now. Input (fewer seconds than at the warning) cancels a warning; after a break, the watch
  // begins again at the next input.
  IdleStep Step(std::uint32_t idleSeconds);
  bool warned() const { return state_ == State::Warned; }
  // A period begins or ends: no warning stands.
  void Reset() { state_ = State::Watching; }

 private:
  enum class State { Watching, Warned, Done };
  int minutes_ = kDefaultIdleMinutes;
  State state_ = State::Watching;
  std::uint32_t mark_ = 0;  // the idle seconds at the warning, or at the break
};

}  // namespace sentavo::client
