// The registry through the Win32 API.
#pragma once

#include "platform/registry.h"

namespace sentavo {

// Each method opens its own key for its single operation and closes it before returning;
// OpenOrCreateKey alone hands an open key back.
class Win32Registry final : public Registry {
 public:
  RegistryString ReadString(RegistryRoot root, const std::string& key,
                            const std::string& name) override;
  bool WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                   const std::string& value, bool createKey) override;
  bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) override;
  std::unique_ptr<RegistryKey> OpenOrCreateKey(RegistryRoot root, std::string_view key) override;
};

// The process's one Win32Registry, made on first use.
Registry& ProcessRegistry();

}  // namespace sentavo
