// Prints how long the overview of SentavoAdmin takes to read a shared folder of 200 PCs' status
// files: list the folder, read and decode every file, sort, build the rows. The window has this
// done every 2 seconds. Not a test. With --load, writes those 200 PCs' reports into a folder every
// 5 s instead (bench/run's load on the SMB share).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "administration/overview.h"
#include "platform/file_access.h"

namespace {

using namespace sentavo;

// The local files under the names the model builds: it joins folders with backslashes, as on
// Windows, which this system takes for separators only once they are slashes.
class SlashFiles final : public FileAccess {
 public:
  bool IsFile(const std::string& path) const override { return files_.IsFile(Slashed(path)); }
  bool IsFolder(const std::string& path) const override { return files_.IsFolder(Slashed(path)); }
  ReadResult Read(const std::string& path, std::size_t maxBytes) const override {
    return files_.Read(Slashed(path), maxBytes);
  }
  int Replace(const std::string& path, std::span<const std::uint8_t> data) override {
    return files_.Replace(Slashed(path), data);
  }
  int Remove(const std::string& path) override { return files_.Remove(Slashed(path)); }
  int CreateFolder(const std::string& path) override { return files_.CreateFolder(Slashed(path)); }
  std::optional<std::string> RealName(const std::string& path) const override {
    return files_.RealName(Slashed(path));
  }
  std::vector<FolderFile> ListFiles(const std::string& folder) const override {
    return files_.ListFiles(Slashed(folder));
  }

 private:
  static std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }
  LocalFiles files_;
};

LocalTime Before(const LocalTime& now, int seconds) {
  LocalTime t = now;
  t.local = *FromOleDate(ToOleDate(now.local) - seconds / 86400.0);
  t.local.millisecond = 0;
  return t;
}

StationStatus Status(int i, const LocalTime& now, int stations) {
  StationStatus s;
  s.pc = "PC-" + std::to_string(1000 + i * 7 % stations);
  s.uid = std::to_string(1179722422 + i);
  s.state = i % 3 == 0 ? StationState::Guest : StationState::Locked;
  if (s.state == StationState::Guest) {
    s.code = std::to_string(4000 + i);
    s.secondsLeft = 60 * i;
  }
  s.since = Before(now, 600 + i);
  // One in ten has stopped reporting.
  s.updated = Before(now, i % 10 == 0 ? 120 : i % 5);
  s.guarded = i % 4 != 0;
  s.version = "1.0";
  s.lastCommand = CommandOutcome{"lock", Before(now, 60), "ok"};
  return s;
}

constexpr int kStations = 200;

// bench/run's load on the SMB share: 200 PCs report into `root`/stav every 5 s, each adding a
// line to its month's usage log, for `seconds`. The log is written at its end by offset: the
// mount refuses opens for appending.
int Load(const std::filesystem::path& root, int seconds) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "stav");
  fs::create_directories(root / "log");
  SystemClock clock;
  SlashFiles files;
  const std::string share = root.string() + "\\";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int rounds = 0, failed = 0;
  while (std::chrono::steady_clock::now() < end) {
    const auto round = std::chrono::steady_clock::now();
    const LocalTime now = admin::LocalNowWithOffset(clock);
    for (int i = 0; i < kStations; ++i) {
      const StationStatus s = Status(i, now, kStations);
      const std::string json = EncodeStatus(s);
      failed += files.Replace(StationFile(share, kStatusFolder, s.pc),
                              {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()}) !=
                io::kOk;
      std::fstream log(root / "log" / (s.pc + "-2026-12.csv"),
                       std::ios::in | std::ios::out | std::ios::binary);
      if (!log) log.open(root / "log" / (s.pc + "-2026-12.csv"), std::ios::out | std::ios::binary);
      log.seekp(0, std::ios::end);
      log << s.pc << ";" << s.code << ";13.12.2026 10:00:00;13.12.2026 11:00:00;3600;odhlaseni\r\n";
      failed += !log;
    }
    ++rounds;
    std::this_thread::sleep_until(round + std::chrono::seconds(5));
  }
  std::printf("load: %d rounds of %d status files and log lines, %d writes failed\n", rounds,
              kStations, failed);
  return 0;
}

// The yardstick of the reading on the SMB share: the same reading of `root` made here, without
// Wine, through the same mount.
int ReadBeside(const std::filesystem::path& root) {
  SystemClock clock;
  CzechFormats formats;
  SlashFiles files;
  std::vector<double> ms;
  std::size_t rows = 0;
  for (int run = 0; run < 10; ++run) {
    const auto start = std::chrono::steady_clock::now();
    rows =
        admin::ReadOverview(files, root.string() + "\\", admin::LocalNowWithOffset(clock), formats)
            .rows.size();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "the same reading of %zu status files natively on the mount: median %.0f ms, slowest "
      "%.0f ms (10 readings)\n",
      rows, ms[ms.size() / 2], ms.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc == 4 && std::string(argv[1]) == "--load") return Load(argv[2], std::stoi(argv[3]));
  if (argc == 3 && std::string(argv[1]) == "--read") return ReadBeside(argv[2]);
  const fs::path share = fs::temp_directory_path() / "sentavo-overview-bench";
  fs::remove_all(share);
  fs::create_directories(share / "stav");
  const std::string shareText = share.string() + "\\";

  SystemClock clock;
  CzechFormats formats;
  const LocalTime now = admin::LocalNowWithOffset(clock);
  SlashFiles files;
  for (int i = 0; i < kStations; ++i) {
    const std::string json = EncodeStatus(Status(i, now, kStations));
    files.Replace(StationFile(shareText, kStatusFolder, Status(i, now, kStations).pc),
                  {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
  }
  std::vector<double> ms;
  std::size_t rows = 0;
  for (int run = 0; run < 50; ++run) {
    const auto start = std::chrono::steady_clock::now();
    rows = admin::ReadOverview(files, shareText, now, formats).rows.size();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  const double first = ms.front();
  std::sort(ms.begin(), ms.end());
  std::printf(
      "overview of %zu status files: first read %.2f ms, median %.2f ms, slowest %.2f ms "
      "(50 reads)\n",
      rows, first, ms[ms.size() / 2], ms.back());
  fs::remove_all(share);
  return rows == static_cast<std::size_t>(kStations) ? 0 : 1;
}
