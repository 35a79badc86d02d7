// SentavoGuard end to end under Wine: the guard beside SentavoClient.exe, lockgina.dll and
// Sentavo.cfg; it starts the lock window itself and runs its model. The test kills the window as a
// guest would (TerminateProcess, as "taskkill /f" does), opens the pipe from a program of another
// name, and reads what the guest sees and what the code files hold.
#include <gtest/gtest.h>
#include <windows.h>

// After windows.h, which it needs.
#include <tlhelp32.h>

#include <filesystem>

#include "client/lock_screen_texts.h"
#include "client/lock_window_ids.h"
#include "driver_win.h"
#include "formats/code_record.h"
#include "formats/config_record.h"
#include "formats/issuing.h"
#include "formats/station.h"
#include "guard/guard_security_win.h"
#include "lockengine/systemlock.h"
#include "pipe/pipe_win.h"
#include "pipe/protocol.h"
#include "platform/clock.h"
#include "platform/oledate.h"
#include "platform/wide_win.h"

namespace sentavo::e2e {
namespace {

namespace fs = std::filesystem;
namespace ids = client::ids;
namespace texts = client::texts;

// The lock window of whichever process shows it: the guard, not the test, started it.
using LockWindowFound = ProcessWindow;
LockWindowFound FindLockWindow() {
  return FindVisibleWindow(Widen(texts::kWindowCaption));
}

// Every process whose program lies in `folder`: the guard and the lock windows it started.
void KillEverythingIn(const fs::path& folder) {
  const std::wstring prefix = folder.wstring() + L"\\";
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE,
                           FALSE, entry.th32ProcessID);
    if (!p) continue;
    wchar_t image[MAX_PATH * 4];
    DWORD size = static_cast<DWORD>(std::size(image));
    if (QueryFullProcessImageNameW(p, 0, image, &size) &&
        CompareStringOrdinal(image, static_cast<int>(std::min<std::size_t>(size, prefix.size())),
                             prefix.c_str(), static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL) {
      TerminateProcess(p, 1);
      WaitForSingleObject(p, 5000);
    }
    CloseHandle(p);
  }
  CloseHandle(snapshot);
}

class GuardE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    root_ = fs::path(temp) / ("sentavo-guard-" + std::to_string(GetCurrentProcessId()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    app_ = root_ / "app";
    shared_ = root_ / "shared";
    fs::create_directories(app_);
    fs::create_directories(shared_);
    const fs::path client = FromBuild(SENTAVO_CLIENT_EXE);
    fs::copy_file(client, app_ / "SentavoClient.exe");
    fs::copy_file(client.parent_path() / "lockgina.dll", app_ / "lockgina.dll");
    fs::copy_file(FromBuild(SENTAVO_GUARD_EXE), app_ / "SentavoGuard.exe");
    trial_.emplace(root_ / "journal.txt");
    TConfigRecord config;
    config.asFrontApp = true;
    config.rights = DefaultIssueRights();
    config.adminPassword = "vamor";
    config.establishment = "Kavárna";
    config.serverPath = shared_.string();
    WriteAll(app_ / "Sentavo.cfg", EncodeConfigRecord(config));
  }

  void TearDown() override {
    guard_.reset();
    // A lock window outlives a guard that died, waiting for it to come back: ended here.
    KillEverythingIn(app_);
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, Widen(lockengine::kRunOnceKey).c_str(),
                       Widen(lockengine::kFrontAppValue).c_str());
    trial_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void StartGuard() {
    guard_ = std::make_unique<Program>((app_ / "SentavoGuard.exe").string(),
                                       std::vector<std::string>{"console"}, app_.string());
    ASSERT_TRUE(guard_->started()) << "CreateProcess failed: " << guard_->startError();
  }

  // The guard's lock window, locked (or showing `led`), any notice answered.
  LockWindowFound WaitForLockWindow(DWORD notPid = 0, std::chrono::milliseconds timeout = 15s) {
    LockWindowFound w;
    WaitUntil(
        [&] {
          w = FindLockWindow();
          if (w.hwnd && w.pid != notPid) AnswerBoxesOf(w.pid);
          return w.hwnd && w.pid != notPid;
        },
        timeout);
    return w;
  }

  static void Kill(DWORD pid) {
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
      TerminateProcess(p, 1);
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
  }

  static std::string Led(HWND window) { return TextUtf8(FindControl(window, ids::kOdpocetLED)); }

  // "H:MM:SS" on the countdown display as seconds; -1 for anything else.
  static int LedSeconds(HWND window) {
    int h = 0, m = 0, s = 0;
    return std::sscanf(Led(window).c_str(), "%d:%d:%d", &h, &m, &s) == 3 ? h * 3600 + m * 60 + s
                                                                         : -1;
  }

  void IssueCode(const std::string& name, int seconds) {
    const SystemClock clock;
    const CzechFormats formats;
    const DateTime now = clock.LocalNow();
    IssueRequest request;
    request.rights = DefaultIssueRights();
    request.reusable = true;
    request.seconds = seconds;
    request.establishment = "Kavárna";
    request.validFrom = *FromOleDate(ToOleDate(now) - 1);
    request.validTo = *FromOleDate(ToOleDate(now) + 1);
    WriteAll(shared_ / (name + ".dat"), EncodeCodeRecord(BuildIssuedRecord(request, now, formats)));
  }

  std::int32_t SecondsLeft(const std::string& name) const {
    const auto record = DecodeCodeRecord(ReadWhole(shared_ / (name + ".dat"), kCodeRecordSize));
    return record ? record->secondsLeft : -1;
  }

  static void TypeCode(HWND window, const std::string& code) {
    SetText(FindControl(window, ids::kKod), Widen(code));
    TypeChar(FindControl(window, ids::kKod), L'\r');
  }

  fs::path root_, app_, shared_;
  std::optional<TrialMode> trial_;
  std::unique_ptr<Program> guard_;
};

TEST_F(GuardE2E, AKilledLockWindowComesBackInTheSamePeriodAndTheTimeRunsOn) {
  IssueCode("4711", 600);
  StartGuard();
  LockWindowFound first = WaitForLockWindow();
  ASSERT_NE(first.hwnd, nullptr) << "the guard started no lock window";
  ASSERT_TRUE(WaitUntil([&] { return Led(first.hwnd) == "LOCKED"; }, 10s));

  TypeCode(first.hwnd, "4711");
  ASSERT_TRUE(WaitUntil([&] { return LedSeconds(first.hwnd) > 0; }, 5s)) << Led(first.hwnd);
  ASSERT_TRUE(WaitUntil([&] { return SecondsLeft("4711") <= 598; }, 5s));
  const int shownBefore = LedSeconds(first.hwnd);
  const std::int32_t storedBefore = SecondsLeft("4711");

  Kill(first.pid);  // taskkill /f /im SentavoClient.exe
  const auto killed = std::chrono::steady_clock::now();
  // How fast it comes back is a figure of the benchmarks; here: that it does, in the same period.
  const LockWindowFound second = WaitForLockWindow(first.pid, 30s);
  ASSERT_NE(second.hwnd, nullptr) << "no lock window came back";
  ASSERT_TRUE(WaitUntil([&] { return LedSeconds(second.hwnd) > 0; }, 10s)) << Led(second.hwnd);
  const auto away =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - killed)
          .count();
  // The countdown neither started again nor stood still while no window showed it.
  const int shownAfter = LedSeconds(second.hwnd);
  EXPECT_LE(shownAfter, shownBefore);
  EXPECT_GE(shownAfter, shownBefore - static_cast<int>(away) - 3);
  EXPECT_TRUE(WaitUntil([&] { return SecondsLeft("4711") < storedBefore; }, 3s));
  const auto record = DecodeCodeRecord(ReadWhole(shared_ / "4711.dat", kCodeRecordSize));
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->loggedIn);
}

