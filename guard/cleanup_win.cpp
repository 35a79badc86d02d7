#include "guard/cleanup_win.h"

#include <tlhelp32.h>
#include <wtsapi32.h>

#include <set>
#include <vector>

#include "platform/file_access.h"
#include "platform/wide_win.h"

namespace sentavo::guard {
namespace {

// A guest's programs may start each other again as they are ended: a few rounds end those too.
constexpr int kEndRounds = 4;
constexpr DWORD kEndWaitMs = 2000;
constexpr std::size_t kMaxBaselineBytes = 16 * 1024 * 1024;

std::uint64_t FromFileTime(const FILETIME& t) {
  return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Where an open file or folder really is, links resolved; empty when the system does not say.
std::wstring FinalPathOf(HANDLE h) {
  std::wstring out(32768, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()),
                                            FILE_NAME_NORMALIZED);
  out.resize(n < out.size() ? n : 0);
  return out;
}

// The real path of a folder, links resolved; empty when it cannot be opened.
std::wstring FinalPath(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::wstring out = FinalPathOf(h);
  CloseHandle(h);
  return out;
}

RemoveOutcome Failure(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? RemoveOutcome::InUse
                                                                           : RemoveOutcome::Failed;
}

bool Within(const std::wstring& inner, const std::wstring& outer) {
  if (inner.empty() || outer.empty() || inner.size() < outer.size()) return false;
  if (CompareStringOrdinal(inner.c_str(), static_cast<int>(outer.size()), outer.c_str(),
                           static_cast<int>(outer.size()), TRUE) != CSTR_EQUAL)
    return false;
  return inner.size() == outer.size() || inner[outer.size()] == L'\\';
}

EntryKind KindOfAttributes(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::Link;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
}

class WinProfileFiles final : public ProfileFiles {
 public:
  // `realRoot`: where `root` really is, found from a folder the guest cannot replace.
  WinProfileFiles(const std::wstring& root, std::wstring realRoot)
      : root_(LongPath(root)), realRoot_(std::move(realRoot)) {}

