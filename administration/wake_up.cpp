/*
 * Checks dotted IPv4 text, chooses where wake-up packets go, and reads and writes the probouzet=
 * line of the admin settings file. Subnet broadcasts and the parsed setting are accepted only when
 * IsIpv4Address passes them.
 */
#include "administration/wake_up.h"

#include <algorithm>

namespace sentavo::admin {
namespace {

constexpr std::string_view kKey = "probouzet=";

}  // namespace

bool IsIpv4Address(std::string_view text) {
  int parts = 0;
  while (true) {
    std::size_t digits = 0;
    int value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
      value = value * 10 + (text[digits] - '0');
      if (++digits > 3) return false;
    }
    if (digits == 0 || value > 255 || (digits > 1 && text[0] == '0')) return false;
    ++parts;
    text.remove_prefix(digits);
    if (parts == 4) return text.empty();
    if (text.empty() || text[0] != '.') return false;
    text.remove_prefix(1);
  }
}

std::vector<std::string> WakeDestinations(const std::string& setting,
                                          const std::vector<std::string>& subnetBroadcasts) {
  // A set address is returned alone, without being checked here.
  if (!setting.empty()) return {setting};
  std::vector<std::string> out;
  for (const std::string& address : subnetBroadcasts) {
    if (IsIpv4Address(address) && std::find(out.begin(), out.end(), address) == out.end()) {
      out.push_back(address);
    }
  }
  if (std::find(out.begin(), out.end(), kLimitedBroadcast) == out.end()) {
    out.emplace_back(kLimitedBroadcast);
  }
  return out;
}

std::string ParseWakeSetting(std::string_view text) {
  std::string address;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, kKey.size()) != kKey) continue;
    const std::string_view value = line.substr(kKey.size());
    // Every matching line is read and the last acceptable one wins. An empty value clears an
    // earlier address, and an invalid value is ignored.
    if (value.empty() || IsIpv4Address(value)) address = value;
  }
  return address;
}

std::string WakeSettingText(const std::string& address) {
  return std::string(kKey) + address + "\r\n";
}

}  // namespace sentavo::admin
