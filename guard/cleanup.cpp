/*
 * Decides, on plain data, which of a session's processes to end and which profile files to remove.
 * ProcessesToEnd filters a process list. Baseline holds the operator's entries, taken from the
 * folders or parsed from text, sorted by folded path. Cleaner walks each clean root, keeps what
 * the baseline holds and removes the rest through ProfileFiles, each folder only after its
 * contents. Anything left behind goes to the skipped list with a reason, and the log-line
 * functions summarise it.
 */
#include "guard/cleanup.h"

#include <algorithm>
#include <charconv>

namespace sentavo::guard {
namespace {

// Windows compares names without regard to case; for our folders' names ASCII is what matters.
std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A name as a listing may give it: one component, nothing that climbs or names a stream.
bool IsPlainName(std::string_view name) {
  // ':' is refused because it would name a stream, and control characters below 0x20 are refused
  // as well, so a name with a carriage return fails.
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
}

// Each backslash-separated component must be a plain name. A leading, trailing or doubled
// backslash yields an empty component and fails: "Desktop\a.lnk" passes, "Desktop\\a" does not.
bool IsPlainPath(std::string_view path) {
  while (true) {
    const auto cut = path.find('\\');
    if (!IsPlainName(path.substr(0, cut))) return false;
    if (cut == std::string_view::npos) return true;
    path.remove_prefix(cut + 1);
  }
}

// An empty folder gives the bare name, so walking EmptyFolder's "" root yields paths with no
// leading backslash.
std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

char KindLetter(EntryKind kind) {
  switch (kind) {
    case EntryKind::File: return 'F';
    case EntryKind::Folder: return 'D';
    case EntryKind::Link: return 'L';
  }
  return 'F';
}

std::string_view FileName(std::string_view image) {
  const auto cut = image.find_last_of("\\/");
  return cut == std::string_view::npos ? image : image.substr(cut + 1);
}

// With windowsFolder "C:\Windows", the image "C:\Windows\explorer.exe" folds to the folder
// "c:\windows\" with its trailing backslash kept, which matches. The same name under
// "c:\windows\system32\" or any other folder does not.
bool IsKeptSystemProcess(const std::string& image, const std::string& windowsFolder) {
  const std::string folded = Folded(image);
  const std::string_view name = FileName(folded);
  const std::string_view folder(folded.data(), folded.size() - name.size());
  const std::string windows = Folded(windowsFolder) + "\\";
  const std::string system32 = windows + "system32\\";
  return std::any_of(std::begin(kKeptProcesses), std::end(kKeptProcesses),
                     [&](const KeptProcess& kept) {
                       return kept.name == name &&
                              folder == (kept.folder == SystemFolder::Windows ? windows : system32);
                     });
}

// A folder being walked: its entries, the next to look at, and whether the baseline still applies
// (a folder that is not the operator's goes whole, itself included).
struct Frame {
  std::string path;
  std::vector<ProfileEntry> entries;
  std::size_t next = 0;
  bool keep = true;
  bool childLeft = false;  // something inside stayed, so the folder cannot go
};

// Untouchable: the path equals an untouchable folder. OnTheWay: it is an ancestor of one. Open:
// neither.
enum class Reach : std::uint8_t { Open, Untouchable, OnTheWay };

class Cleaner {
 public:
  Cleaner(ProfileFiles& files, const Baseline& baseline, std::span<const std::string> untouchable)
      : files_(files), baseline_(baseline) {
    for (const std::string& u : untouchable) untouchable_.push_back(Folded(u));
  }

  // A whole root has its own folder removed too, unless the root leads to an untouchable folder. A
  // root that is not whole keeps its folder.
  void Root(const CleanRoot& root) {
    const std::string path(root.path);
    const Reach reach = ReachOf(path);
    if (reach == Reach::Untouchable) return;
    const auto kind = files_.KindOf(path);
    // Only a root that leads outside is reported. A root that simply does not exist is passed over
    // silently.
    if (!kind) {
      if (files_.OutsideProfile(path)) Skip(path, "outside the profile");
      return;
    }
    if (*kind == EntryKind::Link) return Skip(path, "a link, not followed");
    if (*kind != EntryKind::Folder) return Skip(path, "not a folder");
    Walk(path, !root.whole || reach == Reach::OnTheWay);
  }

  FileCleanup Result() && { return std::move(result_); }

