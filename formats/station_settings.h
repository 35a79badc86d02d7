// What the guard does between and around the guests' periods, as the administrator set it on the
// lock screen's settings page: "SentavoGuard.cfg" beside the programs, lines of `key=value`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sentavo {

inline constexpr std::string_view kStationSettingsFileName = "SentavoGuard.cfg";
inline constexpr std::size_t kMaxStationSettingsSize = 4096;

struct StationSettings {
  // Off where no file says otherwise: the guest part of the installer writes it on. A PC set up
  // by hand keeps every program and file until its administrator chooses the clean-up.
  bool cleanup = false;
  // "Přestávka nejvýše (min)": the longest break a guest may take; 0 offers none.
  int breakMinutes = 10;
  // "Nečinnost (min)": the minutes without input after which a guest's period goes into a break;
  // 0 watches nothing.
  int idleMinutes = 10;
  bool operator==(const StationSettings&) const = default;
};

// A line that does not read leaves its setting as it is by default; the file is written by the
// guard alone, in a folder the guests cannot write, but a damaged one must not stop the lock.
StationSettings ParseStationSettings(std::string_view text);
std::string StationSettingsText(const StationSettings& settings);
// A number of minutes as typed on the settings page: digits only, 0..999; empty for anything else.
std::optional<int> ParseMinutes(std::string_view text);

}  // namespace sentavo
