// "Probudit": the Wake-on-LAN packets for a PC that is off, by the hardware addresses its last
// report named, to the addresses the operator set or, by default, every broadcast this PC can
// reach. The setting lives beside Sentavo.cfg in "SentavoAdmin.cfg" (`probouzet=ADDRESS`): it
// is about the operator's own network, which no guest PC needs to know.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sentavo::admin {

inline constexpr std::string_view kAdminSettingsFileName = "SentavoAdmin.cfg";
inline constexpr std::string_view kLimitedBroadcast = "255.255.255.255";

// The network as the wake-up needs it; the tests' double records what was sent.
class WakePort {
 public:
  virtual ~WakePort() = default;
  // The directed broadcast address of each IPv4 network this PC is on ("192.168.1.255").
  virtual std::vector<std::string> SubnetBroadcasts() = 0;
  // One UDP datagram; 0, or the system's error.
  virtual int SendUdp(const std::string& address, std::uint16_t port,
                      std::span<const std::uint8_t> bytes) = 0;
};

// A dotted IPv4 address, four numbers 0..255 without leading zeros or anything around them.
bool IsIpv4Address(std::string_view text);

// Where the packets go: the one address set, or the subnets' broadcasts and the limited one,
// each once.
std::vector<std::string> WakeDestinations(const std::string& setting,
                                          const std::vector<std::string>& subnetBroadcasts);

// "SentavoAdmin.cfg": a line that does not read is left out; the address is empty by default.
std::string ParseWakeSetting(std::string_view fileText);
std::string WakeSettingText(const std::string& address);

}  // namespace sentavo::admin
