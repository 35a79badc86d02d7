/*
 * Turns the settings text into a StationSettings and back. ParseStationSettings reads the text
 * line by line, and each recognised line overwrites one field, so a later duplicate wins.
 * StationSettingsText writes all three fields as CRLF lines that the parser reads back to the same
 * values.
 */
#include "formats/station_settings.h"

#include <utility>

namespace sentavo {

std::optional<int> ParseMinutes(std::string_view text) {
  // Three digits at most keeps the value within 0..999, so it cannot overflow an int. A sign, a
  // space or an empty value is refused.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

StationSettings ParseStationSettings(std::string_view text) {
  StationSettings s;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "uklid=1") s.cleanup = true;
    if (line == "uklid=0") s.cleanup = false;
    for (const auto& [key, value] : {std::pair{std::string_view("prestavka="), &s.breakMinutes},
                                     std::pair{std::string_view("necinnost="), &s.idleMinutes}}) {
      if (!line.starts_with(key)) continue;
      // A value that does not parse leaves the field as it was, either its default or an earlier
      // line's value.
      if (const auto minutes = ParseMinutes(line.substr(key.size()))) *value = *minutes;
    }
  }
  return s;
}

std::string StationSettingsText(const StationSettings& s) {
  return std::string("uklid=") + (s.cleanup ? "1" : "0") +
         "\r\nprestavka=" + std::to_string(s.breakMinutes) +
         "\r\nnecinnost=" + std::to_string(s.idleMinutes) + "\r\n";
}

}  // namespace sentavo
