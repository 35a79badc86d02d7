#include "formats/station_settings.h"

namespace sentavo {

StationSettings ParseStationSettings(std::string_view text) {
  StationSettings s;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "uklid=1") s.cleanup = true;
    if (line == "uklid=0") s.cleanup = false;
  }
  return s;
}

std::string StationSettingsText(const StationSettings& s) {
  return std::string("uklid=") + (s.cleanup ? "1" : "0") + "\r\n";
}

}  // namespace sentavo
