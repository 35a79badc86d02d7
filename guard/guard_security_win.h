// The guard's Windows side of security: the access lists of its folder and of the lock window's
// process as data, the master password's file that only SYSTEM and the administrators may open,
// and the machine's account rights (LSA).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "client/master_password.h"
#include "guard/access_rules.h"
#include "guard/account_rights.h"

namespace sentavo::guard {

// The access list of a file, a folder or an open object; none when it cannot be read.
std::optional<Dacl> FileDacl(const std::wstring& path);
std::optional<Dacl> ObjectDacl(HANDLE object);

// Why the guard must not run from `dir`: it or lockgina.dll in it may be changed by a standard
// account (the guard would load a guest's library as SYSTEM). None when both are safe.
std::optional<std::string> UnsafeGuardFolder(const std::wstring& dir);

// The user SID of a token, as text.
std::optional<std::string> TokenUserSid(HANDLE token);

// A security descriptor made from an access list's text, freed when it goes.
class SecurityDescriptor {
 public:
  explicit SecurityDescriptor(const std::string& sddl);
  ~SecurityDescriptor();
  SecurityDescriptor(const SecurityDescriptor&) = delete;
  SecurityDescriptor& operator=(const SecurityDescriptor&) = delete;
  // Null when the text was not one.
  SECURITY_ATTRIBUTES* attributes() { return sd_ ? &sa_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR sd_ = nullptr;
  SECURITY_ATTRIBUTES sa_{};
};

// The master password's drawn part in a file that only SYSTEM and the administrators may open,
// whoever created it before: each write makes it anew with that list.
class AdminOnlyKeyStore final : public client::MasterKeyStore {
 public:
  explicit AdminOnlyKeyStore(std::wstring path) : path_(std::move(path)) {}
  ReadResult Read() override;
  bool Write(const std::string& key) override;
  // Whether a standard account may read the file as it stands (it was written before the guard
  // was installed, by a standalone client running as the guest).
  bool ReadableByStandardUsers() const;

 private:
  std::wstring path_;
};

// The machine's account rights through LSA.
class LsaAccountRights final : public AccountRights {
 public:
  std::optional<std::vector<std::string>> Held(std::string_view sid) override;
  bool Remove(std::string_view sid, const std::vector<std::string>& rights) override;
  bool Add(std::string_view sid, const std::vector<std::string>& rights) override;
};

// What the install took from Users, kept under HKLM\Software\Sentavo for the uninstall.
std::vector<std::string> RecordedClockRights();
bool RecordClockRights(const std::vector<std::string>& rights);

}  // namespace sentavo::guard