 private:
  // Depth first without recursion: a guest may nest folders thousands deep.
  void Walk(const std::string& root, bool keepRoot) {
    std::vector<Frame> stack;
    if (!Open(stack, root, keepRoot)) return;
    while (!stack.empty()) {
      Frame& top = stack.back();
      // A finished folder is removed only if it was not kept and nothing inside it stayed. The
      // short-circuit means Remove is never tried on a kept folder. Whatever stays marks the
      // parent, so the parent is not tried either.
      if (top.next == top.entries.size()) {
        Frame done = std::move(top);
        stack.pop_back();
        const bool left = done.keep || done.childLeft || !Remove(done.path, EntryKind::Folder, 0);
        if (left && !stack.empty()) stack.back().childLeft = true;
        continue;
      }
      // Copied rather than referenced: Open may push a frame and reallocate the stack, leaving top
      // dangling. For the same reason childLeft is set before Open, and the folder branch below
      // goes through stack.back().
      const ProfileEntry entry = top.entries[top.next++];
      if (!IsPlainName(entry.name)) {
        top.childLeft = true;
        Skip(Join(top.path, entry.name), "an odd name");
        continue;
      }
      const std::string path = Join(top.path, entry.name);
      const Reach reach = ReachOf(path);
      if (reach != Reach::Open) {
        top.childLeft = true;
        // A folder on the way is walked as the operator's: only what leads on is kept.
        if (reach == Reach::OnTheWay && entry.kind == EntryKind::Folder) Open(stack, path, true);
        continue;
      }
      // Keeping needs both the parent's keep and a baseline match. Inside a whole root, or under a
      // folder that is not the operator's, everything goes.
      const bool keep = top.keep && baseline_.Keeps(path, entry);
      if (entry.kind == EntryKind::Folder) {
        // A folder that cannot be listed stays, and so does its parent.
        if (!Open(stack, path, keep)) stack.back().childLeft = true;
      } else if (keep || !Remove(path, entry.kind, entry.size)) {
        top.childLeft = true;
      }
    }
  }

  bool Open(std::vector<Frame>& stack, const std::string& path, bool keep) {
    auto entries = files_.List(path);
    if (!entries) {
      Skip(path, "cannot be listed");
      return false;
    }
    stack.push_back(Frame{path, std::move(*entries), 0, keep, false});
    return true;
  }

  bool Remove(const std::string& path, EntryKind kind, std::uint64_t size) {
    switch (files_.Remove(path, kind)) {
      case RemoveOutcome::Removed:
        // Bytes are counted for files only, from the size the listing gave.
        if (kind == EntryKind::File) ++result_.files, result_.bytes += size;
        if (kind == EntryKind::Folder) ++result_.folders;
        if (kind == EntryKind::Link) ++result_.links;
        return true;
      case RemoveOutcome::InUse: Skip(path, "in use"); return false;
      case RemoveOutcome::Failed: Skip(path, "cannot be removed"); return false;
    }
    return false;
  }

  // Untouchable "appdata\local\prog" makes "AppData\Local" OnTheWay, because the next character
  // there is '\'. "AppData\Lo" stays Open because the next character is 'c'. An exact match
  // returns at once.
  Reach ReachOf(const std::string& path) const {
    const std::string folded = Folded(path);
    Reach reach = Reach::Open;
    for (const std::string& u : untouchable_) {
      if (folded == u) return Reach::Untouchable;
      if (u.size() > folded.size() && u.starts_with(folded) && u[folded.size()] == '\\') {
        reach = Reach::OnTheWay;
      }
    }
    return reach;
  }

  void Skip(std::string path, std::string reason) {
    result_.skipped.push_back({std::move(path), std::move(reason)});
  }

