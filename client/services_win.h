// The client's outside world on Windows: the program's folder and the machine's identity, behind
// the model's small interfaces.
#pragma once

#include "client/ports.h"
#include "platform/file_access.h"

namespace sentavo::client {

class Win32Environment final : public ClientEnvironment {
 public:
  // Folders are made through `files`: on the shared folder, the gate's worker makes them.
  explicit Win32Environment(FileAccess& files) : files_(files) {}
  std::string ExeDirectory() override;
  bool CreateFolder(const std::string& path) override;

 private:
  FileAccess& files_;
};

// This PC as its status and command files name it: its NetBIOS name (COMPUTERNAME).
StationInfo ThisStation(bool guarded);
// The wired and wireless adapters' hardware addresses, at most kMaxMacs, each once.
std::vector<std::string> NetworkAdapterMacs();

class Win32MachineIdentity final : public MachineIdentity {
 public:
  std::optional<std::string> MachineGuid() override;
  std::uint32_t DrawRandom() override;
};

}  // namespace sentavo::client
