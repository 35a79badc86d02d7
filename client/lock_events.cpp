/*
 * Checks kLockEvents at compile time, then decides whether an event fits the current view by the
 * control its entry names.
 */
#include "client/lock_events.h"

namespace sentavo::client {

static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kLockEvents); ++i) {
        // Kinds start at 1, so entry i must hold kind i + 1, as InfoOf's indexing requires.
        if (static_cast<std::size_t>(kLockEvents[i].kind) != i + 1) return false;
        // Only Button raisers carry a member pointer, so WindowCouldRaise never follows a null
        // one.
        if ((kLockEvents[i].raiser == Raiser::Button) != (kLockEvents[i].button != nullptr))
          return false;
      }
      return true;
    }(),
    "kLockEvents lists every kind once, in the order of their numbers");

bool WindowCouldRaise(const LockScreenView& v, const LockEvent& e) {
  const LockEventInfo& info = InfoOf(e.kind);
  switch (info.raiser) {
    case Raiser::Always: return true;
    case Raiser::CodeEntry: return v.kod.enabled;
    case Raiser::Button: return (v.*info.button).enabled && (v.*info.button).visible;
    case Raiser::SettingsPage: return v.tabSheet2Visible;
  }
  // Reached only for a raiser value outside the four named.
  return false;
}

}  // namespace sentavo::client
