// Shared helpers for the unit tests: a temporary folder, a fixed clock and code names of the
// test's choosing.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/issuing.h"
#include "platform/clock.h"
#include "platform/file_access.h"
#include "platform/oledate.h"

namespace sentavo {
// Readable failure messages for date-times.
inline void PrintTo(const DateTime& dt, std::ostream* os) {
  *os << FormatIso(dt);
}
}  // namespace sentavo

namespace sentavo::test {

// File names in the tests are UTF-8 (as in the programs); std::filesystem needs to be told so, or
// on Windows it takes them for the ANSI code page.
inline std::filesystem::path Utf8Path(const std::string& utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string PathUtf8(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("sentavo-test-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path() const { return PathUtf8(path_); }
  std::string File(const std::string& name) const { return PathUtf8(path_ / Utf8Path(name)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.push_back(PathUtf8(e.path().filename()));
    return names;
  }
  // The names but that of a batch's own folder, which must hold nothing: each of the batch's
  // temporary files took its name or went.
  std::vector<std::string> NamesBesideTheBatchFolder() const {
    std::vector<std::string> names = Names();
    const auto own = std::find(names.begin(), names.end(), std::string(kBatchFolder));
    EXPECT_NE(own, names.end());
    if (own == names.end()) return names;
    names.erase(own);
    EXPECT_TRUE(std::filesystem::is_empty(path_ / std::string(kBatchFolder)));
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime now, std::uint32_t utcMs = 0) : now_(now), utcMs_(utcMs) {}
  DateTime LocalNow() const override { return now_; }
  std::uint32_t UtcMillisecondsOfDay() const override { return utcMs_; }
  std::uint64_t MonotonicMilliseconds() const override { return 0; }

 private:
  DateTime now_;
  std::uint32_t utcMs_;
};

// The names a test lists, in order; once a list is used up, 900000000001, 900000000002, ...
class ListedCodeNames final : public CodeNameSource {
 public:
  std::string SuggestedName() override { return Next(suggested); }
  std::string BatchName() override { return Next(batch); }

  std::deque<std::string> suggested, batch;

 private:
  std::string Next(std::deque<std::string>& names) {
    if (names.empty()) return std::to_string(900'000'000'000 + ++numbered_);
    std::string name = std::move(names.front());
    names.pop_front();
    return name;
  }
  long long numbered_ = 0;
};

// Files behind a server the test controls: while held, a call on a path under `share` waits until
// the server is released; while down, such a call fails at once as on a server that is gone
// (ERROR_NETNAME_DELETED). Other paths always answer. Every call is made under one lock, so files
// in memory that know nothing of threads are touched by one thread at a time.
class HoldableFiles final : public FileAccess {
 public:
  static constexpr int kServerGone = 64;

  HoldableFiles(FileAccess& files, std::string share) : files_(files), share_(std::move(share)) {}
  // `writesOnly`: reads answer, and a change waits (a server that stops during a change).
  void Hold(bool held, bool writesOnly = false) {
    const std::lock_guard lock(m_);
    held_ = held;
    writesOnly_ = writesOnly;
    cv_.notify_all();
  }
  // Returns once a call waits on the held server.
  void WaitUntilHeld() const {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return waiting_ > 0; });
  }
  // `error`: what a call on the share fails with while down. A share mounted through FUSE whose
  // server died fails with "not found", its folders gone too.
  void Down(bool down, int error = kServerGone) {
    const std::lock_guard lock(m_);
    down_ = down;
    downError_ = error;
  }

  bool IsFile(const std::string& p) const override {
    const auto lock = Enter(p);
    return !Gone(p) && files_.IsFile(p);
  }
  bool IsFolder(const std::string& p) const override {
    const auto lock = Enter(p);
    return !Gone(p) && files_.IsFolder(p);
  }
  ReadResult Read(const std::string& p, std::size_t n) const override {
    const auto lock = Enter(p);
    return Gone(p) ? ReadResult{downError_, {}} : files_.Read(p, n);
  }
  int Replace(const std::string& p, std::span<const std::uint8_t> d) override {
    const auto lock = Enter(p, true);
    return Gone(p) ? downError_ : files_.Replace(p, d);
  }
  int ReplaceExisting(const std::string& p, std::span<const std::uint8_t> d) override {
    const auto lock = Enter(p, true);
    return Gone(p) ? downError_ : files_.ReplaceExisting(p, d);
  }
  int Remove(const std::string& p) override {
    const auto lock = Enter(p, true);
    return Gone(p) ? downError_ : files_.Remove(p);
  }
  int CreateFolder(const std::string& p) override {
    const auto lock = Enter(p, true);
    return Gone(p) ? downError_ : files_.CreateFolder(p);
  }
  std::optional<std::string> RealName(const std::string& p) const override {
    const auto lock = Enter(p);
    return Gone(p) ? std::nullopt : files_.RealName(p);
  }
  std::vector<FolderFile> ListFiles(const std::string& p) const override {
    const auto lock = Enter(p);
    return Gone(p) ? std::vector<FolderFile>{} : files_.ListFiles(p);
  }

 private:
  std::unique_lock<std::mutex> Enter(const std::string& path, bool write = false) const {
    std::unique_lock lock(m_);
    if (path.starts_with(share_) && (write || !writesOnly_)) {
      ++waiting_;
      cv_.notify_all();
      cv_.wait(lock, [&] { return !held_; });
      --waiting_;
    }
    return lock;
  }
  bool Gone(const std::string& path) const { return down_ && path.starts_with(share_); }

  FileAccess& files_;
  std::string share_;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  bool held_ = false;
  bool writesOnly_ = false;
  bool down_ = false;
  int downError_ = kServerGone;
  mutable int waiting_ = 0;  // calls on the share, held or about to be let through
};

}  // namespace sentavo::test
