// Files in memory for the administration tests: folders, whole-file replacement that never leaves
// a short file, and failures with chosen error numbers. Paths use backslashes as on Windows; a run
// of backslashes inside a path names the same place as one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/file_access.h"

namespace sentavo::test {

// Keeps files as byte vectors and folders as a set, both keyed by paths run through Norm, so every
// lookup, injected failure and age agrees on one spelling of a path. The FileAccess overrides
// check an injected error first, then whether the parent folder is known, then the stored entry.
// Folders never come into being by themselves, so a test must add them or call CreateFolder. Put,
// Get and Text change and inspect files with no folder checks. Replace counts each call;
// ReplaceExisting counts only calls that find a file and then passes through Replace, so both
// counters rise for it.
class MemoryFiles final : public FileAccess {
 public:
  // Unlike CreateFolder, this needs no parent folder and never fails.
  void AddFolder(const std::string& path) { folders_.insert(Folder(path)); }
  // Files and folders below it stay; only checks that need this folder as a parent, such as writes
  // and CreateFolder, start to fail.
  void RemoveFolder(const std::string& path) { folders_.erase(Folder(path)); }
  // Stored without any folder check, so a file may sit under a folder that is not known.
  void Put(const std::string& path, const std::string& bytes) {
    files_[Norm(path)] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  void Put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    files_[Norm(path)] = bytes;
  }
  std::optional<std::vector<std::uint8_t>> Get(const std::string& path) const {
    const auto it = files_.find(Norm(path));
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  // A missing file and an empty one both give an empty string.
  std::string Text(const std::string& path) const {
    const auto bytes = Get(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  std::size_t FileCount() const { return files_.size(); }

  // Every later operation of that kind on `path` fails with `error` (0 clears it).
  void FailRead(const std::string& path, int error) { readErrors_[Norm(path)] = error; }
  void FailReplace(const std::string& path, int error) { replaceErrors_[Norm(path)] = error; }
  void FailRemove(const std::string& path, int error) { removeErrors_[Norm(path)] = error; }
  void FailCreateFolder(const std::string& path, int error) { createErrors_[Norm(path)] = error; }

  // Norm keeps a trailing backslash, so a path ending in one never matches a file.
  bool IsFile(const std::string& path) const override { return files_.contains(Norm(path)); }
  bool IsFolder(const std::string& path) const override { return folders_.contains(Folder(path)); }
  ReadResult Read(const std::string& path, std::size_t maxBytes) const override {
    if (const int e = ErrorFor(readErrors_, path)) return {e, {}};
    const auto it = files_.find(Norm(path));
    // A missing file gives kFileNotFound when its folder is known and kPathNotFound when it is
    // not.
    if (it == files_.end())
      return {IsFolder(Parent(path)) ? io::kFileNotFound : io::kPathNotFound, {}};
    const auto& b = it->second;
    // Never more than maxBytes bytes: a 10-byte file read with maxBytes 4 gives its first 4.
    return {io::kOk,
            {b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(maxBytes, b.size()))}};
  }
  int Replace(const std::string& path, std::span<const std::uint8_t> data) override {
    // Counted before any check, so failed calls count too.
    ++replaceCalls_;
    if (const int e = ErrorFor(replaceErrors_, path)) return e;
    // Writing needs a known parent folder, and a folder standing at the path itself is refused.
    if (!IsFolder(Parent(path))) return io::kPathNotFound;
    if (IsFolder(path)) return io::kAccessDenied;
    files_[Norm(path)] = std::vector<std::uint8_t>(data.begin(), data.end());
    return io::kOk;
  }
  // As ReplaceFileW does: only a file that is there, which keeps its rights.
  int ReplaceExisting(const std::string& path, std::span<const std::uint8_t> data) override {
    // Checked before counting, so a missing file raises neither counter.
    if (!IsFile(path)) return io::kFileNotFound;
    ++replaceExistingCalls_;
    return Replace(path, data);
  }
  int Remove(const std::string& path) override {
    if (const int e = ErrorFor(removeErrors_, path)) return e;
    // erase returns how many entries went, and zero means none was there. Folders are never
    // removed here.
    return files_.erase(Norm(path)) ? io::kOk : io::kFileNotFound;
  }

  int CreateFolder(const std::string& path) override {
    if (const int e = ErrorFor(createErrors_, path)) return e;
    // Only one level at a time: the parent must already be known.
    if (!IsFolder(Parent(path))) return io::kPathNotFound;
    if (IsFolder(path) || IsFile(path)) return io::kFileExists;
    AddFolder(path);
    return io::kOk;
  }

  std::optional<std::string> RealName(const std::string& path) const override {
    const std::string norm = Norm(path);
    if (!files_.contains(norm)) return std::nullopt;
    // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path comes
    // back.
    return norm.substr(norm.find_last_of('\\') + 1);
  }

  std::vector<FolderFile> ListFiles(const std::string& folder) const override {
    std::vector<FolderFile> out;
    const std::string f = Folder(folder);
    for (const auto& [path, bytes] : files_) {
      // Only direct children match, because a file in a subfolder has a longer parent. Map order
      // sorts the result by byte value, so upper-case names come before lower-case ones.
      if (Parent(path) != f) continue;
      const auto age = ages_.find(path);
      // f.size() + 1 skips the folder and the backslash after it.
      out.push_back({path.substr(f.size() + 1), age == ages_.end() ? 0 : age->second});
    }
    return out;
  }
  // The age that ListFiles reports for `path`; 0 until set.
  void SetAge(const std::string& path, std::int64_t seconds) { ages_[Norm(path)] = seconds; }

  int replaceCalls() const { return replaceCalls_; }
  int replaceExistingCalls() const { return replaceExistingCalls_; }

 private:
  // Runs of backslashes become one, except the two that open a UNC path.
  static std::string Norm(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
      // The first two characters are always kept, so \\srv\\\a becomes \\srv\a with its opening
      // pair intact.
      if (path[i] == '\\' && i > 1 && !out.empty() && out.back() == '\\') continue;
      out += path[i];
    }
    return out;
  }
  static std::string Folder(const std::string& path) {
    std::string f = Norm(path);
    while (f.size() > 1 && f.back() == '\\') f.pop_back();
    return f;
  }
  static std::string Parent(const std::string& path) {
    const std::string n = Norm(path);
    const auto slash = n.find_last_of('\\');
    // A path with no backslash has the empty string as its parent, which is a folder only if one
    // was added under that name.
    return slash == std::string::npos ? std::string() : n.substr(0, slash);
  }
  static int ErrorFor(const std::map<std::string, int>& errors, const std::string& path) {
    const auto it = errors.find(Norm(path));
    return it == errors.end() ? io::kOk : it->second;
  }

  // Held in Folder form, without trailing backslashes.
  std::set<std::string> folders_;
  // Keyed by Norm form with no case folding, so A.json and a.json are different files.
  std::map<std::string, std::vector<std::uint8_t>> files_;
  std::map<std::string, int> readErrors_, replaceErrors_, removeErrors_, createErrors_;
  std::map<std::string, std::int64_t> ages_;
  int replaceCalls_ = 0;
  int replaceExistingCalls_ = 0;
};

}  // namespace sentavo::test
