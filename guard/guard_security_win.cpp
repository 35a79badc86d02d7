/*
 * Reads Windows access lists into the Dacl form, builds security descriptors from SDDL text, keeps
 * the master key in a file recreated with an admin-only list, and edits account rights through
 * LSA. FromAcl does the conversion for both FileDacl and ObjectDacl. FileDacl in turn feeds
 * UnsafeGuardFolder and ReadableByStandardUsers, whose verdicts come from WritableByStandardUsers
 * and GrantedTo. Each LsaAccountRights call opens its own policy handle, builds an LsaCall for the
 * SID and rights, and closes the handle before the status is read. RecordClockRights and
 * RecordedClockRights keep the rights list as a REG_MULTI_SZ value under HKLM for the uninstall.
 */
#include "guard/guard_security_win.h"

// clang-format off
#include <aclapi.h>
#include <ntsecapi.h>
#include <sddl.h>
// clang-format on

#include <vector>

#include "platform/registry_key_win.h"
#include "platform/wide_win.h"

namespace sentavo::guard {
namespace {

constexpr wchar_t kStateKey[] = L"Software\\Sentavo";
constexpr wchar_t kClockRightsValue[] = L"GuestClockRightsTaken";
// SDDL for a protected DACL (P, so nothing is inherited from the parent folder) granting full file
// access (FA) to LocalSystem (SY) and the built-in Administrators (BA) only.
constexpr char kAdminOnly[] = "D:P(A;;FA;;;SY)(A;;FA;;;BA)";

std::string SidText(PSID sid) {
  LPWSTR text = nullptr;
  // An empty string means the SID could not be converted; TokenUserSid relies on this to report
  // failure.
  if (!ConvertSidToStringSidW(sid, &text)) return {};
  std::string out = Narrow(text);
  // ConvertSidToStringSidW allocates the text with LocalAlloc, so it is freed only after Narrow
  // has copied it.
  LocalFree(text);
  return out;
}

Dacl FromAcl(PACL acl) {
  Dacl dacl;
  // A null DACL, which Windows treats as granting everyone full access, is marked as not present
  // rather than as an empty list.
  if (!acl) {
    dacl.present = false;
    return dacl;
  }
  for (DWORD i = 0; i < acl->AceCount; ++i) {
    void* entry = nullptr;
    // An entry GetAce cannot return is skipped, so the result may hold fewer entries than
    // AceCount.
    if (!GetAce(acl, i, &entry)) continue;
    const auto* header = static_cast<ACE_HEADER*>(entry);
    // Only plain allow and deny entries are kept; object, callback and audit entries are dropped.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_DENIED_ACE_TYPE)
      continue;
    // Both kinds share the layout: header, mask, then the SID.
    const auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    // The inherit-only flag is kept because such an entry passes to children and does not apply to
    // the object itself.
    dacl.aces.push_back({header->AceType == ACCESS_ALLOWED_ACE_TYPE,
                         SidText(const_cast<DWORD*>(&ace->SidStart)), ace->Mask,
                         (header->AceFlags & INHERIT_ONLY_ACE) != 0});
  }
  return dacl;
}

LSA_HANDLE OpenPolicy() {
  LSA_OBJECT_ATTRIBUTES attributes{};
  LSA_HANDLE policy = nullptr;
  // A null system name means the local machine. Any nonzero NTSTATUS yields a null handle, which
  // each caller treats as failure.
  if (LsaOpenPolicy(nullptr, &attributes, POLICY_LOOKUP_NAMES | POLICY_CREATE_ACCOUNT, &policy) !=
      0)
    return nullptr;
  return policy;
}

// The SID and the rights as LSA takes them; the wide texts must outlive the call.
struct LsaCall {
  PSID sid = nullptr;
  std::vector<std::wstring> names;
  std::vector<LSA_UNICODE_STRING> strings;
  LsaCall(std::string_view sidText, const std::vector<std::string>& rights) {
    ConvertStringSidToSidW(Widen(sidText).c_str(), &sid);
    for (const std::string& r : rights) names.push_back(Widen(r));
    for (std::wstring& n : names) {
      const auto bytes = static_cast<USHORT>(n.size() * sizeof(wchar_t));
      // Length counts bytes without the terminator. MaximumLength adds the terminator that
      // std::wstring keeps after its data; for example, a 21-character right gives 42 and 44.
      strings.push_back({bytes, static_cast<USHORT>(bytes + sizeof(wchar_t)), n.data()});
    }
  }
  ~LsaCall() {
    if (sid) LocalFree(sid);
  }
  LsaCall(const LsaCall&) = delete;
  LsaCall& operator=(const LsaCall&) = delete;
};

}  // namespace

std::optional<Dacl> FileDacl(const std::wstring& path) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  PACL acl = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &acl, nullptr, &sd) != ERROR_SUCCESS)
    return std::nullopt;
  // The ACL points into `sd`, so it is converted before the descriptor is freed.
  Dacl dacl = FromAcl(acl);
  LocalFree(sd);
  return dacl;
}

