// The clean-up after a guest who left 2 000 files: a profile of its own in the temporary folder,
// the files spread over the guest's folders and a browser's data, removed as the guard removes
// them. Prints the time; the lock screen takes no code while it runs.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "guard/cleanup_win.h"

namespace fs = std::filesystem;

int wmain() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const fs::path profile =
      fs::path(temp) / ("sentavo-cleanup-bench-" + std::to_string(GetCurrentProcessId()));
  const char* folders[] = {"Desktop",
                           "Downloads",
                           "Documents\\Projekt",
                           "Pictures\\Dovolená",
                           "Music",
                           "Videos",
                           "AppData\\Local\\Temp\\x",
                           "AppData\\Local\\Google\\Chrome\\User Data\\Default\\Cache"};
  constexpr int kFiles = 2000;
  std::uint64_t bytes = 0;
  for (int i = 0; i < kFiles; ++i) {
    const fs::path folder = profile / folders[i % std::size(folders)] / std::to_string(i % 7);
    fs::create_directories(folder);
    const std::string text(512 + (i * 37) % 4096, 'x');
    std::ofstream(folder / ("soubor-" + std::to_string(i) + ".bin"), std::ios::binary) << text;
    bytes += text.size();
  }
  const auto files = sentavo::guard::OpenProfileFiles(profile.wstring());
  const auto start = std::chrono::steady_clock::now();
  const sentavo::guard::FileCleanup result =
      sentavo::guard::CleanProfile(*files, sentavo::guard::Baseline{});
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "clean-up of %d files (%llu bytes) in %d folders: %.0f ms (%d files, %d folders "
      "removed, %zu skipped)\n",
      kFiles, static_cast<unsigned long long>(bytes), static_cast<int>(std::size(folders)) * 7, ms,
      result.files, result.folders, result.skipped.size());
  std::error_code ignored;
  fs::remove_all(profile, ignored);
  return 0;
}
