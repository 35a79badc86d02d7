#include "client/services_win.h"

// winsock2 before windows.h, and iphlpapi after both.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <algorithm>
#include <random>
#include <vector>

#include "formats/station.h"
#include "platform/wide_win.h"

namespace sentavo::client {

StationInfo ThisStation(bool guarded) {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &size)) size = 0;
  return StationInfo{Narrow(std::wstring(name, size)), guarded, NetworkAdapterMacs()};
}

std::vector<std::string> NetworkAdapterMacs() {
  std::vector<std::string> macs;
  ULONG size = 16 * 1024;
  std::vector<std::uint8_t> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  for (int tries = 0; tries < 3 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
    buffer.resize(size);
    result = GetAdaptersAddresses(
        AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
        nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (result != NO_ERROR) return macs;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
    // Wired and wireless adapters wake a PC; loopback and tunnels have nothing to wake.
    if (a->PhysicalAddressLength != 6 ||
        (a->IfType != IF_TYPE_ETHERNET_CSMACD && a->IfType != IF_TYPE_IEEE80211))
      continue;
    Mac mac{};
    std::copy_n(a->PhysicalAddress, mac.size(), mac.begin());
    if (mac == Mac{}) continue;
    std::string text = FormatMac(mac);
    if (std::find(macs.begin(), macs.end(), text) == macs.end()) macs.push_back(std::move(text));
    if (macs.size() == kMaxMacs) break;
  }
  return macs;
}

std::string Win32Environment::ExeDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return Narrow(path.substr(0, path.find_last_of(L"\\/")));
}

bool Win32Environment::CreateFolder(const std::string& path) {
  return files_.CreateFolder(path) == io::kOk;
}

std::optional<std::string> Win32MachineIdentity::MachineGuid() {
  // The 64-bit view: the value lives there whatever the program's own bitness.
  wchar_t buffer[128];
  DWORD size = sizeof buffer;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                   RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, buffer,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return Narrow(buffer);
}

std::uint32_t Win32MachineIdentity::DrawRandom() {
  return std::random_device{}();
}

}  // namespace sentavo::client