  std::optional<EntryKind> KindOf(const std::string& path) override {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileExW(Full(path).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(h);
    const EntryKind kind = KindOfAttributes(data.dwFileAttributes);
    // A folder on the way there may be a link of the guest's own making.
    if (kind == EntryKind::Folder && !Within(FinalPath(Full(path)), realRoot_)) {
      outside_.insert(path);
      return std::nullopt;
    }
    return kind;
  }

  bool OutsideProfile(const std::string& path) override { return outside_.contains(path); }

  std::optional<std::vector<ProfileEntry>> List(const std::string& folder) override {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileExW((Full(folder) + L"\\*").c_str(), FindExInfoBasic, &data,
                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<ProfileEntry>{};
      return std::nullopt;
    }
    std::vector<ProfileEntry> out;
    do {
      const std::wstring_view name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const EntryKind kind = KindOfAttributes(data.dwFileAttributes);
      out.push_back(
          {Narrow(name), kind,
           kind == EntryKind::File
               ? (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow
               : 0});
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return out;
  }

  // The object is opened first (a link as itself), then removed through that handle only if it
  // really lies in the profile: a program of the guest's that swaps a folder for a link to the
  // system's files after the listing gets the guard, which runs as SYSTEM, to remove nothing there.
  RemoveOutcome Remove(const std::string& path, EntryKind kind) override {
    HANDLE h =
        CreateFileW(Full(path).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError());
    if (!Within(FinalPathOf(h), realRoot_)) {
      CloseHandle(h);
      return RemoveOutcome::Failed;
    }
    FILE_BASIC_INFO basic{};
    if (kind == EntryKind::File &&
        GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
      basic.FileAttributes =
          (basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL;
      SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO dispose{TRUE};
    const BOOL ok = SetFileInformationByHandle(h, FileDispositionInfo, &dispose, sizeof dispose);
    const DWORD error = GetLastError();
    CloseHandle(h);
    return ok ? RemoveOutcome::Removed : Failure(error);
  }

 private:
  static std::wstring LongPath(const std::wstring& path) {
    return path.starts_with(L"\\\\?\\") ? path : L"\\\\?\\" + path;
  }
  std::wstring Full(const std::string& path) const {
    return path.empty() ? root_ : root_ + L"\\" + Widen(path);
  }

  std::wstring root_, realRoot_;
  std::set<std::string> outside_;
};

std::wstring WindowsFolder() {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemWindowsDirectoryW(folder, MAX_PATH);
  return n && n < MAX_PATH ? std::wstring(folder, n) : L"C:\\Windows";
}

std::vector<SessionProcess> SessionProcesses(DWORD session) {
  std::vector<SessionProcess> out;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return out;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    DWORD in = 0;
    if (entry.th32ProcessID == self || entry.th32ProcessID == 0 ||
        !ProcessIdToSessionId(entry.th32ProcessID, &in) || in != session)
      continue;
    SessionProcess p;
    p.pid = entry.th32ProcessID;
    if (HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, p.pid)) {
      std::wstring image(32768, L'\0');
      DWORD size = static_cast<DWORD>(image.size());
      if (QueryFullProcessImageNameW(h, 0, image.data(), &size)) {
        image.resize(size);
        p.image = Narrow(image);
      }
      FILETIME created, exited, kernel, user;
      if (GetProcessTimes(h, &created, &exited, &kernel, &user))
        p.startedAt = FromFileTime(created);
      CloseHandle(h);
    } else {
      // Not even to be asked: ended if it can be, as a process of unknown start.
      p.startedAt = ~std::uint64_t{0};
    }
    out.push_back(std::move(p));
  }
  CloseHandle(snapshot);
  return out;
}

bool End(const SessionProcess& p) {
  HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, p.pid);
  if (!h) return false;
  const bool ended = TerminateProcess(h, 1) || WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
  // Its files are closed only once it is gone.
  if (ended) WaitForSingleObject(h, kEndWaitMs);
  CloseHandle(h);
  return ended;
}

void Add(FileCleanup& into, FileCleanup&& more) {
  into.files += more.files;
  into.folders += more.folders;
  into.links += more.links;
  into.bytes += more.bytes;
  for (Skipped& s : more.skipped) into.skipped.push_back(std::move(s));
}

// The guest's own recycle bin on each fixed drive.
FileCleanup EmptyRecycleBins(const std::string& sid) {
  FileCleanup result;
  if (sid.empty()) return result;
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(drives & (1u << i))) continue;
    const std::wstring root = std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L":\\";
    if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED) continue;
    // The guest owns their bin's folder and could make it a link: its real place is taken from
    // the drive's bin, which they cannot replace, and a link there is not followed.
    const std::wstring bins = root + L"$Recycle.Bin";
    const std::wstring realBins = FinalPath(bins);
    if (realBins.empty()) continue;
    WinProfileFiles bin(bins + L"\\" + Widen(sid), realBins + L"\\" + Widen(sid));
    if (bin.KindOf("") == EntryKind::Folder) Add(result, EmptyFolder(bin, ""));
  }
  return result;
}

std::optional<Baseline> ReadBaseline(const std::wstring& file) {
  LocalFiles files;
  const ReadResult read = files.Read(Narrow(file), kMaxBaselineBytes);
  if (read.error != io::kOk) return std::nullopt;
  return Baseline::Parse(
      std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
}

// The untouchable folders that lie in the profile, as paths relative to it.
std::vector<std::string> UntouchableIn(const CleanupTarget& target) {
  const std::wstring profile = FinalPath(target.profile);
  std::vector<std::string> out;
  for (const std::wstring& folder : target.untouchable) {
    std::wstring real = FinalPath(folder);
    while (!real.empty() && real.back() == L'\\') real.pop_back();
    if (real.size() > profile.size() && Within(real, profile)) {
      out.push_back(Narrow(real.substr(profile.size() + 1)));
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<ProfileFiles> OpenProfileFiles(const std::wstring& root) {
  return std::make_unique<WinProfileFiles>(root, FinalPath(root));
}

std::uint64_t LogonTimeOf(DWORD session) {
  WTSINFOW* info = nullptr;
  DWORD size = 0;
  std::uint64_t at = 0;
  if (WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, session, WTSSessionInfo,
                                  reinterpret_cast<LPWSTR*>(&info), &size) &&
      info && size >= sizeof(WTSINFOW)) {
    at = static_cast<std::uint64_t>(info->LogonTime.QuadPart);
  }
  if (info) WTSFreeMemory(info);
  return at;
}

std::uint64_t OwnStartTime() {
  FILETIME created, exited, kernel, user;
  return GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)
             ? FromFileTime(created)
             : 0;
}

bool TakeBaseline(const CleanupTarget& target) {
  const auto files = OpenProfileFiles(target.profile);
  const std::string text = Baseline::Take(*files).Text();
  LocalFiles local;
  return local.Replace(
             Narrow(target.baselineFile),
             std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) == io::kOk;
}

std::string CleanUpAfterGuest(const CleanupTarget& target) {
  const ProcessRules rules{Narrow(WindowsFolder()), target.logonAt, target.lockWindow};
  std::vector<SessionProcess> ended, notEnded;
  std::set<DWORD> tried;
  for (int round = 0; target.endPrograms && round < kEndRounds; ++round) {
    const std::vector<SessionProcess> due = ProcessesToEnd(SessionProcesses(target.session), rules);
    bool any = false;
    for (const SessionProcess& p : due) {
      if (tried.contains(p.pid)) continue;
      tried.insert(p.pid);
      any = true;
      (End(p) ? ended : notEnded).push_back(p);
    }
    if (!any) break;
  }

  FileCleanup files;
  const std::optional<Baseline> baseline = ReadBaseline(target.baselineFile);
  if (!baseline) {
    // The first clean-up after the installation: what stands there now is the operator's.
    if (!TakeBaseline(target)) {
      files.skipped.push_back({Narrow(target.baselineFile), "the baseline cannot be written"});
    }
  } else {
    const auto profile = OpenProfileFiles(target.profile);
    files = CleanProfile(*profile, *baseline, UntouchableIn(target));
  }
  Add(files, EmptyRecycleBins(target.sid));
  std::string line =
      target.endPrograms ? CleanupLogLine(ended, notEnded, files) : FilesCleanupLogLine(files);
  if (!baseline) line += "; the baseline was taken, nothing removed";
  return line;
}

}  // namespace sentavo::guard