// The guest owns the lock window's process, and a process tool of the guest's would suspend or end
// it: the process carries an access list that leaves the guest's account and groups, and the
// owner as such, nothing but a look at it.
TEST_F(GuardE2E, TheGuestMayNotSuspendEndOrPatchTheLockWindowsProcess) {
  StartGuard();
  const LockWindowFound w = WaitForLockWindow();
  ASSERT_NE(w.hwnd, nullptr);
  HANDLE own = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own));
  const std::optional<std::string> user = guard::TokenUserSid(own);
  CloseHandle(own);
  ASSERT_TRUE(user);
  HANDLE process = OpenProcess(READ_CONTROL, FALSE, w.pid);
  ASSERT_NE(process, nullptr) << GetLastError();
  const std::optional<guard::Dacl> dacl = guard::ObjectDacl(process);
  CloseHandle(process);
  ASSERT_TRUE(dacl);
  std::vector<std::string> guest(std::begin(guard::kEveryStandardUser),
                                 std::end(guard::kEveryStandardUser));
  guest.push_back(*user);
  const std::uint32_t granted = guard::GrantedTo(*dacl, guest, /*owner=*/true);
  EXPECT_EQ(granted & guard::kDeniedOnLockWindow, 0u) << guard::Sddl(*dacl);
  EXPECT_NE(granted & SYNCHRONIZE, 0u);
}

TEST_F(GuardE2E, AWindowKilledWhileLockedComesBackLocked) {
  StartGuard();
  const LockWindowFound first = WaitForLockWindow();
  ASSERT_NE(first.hwnd, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Led(first.hwnd) == "LOCKED"; }, 10s));
  Kill(first.pid);
  const LockWindowFound second = WaitForLockWindow(first.pid, 30s);
  ASSERT_NE(second.hwnd, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Led(second.hwnd) == "LOCKED"; }, 10s)) << Led(second.hwnd);
  EXPECT_TRUE(IsEnabled(FindControl(second.hwnd, ids::kKod)));
}

