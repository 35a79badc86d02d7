/*
 * On Windows, monotonic milliseconds are the tick count since boot.
 */
#include <windows.h>

#include "platform/clock.h"

namespace sentavo {

std::uint64_t SystemClock::MonotonicMilliseconds() const {
  return GetTickCount64();
}

}  // namespace sentavo
