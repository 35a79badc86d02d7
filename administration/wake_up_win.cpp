// winsock2 before windows.h, and iphlpapi after both.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include "administration/wake_up_win.h"

namespace sentavo::admin {

Win32WakePort::Win32WakePort() {
  WSADATA data;
  // Winsock 2.2 is started once per port. SendUdp refuses to send without it, and the destructor
  // cleans up only a start that succeeded.
  started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

Win32WakePort::~Win32WakePort() {
  if (started_) WSACleanup();
}

std::vector<std::string> Win32WakePort::SubnetBroadcasts() {
  std::vector<std::string> out;
  ULONG size = 16 * 1024;
  std::vector<std::uint8_t> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  // On ERROR_BUFFER_OVERFLOW the call writes the needed size into size, so the next try resizes to
  // it. Three tries allow for adapters changing between calls.
  for (int tries = 0; tries < 3 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
    buffer.resize(size);
    result = GetAdaptersAddresses(
        AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
        nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (result != NO_ERROR) return out;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
    // Loopback adapters and adapters that are not up are skipped.
    if (a->IfType == IF_TYPE_SOFTWARE_LOOPBACK || a->OperStatus != IfOperStatusUp) continue;
    for (auto* u = a->FirstUnicastAddress; u; u = u->Next) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(u->Address.lpSockaddr);
      const unsigned prefix = u->OnLinkPrefixLength;
      // Prefixes of 31 and 32 leave no host bits for a broadcast of their own, and prefix 0 is
      // skipped as well.
      if (!in || in->sin_family != AF_INET || prefix == 0 || prefix >= 31) continue;
      const std::uint32_t host = ntohl(in->sin_addr.s_addr);
      const std::uint32_t broadcast = host | (0xFFFFFFFFu >> prefix);
      out.push_back(std::to_string(broadcast >> 24) + "." + std::to_string(broadcast >> 16 & 255) +
                    "." + std::to_string(broadcast >> 8 & 255) + "." +
                    std::to_string(broadcast & 255));
    }
  }
  return out;
}

int Win32WakePort::SendUdp(const std::string& address, std::uint16_t port,
                           std::span<const std::uint8_t> bytes) {
  if (!started_) return WSANOTINITIALISED;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return WSAEINVAL;
  const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return WSAGetLastError();
  const BOOL on = TRUE;
  // Without SO_BROADCAST, sendto refuses a broadcast destination.
  setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  const int sent =
      sendto(s, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
             reinterpret_cast<sockaddr*>(&to), sizeof to);
  const int error = sent == static_cast<int>(bytes.size()) ? 0 : WSAGetLastError();
  closesocket(s);
  // Returns 0 only when every byte went out; otherwise the Winsock error, or -1 when none was
  // recorded.
  return sent == SOCKET_ERROR || sent != static_cast<int>(bytes.size()) ? (error ? error : -1) : 0;
}

}  // namespace sentavo::admin