  ProfileFiles& files_;
  const Baseline& baseline_;
  std::vector<std::string> untouchable_;  // folded
  FileCleanup result_;
};

// Take checks this cap only between folders, so it may pass it by one folder's entries. Parse
// checks it before each line.
constexpr std::size_t kMostBaselineEntries = 100'000;
constexpr std::size_t kMostSkippedInLine = 10;

}  // namespace

std::vector<SessionProcess> ProcessesToEnd(std::span<const SessionProcess> processes,
                                           const ProcessRules& rules) {
  std::vector<SessionProcess> out;
  for (const SessionProcess& p : processes) {
    // Anything started at or before the logon is spared, and so is the lock window, which is
    // matched by pid.
    if (p.pid == rules.lockWindow || p.startedAt <= rules.logonAt) continue;
    if (IsKeptSystemProcess(p.image, rules.windowsFolder)) continue;
    out.push_back(p);
  }
  return out;
}

Baseline Baseline::Take(ProfileFiles& files) {
  Baseline b;
  for (const CleanRoot& root : kCleanRoots) {
    // Whole roots are removed regardless of their contents, and a root that is not a folder has
    // nothing to record. Links are recorded but not entered, because only folders are pushed.
    if (root.whole || files.KindOf(std::string(root.path)) != EntryKind::Folder) continue;
    std::vector<std::string> folders{std::string(root.path)};
    while (!folders.empty() && b.entries_.size() < kMostBaselineEntries) {
      const std::string folder = std::move(folders.back());
      folders.pop_back();
      const auto entries = files.List(folder);
      if (!entries) continue;
      for (const ProfileEntry& e : *entries) {
        if (!IsPlainName(e.name)) continue;
        const std::string path = Join(folder, e.name);
        b.entries_.push_back({path, e.kind, e.kind == EntryKind::File ? e.size : 0});
        if (e.kind == EntryKind::Folder) folders.push_back(path);
      }
    }
  }
  // The sort by folded path lets Keeps binary-search. Parse sorts the same way.
  std::sort(b.entries_.begin(), b.entries_.end(),
            [](const Entry& a, const Entry& z) { return Folded(a.path) < Folded(z.path); });
  return b;
}

Baseline Baseline::Parse(std::string_view text) {
  Baseline b;
  while (!text.empty() && b.entries_.size() < kMostBaselineEntries) {
    // A last line without '\n' is taken whole. A CRLF file leaves '\r' at the end of each path,
    // and those paths fail IsPlainPath.
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // "F\t<size>\t<path>"
    const auto tab = line.find('\t', 2);
    if (line.size() < 5 || line[1] != '\t' || tab == std::string_view::npos) continue;
    Entry e;
    switch (line[0]) {
      case 'F': e.kind = EntryKind::File; break;
      case 'D': e.kind = EntryKind::Folder; break;
      case 'L': e.kind = EntryKind::Link; break;
      default: continue;
    }
    const std::string_view size = line.substr(2, tab - 2);
    const auto [ptr, ec] = std::from_chars(size.data(), size.data() + size.size(), e.size);
    // An empty size or trailing characters such as "12a" drop the line.
    if (ec != std::errc() || ptr != size.data() + size.size()) continue;
    e.path = std::string(line.substr(tab + 1));
    if (!IsPlainPath(e.path)) continue;
    b.entries_.push_back(std::move(e));
  }
  std::sort(b.entries_.begin(), b.entries_.end(),
            [](const Entry& a, const Entry& z) { return Folded(a.path) < Folded(z.path); });
  return b;
}

// Each path Take records is joined from plain names, so Parse reads back every line Text writes.
std::string Baseline::Text() const {
  std::string out;
  for (const Entry& e : entries_) {
    out += KindLetter(e.kind);
    out += '\t' + std::to_string(e.size) + '\t' + e.path + '\n';
  }
  return out;
}

// A baseline "Desktop\a.lnk" of 12 bytes keeps "desktop\A.LNK" of 12 bytes but not one of 13. A
// folder or link matches on name and kind alone.
bool Baseline::Keeps(const std::string& path, const ProfileEntry& entry) const {
  const std::string key = Folded(path);
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), key,
                       [](const Entry& e, const std::string& k) { return Folded(e.path) < k; });
  if (it == entries_.end() || Folded(it->path) != key || it->kind != entry.kind) return false;
  return entry.kind != EntryKind::File || it->size == entry.size;
}

FileCleanup CleanProfile(ProfileFiles& files, const Baseline& baseline,
                         std::span<const std::string> untouchable) {
  Cleaner cleaner(files, baseline, untouchable);
  // All roots add to one result, in kCleanRoots order.
  for (const CleanRoot& root : kCleanRoots) cleaner.Root(root);
  return std::move(cleaner).Result();
}

// With an empty baseline nothing is kept, but the root counts as not whole, so the folder itself
// stays.
FileCleanup EmptyFolder(ProfileFiles& files, const std::string& folder) {
  const Baseline none;
  Cleaner cleaner(files, none, {});
  cleaner.Root({folder, false});
  return std::move(cleaner).Result();
}

namespace {

// With 12 skipped, the line says "skipped 12:", lists the first ten with their reasons, then ",
// …".
std::string FilesPart(const FileCleanup& files) {
  std::string line = "removed " + std::to_string(files.files) + " files, " +
                     std::to_string(files.folders) + " folders, " + std::to_string(files.links) +
                     " links (" + std::to_string(files.bytes) + " bytes)";
  if (!files.skipped.empty()) {
    line += "; skipped " + std::to_string(files.skipped.size()) + ":";
    for (std::size_t i = 0; i < files.skipped.size() && i < kMostSkippedInLine; ++i) {
      line += (i ? ", " : " ") + files.skipped[i].path + " (" + files.skipped[i].reason + ")";
    }
    if (files.skipped.size() > kMostSkippedInLine) line += ", …";
  }
  return line;
}

}  // namespace

std::string CleanupLogLine(std::span<const SessionProcess> ended,
                           std::span<const SessionProcess> notEnded, const FileCleanup& files) {
  // Each process appears under its program's file name, or as "process 7" when the image is
  // unknown. An empty list adds nothing, giving "ended 0 processes; …".
  const auto names = [](std::span<const SessionProcess> ps) {
    std::string out;
    for (const SessionProcess& p : ps) {
      out += out.empty() ? " (" : ", ";
      out += p.image.empty() ? "process " + std::to_string(p.pid) : std::string(FileName(p.image));
    }
    return out.empty() ? out : out + ")";
  };
  std::string line = "clean-up after the guest: ended " + std::to_string(ended.size()) +
                     " processes" + names(ended);
  if (!notEnded.empty()) {
    line += ", could not end " + std::to_string(notEnded.size()) + names(notEnded);
  }
  return line + "; " + FilesPart(files);
}

std::string FilesCleanupLogLine(const FileCleanup& files) {
  return "clean-up at the logon: " + FilesPart(files);
}

}  // namespace sentavo::guard