std::optional<Dacl> ObjectDacl(HANDLE object) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  PACL acl = nullptr;
  if (GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl,
                      nullptr, &sd) != ERROR_SUCCESS)
    return std::nullopt;
  Dacl dacl = FromAcl(acl);
  LocalFree(sd);
  return dacl;
}

std::optional<std::string> UnsafeGuardFolder(const std::wstring& dir) {
  // The folder is checked first, then lockgina.dll. The first problem found is returned, and an
  // unreadable list counts as unsafe.
  for (const std::wstring& path : {dir, dir + L"\\lockgina.dll"}) {
    const std::optional<Dacl> dacl = FileDacl(path);
    if (!dacl) return "the permissions of " + Narrow(path) + " cannot be read";
    if (const auto writer = WritableByStandardUsers(*dacl)) {
      return Narrow(path) + " may be changed by " + *writer +
             ", not only by SYSTEM and the Administrators";
    }
  }
  return std::nullopt;
}

std::optional<std::string> TokenUserSid(HANDLE token) {
  DWORD size = 0;
  // This first call only fills `size`. A size of 0 afterwards means the token could not be
  // queried.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> info(size);
  if (!size || !GetTokenInformation(token, TokenUser, info.data(), size, &size))
    return std::nullopt;
  std::string sid = SidText(reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid);
  if (sid.empty()) return std::nullopt;
  return sid;
}

SecurityDescriptor::SecurityDescriptor(const std::string& sddl) {
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(Widen(sddl).c_str(), SDDL_REVISION_1,
                                                           &sd_, nullptr)) {
    // The handle is not inheritable. If the text does not parse, `sd_` stays null and attributes()
    // returns null.
    sa_ = SECURITY_ATTRIBUTES{sizeof sa_, sd_, FALSE};
  }
}

SecurityDescriptor::~SecurityDescriptor() {
  if (sd_) LocalFree(sd_);
}

ReadResult AdminOnlyKeyStore::Read() {
  HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A missing folder (ERROR_PATH_NOT_FOUND) is reported as io::kFileNotFound; any other error
    // keeps its Windows code.
    return {error == ERROR_PATH_NOT_FOUND ? io::kFileNotFound : static_cast<int>(error), {}};
  }
  ReadResult result;
  // At most 64 bytes are read in one call. The buffer is then cut to what was actually read, even
  // after an error.
  result.bytes.resize(64);
  DWORD got = 0;
  if (!ReadFile(file, result.bytes.data(), static_cast<DWORD>(result.bytes.size()), &got,
                nullptr)) {
    result.error = static_cast<int>(GetLastError());
  }
  result.bytes.resize(got);
  CloseHandle(file);
  return result;
}

