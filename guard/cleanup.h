// What the guard clears between two guests: the programs the last guest started and what they left
// in the guest profile, so that the next guest meets neither a key logger nor a signed-in browser.
//
// Decided here on plain data; the Windows part only lists, opens and removes. The clean-up runs
// after the session's programs are ended, so no program of the guest is left to swap a folder for
// a link while the files are walked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sentavo::guard {

// ---- the guest's programs

struct SessionProcess {
  std::uint32_t pid = 0;
  std::string image;            // the full path of its program; empty when it cannot be read
  std::uint64_t startedAt = 0;  // in the same units as the logon's time (FILETIME)
};

struct ProcessRules {
  std::string windowsFolder;  // "C:\Windows"
  std::uint64_t logonAt = 0;  // when the session's user logged on
  std::uint32_t lockWindow = 0;
};

// The system's own processes of a session. Each is kept only when it runs from its folder, which a
// guest may not write: a guest's program named explorer.exe is ended like any other.
enum class SystemFolder : std::uint8_t { Windows, System32 };
struct KeptProcess {
  std::string_view name;
  SystemFolder folder;
};
inline constexpr KeptProcess kKeptProcesses[] = {
    {"explorer.exe", SystemFolder::Windows},  // the shell, with the guest's taskbar
    {"csrss.exe", SystemFolder::System32},         {"winlogon.exe", SystemFolder::System32},
    {"dwm.exe", SystemFolder::System32},           {"fontdrvhost.exe", SystemFolder::System32},
    {"logonui.exe", SystemFolder::System32},       {"sihost.exe", SystemFolder::System32},
    {"taskhostw.exe", SystemFolder::System32},     {"ctfmon.exe", SystemFolder::System32},
    {"runtimebroker.exe", SystemFolder::System32}, {"userinit.exe", SystemFolder::System32},
    {"conhost.exe", SystemFolder::System32},
};

// The processes to end: started after the logon, neither the lock window nor one of the system's
// own. What started before the logon belongs to the session itself (csrss, winlogon).
std::vector<SessionProcess> ProcessesToEnd(std::span<const SessionProcess> processes,
                                           const ProcessRules& rules);

// ---- the guest's files

enum class EntryKind : std::uint8_t {
  File,
  Folder,
  Link
};  // Link: any reparse point, never followed

struct ProfileEntry {
  std::string name;
  EntryKind kind = EntryKind::File;
  std::uint64_t size = 0;
};

enum class RemoveOutcome : std::uint8_t { Removed, InUse, Failed };

// The guest profile's files, by paths relative to the profile's folder ("Downloads\a.txt"). Nothing
// here follows a link.
class ProfileFiles {
 public:
  virtual ~ProfileFiles() = default;
  // What stands at `path`; nullopt when nothing does. A root that leads out of the profile (its
  // real path is elsewhere) answers nullopt and is reported through OutsideProfile.
  virtual std::optional<EntryKind> KindOf(const std::string& path) = 0;
  virtual bool OutsideProfile(const std::string& path) = 0;
  // The entries of a folder; nullopt when it cannot be listed.
  virtual std::optional<std::vector<ProfileEntry>> List(const std::string& folder) = 0;
  // A file, an empty folder, or a link itself (never what it points at).
  virtual RemoveOutcome Remove(const std::string& path, EntryKind kind) = 0;
};

// Where the guests leave things. The operator's part of the first six (shortcuts on the desktop)
// is kept by the baseline; the browsers' data is removed whole, so that they start fresh and
// signed out. Fixed paths under the profile: the guest may point the shell's folders and %TEMP%
// anywhere through their own registry, and the clean-up must not follow.
struct CleanRoot {
  std::string_view path;
  bool whole;
};
inline constexpr CleanRoot kCleanRoots[] = {
    {"Desktop", false},
    {"Downloads", false},
    {"Documents", false},
    {"Pictures", false},
    {"Music", false},
    {"Videos", false},
    {"AppData\\Local\\Temp", false},
    {"AppData\\Local\\Microsoft\\Edge\\User Data", true},
    {"AppData\\Local\\Google\\Chrome\\User Data", true},
    // The whole folder with profiles.ini: without its Profiles folder alone, Firefox would
    // refuse to start for a profile that profiles.ini still names.
    {"AppData\\Roaming\\Mozilla\\Firefox", true},
    {"AppData\\Local\\Mozilla\\Firefox", true},
};

// What stood in the folders when the operator set the PC up: names, kinds and sizes.
class Baseline {
 public:
  struct Entry {
    std::string path;
    EntryKind kind = EntryKind::File;
    std::uint64_t size = 0;
  };

  static Baseline Take(ProfileFiles& files);
  // One line an entry; a line that does not read is left out (what it named is then removed, as
  // anything the baseline does not hold).
  static Baseline Parse(std::string_view text);
  std::string Text() const;

  // Whether `entry` in `folder` is the operator's: the same name (case aside), kind and size.
  bool Keeps(const std::string& path, const ProfileEntry& entry) const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;  // sorted by their folded paths
};

struct Skipped {
  std::string path;
  std::string reason;
};

struct FileCleanup {
  int files = 0;
  int folders = 0;
  int links = 0;
  std::uint64_t bytes = 0;
  std::vector<Skipped> skipped;  // a file in use is tried again at the next clean-up
};

// `untouchable`: folders in the profile that are never removed nor entered, such as the program's
// folder or the shared folder where a PC keeps them there (with the folders on the way to them).
FileCleanup CleanProfile(ProfileFiles& files, const Baseline& baseline,
                         std::span<const std::string> untouchable = {});
// Everything inside `folder` ("" for the root of `files`), the folder itself kept: the guest's
// recycle bin.
FileCleanup EmptyFolder(ProfileFiles& files, const std::string& folder);

// The guard's log line for one clean-up: after a guest, or of the files alone at a logon.
std::string CleanupLogLine(std::span<const SessionProcess> ended,
                           std::span<const SessionProcess> notEnded, const FileCleanup& files);
std::string FilesCleanupLogLine(const FileCleanup& files);

}  // namespace sentavo::guard
