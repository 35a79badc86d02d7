// The clean-up between guests on Windows: the guest's session and profile as the guard finds them,
// its programs ended, its files removed (decided in cleanup.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guard/cleanup.h"

namespace sentavo::guard {

struct CleanupTarget {
  DWORD session = 0;
  std::wstring profile;  // the guest's profile folder
  std::string sid;       // the guest's account, for its recycle bin
  std::uint64_t logonAt = 0;
  DWORD lockWindow = 0;
  std::wstring baselineFile;  // what the operator keeps in this profile
  // Never touched, wherever they are: the program's folder and the shared folder.
  std::vector<std::wstring> untouchable;
  bool endPrograms = true;  // false: the files alone
};

// The guest's profile (or any folder) as ProfileFiles: nothing followed through a link, nothing
// reached whose real path lies outside `root`.
std::unique_ptr<ProfileFiles> OpenProfileFiles(const std::wstring& root);

// When the session's user logged on; 0 where the system does not say.
std::uint64_t LogonTimeOf(DWORD session);
// When this process started: the logon's stand-in.
std::uint64_t OwnStartTime();

// Ends the guest's programs, then removes what they left (a profile without a baseline yet has it
// taken instead: nothing of the operator's is lost on the first clean-up after the installation).
// The guard's log line.
std::string CleanUpAfterGuest(const CleanupTarget& target);

// What stands in the guest's folders now, kept by every clean-up from now on. False when it could
// not be written.
bool TakeBaseline(const CleanupTarget& target);

}  // namespace sentavo::guard
