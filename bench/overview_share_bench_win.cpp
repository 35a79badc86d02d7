// Prints how SentavoAdmin's overview fares on a shared folder that 200 PCs report into every 5 s
// (bench/run starts that load beside it on the SMB share): the reading the overview makes at each
// refresh, timed here the same way on the same share (median and slowest), and how fast
// SentavoAdmin's window answers meanwhile, with the overview showing those PCs (a WM_NULL round
// trip every 100 ms: median and slowest). Not a test.
//
// Arguments: SentavoAdmin.exe, the share (ending in a backslash), the seconds to watch. Run in a
// working folder of its own: the program's Sentavo.cfg is written there.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "administration/admin_ids.h"
#include "administration/overview.h"
#include "driver_win.h"
#include "formats/config_record.h"
#include "platform/file_access.h"
#include "platform/wide_win.h"

namespace {

using namespace std::chrono_literals;

struct Figures {
  double median = 0, slowest = 0;
};
Figures Of(std::vector<double> ms) {
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

double MillisecondsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace sentavo;
  using namespace sentavo::e2e;
  if (argc != 4) return 2;
  const std::string share = Narrow(argv[2]);
  const int seconds = std::stoi(argv[3]);
  wchar_t folder[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, folder);
  LocalFiles files;
  TConfigRecord config;
  config.adminPassword = "bench";
  config.establishment = "Bench";
  config.serverPath = share;
  const ConfigRecordBytes bytes = EncodeConfigRecord(config);
  if (files.Replace(Narrow(folder) + "\\Sentavo.cfg", bytes) != io::kOk) return 1;

  Program admin(Narrow(argv[1]), {}, Narrow(folder));
  const HWND login = admin.WaitForTopWindow(L"Sentavo - Admin", 60s);
  if (!login) return 1;
  SetText(FindControl(login, admin::ids::kAdminPass), L"bench");
  auto click =
      std::async(std::launch::async, [&] { Click(FindControl(login, admin::ids::kOveritKodBut)); });
  const HWND codes = admin.WaitForTopWindow(L"Správa uživatelských kódů", 60s);
  click.wait();
  if (!codes) return 1;
  const HWND list = FindControl(codes, admin::ids::kPrehled);

  // The overview's reading, every 2 s as the window's refresh, on a thread of its own.
  std::atomic<bool> done{false};
  std::vector<double> readings;
  std::size_t rowsRead = 0;
  std::thread reader([&] {
    SystemClock clock;
    CzechFormats formats;
    while (!done) {
      const auto start = std::chrono::steady_clock::now();
      rowsRead =
          admin::ReadOverview(files, share, admin::LocalNowWithOffset(clock), formats).rows.size();
      readings.push_back(MillisecondsSince(start));
      for (int i = 0; i < 20 && !done; ++i) Sleep(100);
    }
  });
  std::vector<double> answers;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const auto sent = std::chrono::steady_clock::now();
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(codes, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer);
    answers.push_back(MillisecondsSince(sent));
    Sleep(100);
  }
  done = true;
  reader.join();
  const int shown = list ? ListViewCount(list) : -1;
  const Figures reading = Of(readings), window = Of(answers);
  std::printf(
      "overview of %zu PCs on the share: reading median %.0f ms, slowest %.0f ms (%zu readings; "
      "goal under 1000 ms); SentavoAdmin's window showing %d rows answered WM_NULL in median "
      "%.1f ms, slowest %.1f ms (%zu round trips; goal under 100 ms)\n",
      rowsRead, reading.median, reading.slowest, readings.size(), shown, window.median,
      window.slowest, answers.size());
  admin.Kill();
  return 0;
}
