/*
 * Makes the system formats the fixed CzechFormats, whatever the locale.
 */
#include "platform/clock.h"

namespace sentavo {

std::unique_ptr<DateTimeFormats> MakeSystemFormats() {
  return std::make_unique<CzechFormats>();
}

}  // namespace sentavo
