// The master administrator's password: eleven letters and digits drawn for this installation,
// followed by the installation identifier as the UID label shows it. Nothing shipped holds any
// part of it: the eleven characters are drawn from the system's cryptographic source at the first
// start (or by the guard's installation) and kept where the guest cannot read them — with the
// guard, in a file that only SYSTEM and the administrators may open; standalone, beside
// Sentavo.cfg, where the guest can (a standalone PC is not safe against a guest).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_access.h"

namespace sentavo::client {

inline constexpr std::string_view kMasterKeyFileName = "Sentavo.key";
inline constexpr std::size_t kMasterKeyLength = 11;

// Where this installation keeps the drawn part.
class MasterKeyStore {
 public:
  virtual ~MasterKeyStore() = default;
  // The file's bytes, io::kFileNotFound when there is none yet, another error when it is there
  // but cannot be read now.
  virtual ReadResult Read() = 0;
  virtual bool Write(const std::string& key) = 0;
};

// The key as a file that the program's own account may read and write.
class FileMasterKeyStore final : public MasterKeyStore {
 public:
  FileMasterKeyStore(FileAccess& files, std::string path) : files_(files), path_(std::move(path)) {}
  ReadResult Read() override;
  bool Write(const std::string& key) override;

 private:
  FileAccess& files_;
  std::string path_;
};

// The installation's key: the one kept, or one drawn now and kept when there is none (or what is
// kept is not one). Empty when it cannot be read or kept now: no one could be told a key that is
// only in this process's memory, so then no master password works.
std::optional<std::string> LoadOrDrawMasterKey(MasterKeyStore& store);

// The key kept, without drawing one.
std::optional<std::string> ReadMasterKey(MasterKeyStore& store);

std::string MasterPassword(std::string_view key, std::string_view uidText);

}  // namespace sentavo::client