// Written beside the old file under the list it must have, then moved over it: no moment in which
// the key stands in a file that others may read.
bool AdminOnlyKeyStore::Write(const std::string& key) {
  SecurityDescriptor sd(kAdminOnly);
  if (!sd.attributes()) return false;
  const std::wstring fresh = path_ + L".new";
  // CREATE_ALWAYS truncates a leftover `.new` from an earlier failed write. A share mode of 0
  // keeps others out while the key is written.
  HANDLE file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, sd.attributes(), CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, key.data(), static_cast<DWORD>(key.size()), &written, nullptr) &&
                  written == key.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (ok &&
      MoveFileExW(fresh.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  // Whatever failed, the temporary file is removed and the old key is left as it was.
  DeleteFileW(fresh.c_str());
  return false;
}

bool AdminOnlyKeyStore::ReadableByStandardUsers() const {
  const std::optional<Dacl> dacl = FileDacl(path_);
  // An unreadable list is reported as not readable by standard users.
  if (!dacl) return false;
  for (const std::string_view sid : kEveryStandardUser) {
    // Each standard-user SID is tested alone, so any single one holding read data, generic read or
    // kGenericAll is enough.
    const std::string one[] = {std::string(sid)};
    if (GrantedTo(*dacl, one, false) &
        (0x1 /*read data*/ | 0x80000000 /*generic read*/ | kGenericAll))
      return true;
  }
  return false;
}

std::optional<std::vector<std::string>> LsaAccountRights::Held(std::string_view sid) {
  LSA_HANDLE policy = OpenPolicy();
  if (!policy) return std::nullopt;
  LsaCall call(sid, {});
  PLSA_UNICODE_STRING rights = nullptr;
  ULONG count = 0;
  const NTSTATUS status = LsaEnumerateAccountRights(policy, call.sid, &rights, &count);
  LsaClose(policy);
  std::vector<std::string> held;
  // An account with no rights of its own is not found: it holds none.
  if (LsaNtStatusToWinError(status) == ERROR_FILE_NOT_FOUND) return held;
  if (status != 0) return std::nullopt;
  for (ULONG i = 0; i < count; ++i) {
    // LSA lengths are in bytes and the buffers need not be terminated, hence the explicit
    // character count.
    held.push_back(Narrow(std::wstring(rights[i].Buffer, rights[i].Length / sizeof(wchar_t))));
  }
  LsaFreeMemory(rights);
  return held;
}

bool LsaAccountRights::Remove(std::string_view sid, const std::vector<std::string>& rights) {
  LSA_HANDLE policy = OpenPolicy();
  if (!policy) return false;
  LsaCall call(sid, rights);
  // FALSE removes only the listed rights, not every right the account has.
  const NTSTATUS status = LsaRemoveAccountRights(policy, call.sid, FALSE, call.strings.data(),
                                                 static_cast<ULONG>(call.strings.size()));
  LsaClose(policy);
  // Rights the account did not hold are no failure: they are gone either way.
  return status == 0 || LsaNtStatusToWinError(status) == ERROR_FILE_NOT_FOUND;
}

bool LsaAccountRights::Add(std::string_view sid, const std::vector<std::string>& rights) {
  LSA_HANDLE policy = OpenPolicy();
  if (!policy) return false;
  LsaCall call(sid, rights);
  const NTSTATUS status = LsaAddAccountRights(policy, call.sid, call.strings.data(),
                                              static_cast<ULONG>(call.strings.size()));
  LsaClose(policy);
  return status == 0;
}

std::vector<std::string> RecordedClockRights() {
  RegKey key;
  std::vector<std::string> rights;
  if (key.Open(HKEY_LOCAL_MACHINE, kStateKey, KEY_READ) != ERROR_SUCCESS) return rights;
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key.get(), kClockRightsValue, nullptr, &type, nullptr, &size) !=
          ERROR_SUCCESS ||
      type != REG_MULTI_SZ || size > 4096)
    return rights;
  // The buffer is zero-filled with two extra characters, so the walk below always meets an empty
  // string even if the stored value lacks its terminators; 10 bytes give 7 characters.
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
  if (RegQueryValueExW(key.get(), kClockRightsValue, nullptr, nullptr,
                       reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
    return rights;
  // The walk stops at the first empty string, which ends a REG_MULTI_SZ.
  for (const wchar_t* p = buffer.data(); *p; p += wcslen(p) + 1) rights.push_back(Narrow(p));
  return rights;
}

bool RecordClockRights(const std::vector<std::string>& rights) {
  RegKey key;
  if (rights.empty()) {
    // With no key there is nothing recorded, so an empty list counts as already stored.
    if (key.Open(HKEY_LOCAL_MACHINE, kStateKey, KEY_SET_VALUE) != ERROR_SUCCESS) return true;
    const LONG r = RegDeleteValueW(key.get(), kClockRightsValue);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
  }
  if (key.Create(HKEY_LOCAL_MACHINE, kStateKey, KEY_SET_VALUE) != ERROR_SUCCESS) return false;
  std::wstring list;
  // Each right is followed by a NUL and the list by one more; {"A","B"} becomes "A\0B\0\0", 5
  // characters or 10 bytes.
  for (const std::string& r : rights) list += Widen(r) + L'\0';
  list += L'\0';
  return RegSetValueExW(key.get(), kClockRightsValue, 0, REG_MULTI_SZ,
                        reinterpret_cast<const BYTE*>(list.data()),
                        static_cast<DWORD>(list.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace sentavo::guard