// A program that is not the installed lock window (here: this test) is refused before the guard
// reads a byte of it; what it sends changes nothing. The test opens the pipe as early as it can,
// which is before the guard listens on it: a connection the guard finds already made.
TEST_F(GuardE2E, AnotherProgramOnThePipeIsRefusedAndItsBytesChangeNothing) {
  fs::remove(app_ / "SentavoClient.exe");  // the guard can start no window: the pipe is free
  StartGuard();
  HANDLE pipe = INVALID_HANDLE_VALUE;
  ASSERT_TRUE(WaitUntil(
      [&] {
        pipe = CreateFileW(pipe::kPipeName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           0, nullptr);
        return pipe != INVALID_HANDLE_VALUE;
      },
      10s))
      << "the guard's pipe never appeared";
  std::vector<std::uint8_t> garbage = pipe::EncodeFrame(pipe::ToGuard{pipe::Hello{}});
  garbage.insert(garbage.end(), {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
  DWORD n = 0;
  WriteFile(pipe, garbage.data(), static_cast<DWORD>(garbage.size()), &n, nullptr);
  // The guard drops the stranger without a word: its end breaks with nothing in it. Asked
  // without blocking, so that a guard that never lets go fails the test instead of hanging it.
  DWORD waiting = 0;
  const bool dropped = WaitUntil(
      [&] {
        waiting = 0;
        return !PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) || waiting > 0;
      },
      10s);
  EXPECT_TRUE(dropped) << "the guard kept a stranger connected";
  EXPECT_EQ(waiting, 0u) << "the guard answered a stranger";
  CloseHandle(pipe);

  // The guard still serves its own lock window once there is one.
  const fs::path client = FromBuild(SENTAVO_CLIENT_EXE);
  fs::copy_file(client, app_ / "SentavoClient.exe");
  const LockWindowFound w = WaitForLockWindow();
  ASSERT_NE(w.hwnd, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Led(w.hwnd) == "LOCKED"; }, 10s));
  IssueCode("4712", 300);
  TypeCode(w.hwnd, "4712");
  EXPECT_TRUE(WaitUntil([&] { return LedSeconds(w.hwnd) > 0; }, 5s)) << Led(w.hwnd);
}

TEST_F(GuardE2E, KonecEndsTheWindowAndTheGuardStartsNoOther) {
  StartGuard();
  const LockWindowFound w = WaitForLockWindow();
  ASSERT_NE(w.hwnd, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Led(w.hwnd) == "LOCKED"; }, 10s));
  TypeCode(w.hwnd, "vamor");
  ASSERT_TRUE(WaitUntil([&] { return IsVisible(FindControl(w.hwnd, ids::kKonecBut)); }, 5s));
  Click(FindControl(w.hwnd, ids::kKonecBut));
  EXPECT_TRUE(WaitUntil([&] { return FindLockWindow().hwnd == nullptr; }, 5s));
  Sleep(2500);
  EXPECT_EQ(FindLockWindow().hwnd, nullptr) << "the guard started a window after Konec";
}

// The guard reads and writes the shared folder out of the guest's reach, so the operator's
// "Přidat čas…" is taken: the code file and the countdown grow at once, and the status says so.
TEST_F(GuardE2E, AGuardedStationTakesTheOperatorsAddedTime) {
  IssueCode("4714", 300);
  StartGuard();
  const LockWindowFound w = WaitForLockWindow();
  ASSERT_NE(w.hwnd, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Led(w.hwnd) == "LOCKED"; }, 10s));
  TypeCode(w.hwnd, "4714");
  ASSERT_TRUE(WaitUntil([&] { return LedSeconds(w.hwnd) > 0; }, 5s)) << Led(w.hwnd);

  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  GetComputerNameW(name, &size);
  const std::string pc = Narrow(std::wstring(name, size));
  fs::create_directories(shared_ / "prikazy");
  const std::string command = EncodeCommand(AddTimeCommand{10});
  WriteAll(shared_ / "prikazy" / (pc + ".json"),
           std::span(reinterpret_cast<const std::uint8_t*>(command.data()), command.size()));
  EXPECT_TRUE(WaitUntil([&] { return LedSeconds(w.hwnd) > 300; }, 3s)) << Led(w.hwnd);
  EXPECT_GT(SecondsLeft("4714"), 850);
  EXPECT_LE(SecondsLeft("4714"), 900);
  std::optional<StationStatus> status;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const auto bytes = ReadAll(shared_ / "stav" / (pc + ".json"));
        status = DecodeStatus(std::string(bytes.begin(), bytes.end()));
        return status && status->lastCommand;
      },
      10s));
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->guarded);
  EXPECT_EQ(status->state, StationState::Guest);
  EXPECT_EQ(status->lastCommand->command, "addTime");
  EXPECT_EQ(status->lastCommand->result, "ok");
}

}  // namespace
}  // namespace sentavo::e2e
