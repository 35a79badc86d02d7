// Who may do what to the guard's files and to the lock window's process, decided on the entries of
// their access lists as data. The guard refuses to run from a folder that a standard user may
// write (it runs as SYSTEM and loads lockgina.dll from there), and it starts the lock window with
// an access list that leaves the guest, who owns that process, no way to stop, suspend or patch it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sentavo::guard {

struct Ace {
  bool allow = true;  // false: a deny entry
  std::string sid;    // "S-1-5-32-545"
  std::uint32_t mask = 0;
  bool inheritOnly = false;  // for what is created inside, not for the object itself
};

struct Dacl {
  bool present = true;  // a missing list lets everyone do everything
  std::vector<Ace> aces;
};

inline constexpr std::string_view kSystemSid = "S-1-5-18";
inline constexpr std::string_view kAdministratorsSid = "S-1-5-32-544";
inline constexpr std::string_view kUsersSid = "S-1-5-32-545";
inline constexpr std::string_view kOwnerRightsSid = "S-1-3-4";
// What any standard account's token holds besides its own SID: Everyone, Local, Interactive,
// Authenticated Users, Users, Guests.
inline constexpr std::string_view kEveryStandardUser[] = {
    "S-1-1-0", "S-1-2-0", "S-1-5-4", "S-1-5-11", "S-1-5-32-545", "S-1-5-32-546"};

inline constexpr std::uint32_t kReadControl = 0x00020000;
inline constexpr std::uint32_t kWriteDac = 0x00040000;
inline constexpr std::uint32_t kGenericAll = 0x10000000;
inline constexpr std::uint32_t kGenericWrite = 0x40000000;
// A file or folder's rights that change what it holds or who may change it.
inline constexpr std::uint32_t kFileWriteRights =
    0x2 /*write data, add file*/ | 0x4 /*append, add folder*/ | 0x10 /*write EA*/ |
    0x40 /*delete child*/ | 0x10000 /*delete*/ | kWriteDac | 0x80000 /*write owner*/ |
    kGenericWrite | kGenericAll;
// What the guest must not have on the lock window's process: suspend and resume, terminate, write
// or map its memory, start a thread in it, change its access list.
inline constexpr std::uint32_t kDeniedOnLockWindow =
    0x0800 /*suspend/resume*/ | 0x0001 /*terminate*/ | 0x0020 /*VM write*/ |
    0x0008 /*VM operation*/ | 0x0002 /*create thread*/ | kWriteDac | kGenericAll | kGenericWrite;
// The same for its first thread: terminate, suspend and resume, set its context or its token.
inline constexpr std::uint32_t kDeniedOnLockWindowThread =
    0x0001 | 0x0002 | 0x0010 | 0x0020 | 0x0040 | 0x0080 | kWriteDac | kGenericAll | kGenericWrite;

// The rights `dacl` grants a token holding `sids`, entries taken in order as the system does; the
// owner of the object also has read-control and write-DAC unless an OWNER RIGHTS entry says
// otherwise.
std::uint32_t GrantedTo(const Dacl& dacl, std::span<const std::string> sids, bool owner);

// The first SID of a standard account that may change the file or folder, if any.
std::optional<std::string> WritableByStandardUsers(const Dacl& dacl);

// The lock window's process and first thread: everything to SYSTEM and the administrators; to the
// session's user and to the owner only what a process list needs (query, wait, read the list).
Dacl LockWindowProcessDacl(std::string_view userSid);
Dacl LockWindowThreadDacl(std::string_view userSid);
// As a protected security descriptor's text ("D:P(A;;0x1fffff;;;S-1-5-18)…").
std::string Sddl(const Dacl& dacl);

}  // namespace sentavo::guard
