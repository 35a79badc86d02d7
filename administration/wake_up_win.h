// "Probudit" on Windows: UDP through Winsock, the subnets from the adapters' IPv4 addresses.
#pragma once

#include "administration/wake_up.h"

namespace sentavo::admin {

class Win32WakePort final : public WakePort {
 public:
  Win32WakePort();
  ~Win32WakePort() override;
  Win32WakePort(const Win32WakePort&) = delete;
  Win32WakePort& operator=(const Win32WakePort&) = delete;

  std::vector<std::string> SubnetBroadcasts() override;
  int SendUdp(const std::string& address, std::uint16_t port,
              std::span<const std::uint8_t> bytes) override;

 private:
  bool started_ = false;
};

}  // namespace sentavo::admin
