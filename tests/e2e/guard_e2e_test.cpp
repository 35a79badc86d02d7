// SentavoGuard end to end under Wine: the guard beside SentavoClient.exe, lockgina.dll and
// Sentavo.cfg; it starts the lock window itself and runs its model. The test kills the window as a
// guest would (TerminateProcess, as "taskkill /f" does), opens the pipe from a program of another
// name, and reads what the guest sees and what the code files hold.
#include <gtest/gtest.h>
#include <windows.h>

// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "client/guest_texts.h"
#include "client/lock_screen_texts.h"
#include "client/lock_window_ids.h"
#include "driver_win.h"
#include "formats/code_record.h"
#include "formats/config_record.h"
#include "formats/issuing.h"
#include "formats/station.h"
#include "guard/cleanup_win.h"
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
using client::GuestString;
using client::GuestText;
using client::Language;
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
    // On a real share (scripts/samba-share) when the test runs on one.
    shared_ = ShareFolder("guard").value_or(root_ / "shared");
    fs::remove_all(shared_);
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
    fs::remove_all(shared_, ignored);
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
  // The guest reads English for this visit; the window that comes back does too.
  Click(FindControl(first.hwnd, ids::kLanguageBut));
  const auto english = [](GuestText key) { return GuestString(Language::English, key); };
  ASSERT_TRUE(WaitUntil([&] {
    return TextUtf8(FindControl(first.hwnd, ids::kPrihlasitBut)) ==
           english(GuestText::PrihlasitBut);
  }));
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
  for (auto [id, key] : {std::pair{ids::kPrihlasitBut, GuestText::PrihlasitBut},
                         std::pair{ids::kLanguageBut, GuestText::LanguageBut},
                         std::pair{ids::kInfoLabel, GuestText::UserLoggedIn},
                         std::pair{ids::kLabel1, GuestText::Label1}}) {
    EXPECT_EQ(TextUtf8(FindControl(second.hwnd, id)), english(key)) << id;
  }
}

// The guarded station's shared folder stops answering during a guest's period (every smbd
// stopped, on the SMB share of tests/e2e/samba_share_test.sh): the guard, which runs the period,
// ends it on its second, the lock window it shows answers meanwhile, and the code file catches up
// once the server answers again.
TEST_F(GuardE2E, AGuardedPeriodEndsOnTimeWhileTheShareDoesNotAnswer) {
  if (!ShareControl()) GTEST_SKIP() << "needs the SMB share: tests/e2e/samba_share_test.sh";
  IssueCode("vypadek", 20);
  IssueCode("potom", 2);
  StartGuard();
  const LockWindowFound w = WaitForLockWindow();
  ASSERT_NE(w.hwnd, nullptr);
  TypeCode(w.hwnd, "vypadek");
  ASSERT_TRUE(WaitUntil([&] { return LedSeconds(w.hwnd) > 0; }, 10s)) << Led(w.hwnd);
  ASSERT_TRUE(ControlShare("pause"));
  std::shared_ptr<void> stopped(nullptr, [](void*) { ControlShare("resume"); });
  const PeriodEndWatched watched =
      WatchPeriodEnd(w.hwnd, FindControl(w.hwnd, ids::kOdpocetLED),
                     FindControl(w.hwnd, ids::kInfoLabel), client::Czech(GuestText::TimeUp), 30s);
  // A code typed now is not used: the guest is told that the share does not answer.
  TypeCode(w.hwnd, "potom");
  EXPECT_TRUE(WaitUntil(
      [&] {
        return TextUtf8(FindControl(w.hwnd, ids::kInfoLabel)) ==
               client::Czech(GuestText::ShareNotAnswering);
      },
      10s));
  stopped.reset();
  ASSERT_TRUE(watched.due && watched.locked) << "the countdown did not run, or the PC did not lock";
  const auto ms = [](auto d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  };
  std::printf(
      "guarded, share paused: locked %lld ms from the period's end; slowest WM_NULL %lld ms\n",
      ms(*watched.locked - *watched.due), ms(watched.slowest));
  EXPECT_LT(*watched.locked - *watched.due, 1s);
  EXPECT_GT(*watched.locked - *watched.due, -1s);
  EXPECT_LT(watched.slowest, 500ms);
  std::optional<TCodeRecord> record;
  EXPECT_TRUE(WaitUntil(
      [&] {
        record = DecodeCodeRecord(ReadWhole(shared_ / "vypadek.dat", kCodeRecordSize));
        return record && !record->loggedIn && record->secondsLeft == 0;
      },
      15s))
      << "the code file did not catch up: " << (record ? record->secondsLeft : -1) << " s left";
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

// Out of service from the counter: the period ends, no code opens the PC until "Do provozu"; a
// restart ends the period first and is the guard's (journalled in trial mode, not carried out).
TEST_F(GuardE2E, MaintenanceHoldsThePcAndARestartEndsThePeriodFirst) {
  IssueCode("4715", 300);
  StartGuard();
  const LockWindowFound w = WaitForLockWindow();
  ASSERT_NE(w.hwnd, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Led(w.hwnd) == "LOCKED"; }, 10s));
  TypeCode(w.hwnd, "4715");
  ASSERT_TRUE(WaitUntil([&] { return LedSeconds(w.hwnd) > 0; }, 5s)) << Led(w.hwnd);

  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  GetComputerNameW(name, &size);
  const std::string pc = Narrow(std::wstring(name, size));
  const auto command = [&](const StationCommand& c) {
    const std::string json = EncodeCommand(c);
    fs::create_directories(shared_ / "prikazy");
    WriteAll(shared_ / "prikazy" / (pc + ".json"),
             std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
  };
  const auto state = [&] {
    const auto bytes = ReadAll(shared_ / "stav" / (pc + ".json"));
    const auto status = DecodeStatus(std::string(bytes.begin(), bytes.end()));
    return status ? std::optional(status->state) : std::nullopt;
  };
  const auto info = [&] { return TextUtf8(FindControl(w.hwnd, ids::kInfoLabel)); };
  const auto loggedIn = [&] {
    const auto r = DecodeCodeRecord(ReadWhole(shared_ / "4715.dat", kCodeRecordSize));
    return r && r->loggedIn;
  };

  command(MaintenanceCommand{true});
  ASSERT_TRUE(WaitUntil([&] { return Led(w.hwnd) == "LOCKED"; }, 3s)) << Led(w.hwnd);
  EXPECT_TRUE(
      WaitUntil([&] { return info() == client::Czech(client::GuestText::Maintenance); }, 3s))
      << info();
  EXPECT_TRUE(WaitUntil([&] { return state() == StationState::Maintenance; }, 10s));
  EXPECT_FALSE(loggedIn());
  const std::int32_t left = SecondsLeft("4715");
  EXPECT_GT(left, 280);
  TypeCode(w.hwnd, "4715");
  Sleep(2000);
  EXPECT_EQ(Led(w.hwnd), "LOCKED");
  EXPECT_EQ(info(), client::Czech(client::GuestText::Maintenance));
  EXPECT_EQ(SecondsLeft("4715"), left);

  command(MaintenanceCommand{false});
  ASSERT_TRUE(WaitUntil([&] { return state() == StationState::Locked; }, 10s));
  TypeCode(w.hwnd, "4715");
  ASSERT_TRUE(WaitUntil([&] { return LedSeconds(w.hwnd) > 0; }, 5s)) << Led(w.hwnd);
  ASSERT_TRUE(loggedIn());

  command(PowerCommand{/*restart=*/true});
  EXPECT_TRUE(WaitUntil([&] { return Led(w.hwnd) == "LOCKED"; }, 3s)) << Led(w.hwnd);
  std::string journal;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const auto bytes = ReadAll(root_ / "journal.txt");
        journal.assign(bytes.begin(), bytes.end());
        return journal.find("InitiateShutdownW(restart, 10)") != std::string::npos;
      },
      5s));
  EXPECT_FALSE(loggedIn()) << "the period was ended before the restart";
  EXPECT_LT(SecondsLeft("4715"), left);
  EXPECT_EQ(info(), client::Czech(client::GuestText::Restarting));
}

}  // namespace
}  // namespace sentavo::e2e

namespace sentavo::e2e {
namespace {

// What the guard wrote to its console, where the test sent it.
std::string GuardLog(const fs::path& file) {
  const std::vector<std::uint8_t> bytes = ReadAll(file);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  WriteAll(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool IsLink(const fs::path& path) {
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(path.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
}

// Wine's own conversion of a Windows path to a Linux one; none under Windows.
using UnixName = char*(CDECL*)(LPCWSTR);
UnixName WineUnixName() {
  return reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
}

// Starts a Linux program with the Linux names of `paths` after `args` (Wine starts it like any,
// but cannot wait for it: the caller waits for what it does).
void RunUnix(const char* program, std::vector<std::string> args,
             const std::vector<fs::path>& paths) {
  const UnixName unixName = WineUnixName();
  for (const fs::path& p : paths) {
    char* name = unixName(p.c_str());
    args.push_back(name ? name : "");
    HeapFree(GetProcessHeap(), 0, name);
  }
  Program(program, args, "C:\\").WaitForExit(5s);
}

// A link to a folder. Wine's CreateSymbolicLinkW makes nothing, but Wine shows a Linux link as one.
void MakeFolderLink(const fs::path& link, const fs::path& target) {
  if (!WineUnixName()) {
    CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
    return;
  }
  RunUnix("Z:\\bin\\ln", {"-s"}, {target, link});
  WaitUntil([&] { return IsLink(link); }, 5s);
}

std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What a guest's program could do between the listing and the removal: a folder of the profile
// replaced by a link to files elsewhere. Nothing is removed through it.
TEST(ProfileFilesWin, NothingIsRemovedThroughALinkThatLeadsOutOfTheProfile) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const fs::path root = fs::path(temp) / ("sentavo-links-" + std::to_string(GetTickCount64()));
  const fs::path outside = fs::path("C:\\") / root.filename();
  WriteText(root / "profile" / "Downloads" / "own.txt", "the guest's");
  WriteText(outside / "keep.txt", "not the guest's");
  const fs::path link = root / "profile" / "Downloads" / "odkaz";
  MakeFolderLink(link, outside);
  ASSERT_TRUE(IsLink(link));

  const auto files = guard::OpenProfileFiles((root / "profile").wstring());
  EXPECT_EQ(files->Remove("Downloads\\odkaz\\keep.txt", guard::EntryKind::File),
            guard::RemoveOutcome::Failed);
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_EQ(files->Remove("Downloads\\own.txt", guard::EntryKind::File),
            guard::RemoveOutcome::Removed);
  EXPECT_FALSE(fs::exists(root / "profile" / "Downloads" / "own.txt"));

  if (WineUnixName()) {
    RunUnix("Z:\\bin\\rm", {"-f"}, {link});
    WaitUntil([&] { return !IsLink(link); }, 5s);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  fs::remove_all(outside, ignored);
}

// A guest's programs and files go when the period ends; the operator's shortcut, a link's target
// outside the profile and the programs' own folders stay; a file held open goes at the next
// clean-up; each clean-up is one line of the guard's log.
TEST_F(GuardE2E, WhatAGuestLeftGoesWhenThePeriodEndsAndNothingElse) {
  wchar_t buffer[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", buffer, MAX_PATH), 0u);
  const fs::path profile = buffer;
  // Names of this run alone: a run stopped halfway leaves its files to the next run's baseline.
  const std::string tag = std::to_string(GetTickCount64());
  const fs::path shortcut = profile / "Desktop" / ("Internet-" + tag + ".lnk");
  const fs::path outside = fs::path("C:\\") / ("sentavo-outside-" + tag);
  const fs::path link = profile / "Downloads" / ("odkaz-" + tag);
  struct Leftovers {
    std::vector<fs::path> paths;
    fs::path link;
    ~Leftovers() {
      if (WineUnixName() && IsLink(link)) {
        RunUnix("Z:\\bin\\rm", {"-f"}, {link});
        WaitUntil([&] { return !IsLink(link); }, 5s);
      }
      std::error_code ignored;
      for (const fs::path& p : paths) fs::remove_all(p, ignored);
    }
  } leftovers{{shortcut, outside}, link};
  WriteText(shortcut, "the operator's");
  WriteText(outside / "keep.txt", "not the guest's");
  WriteText(app_ / "SentavoGuard.cfg", "uklid=1\r\n");
  const fs::path log = app_ / "guard.log";
  guard_ = std::make_unique<Program>((app_ / "SentavoGuard.exe").string(),
                                     std::vector<std::string>{"console"}, app_.string(),
                                     std::vector<std::string>{}, log.string());
  ASSERT_TRUE(guard_->started());
  // The first clean-up after the installation, at the logon, takes the operator's baseline.
  ASSERT_TRUE(WaitUntil([&] { return Count(GuardLog(log), "the baseline was taken") == 1; }, 20s))
      << GuardLog(log);
  const LockWindowFound w = WaitForLockWindow();
  ASSERT_NE(w.hwnd, nullptr);

  IssueCode("4711", 600);
  TypeCode(w.hwnd, "4711");
  ASSERT_TRUE(WaitUntil([&] { return LedSeconds(w.hwnd) > 0; }, 5s)) << Led(w.hwnd);
  // The guest's period: a program of the system's, one of their own named as the shell, files in
  // every folder, a signed-in browser, a way out of the profile, and a file they hold open.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path ownProgram = profile / "Downloads" / tag / "explorer.exe";
  fs::create_directories(ownProgram.parent_path());
  leftovers.paths.push_back(ownProgram.parent_path());
  fs::copy_file(fs::path(self).parent_path() / "e2e_fixture.exe", ownProgram,
                fs::copy_options::overwrite_existing);
  Program notepad("C:\\windows\\system32\\notepad.exe", {}, profile.string());
  Program own(ownProgram.string(), {}, profile.string());
  ASSERT_NE(own.WaitForTopWindow(L"Driver fixture"), nullptr);
  std::vector<fs::path> left;
  for (const char* folder : {"Desktop", "Downloads", "Documents", "Pictures", "Music", "Videos",
                             "AppData\\Local\\Temp"}) {
    left.push_back(profile / folder / ("hostuv-" + tag + ".txt"));
  }
  left.push_back(profile / "AppData\\Local\\Google\\Chrome\\User Data\\Default\\Cookies");
  for (const fs::path& file : left) WriteText(file, "the guest's");
  leftovers.paths.insert(leftovers.paths.end(), left.begin(), left.end());
  MakeFolderLink(link, outside);
  ASSERT_TRUE(IsLink(link));
  const fs::path held = profile / "Documents" / ("otevreny-" + tag + ".txt");
  WriteText(held, "open");
  leftovers.paths.push_back(held);
  HANDLE open = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);

  Click(FindControl(w.hwnd, ids::kOdhlasitUseraBut));  // the guest logs off
  ASSERT_TRUE(WaitUntil([&] { return Count(GuardLog(log), "clean-up after the guest") == 1; }, 30s))
      << GuardLog(log);
  EXPECT_TRUE(notepad.WaitForExit(5s));
  EXPECT_TRUE(own.WaitForExit(5s));
  for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_FALSE(fs::exists(profile / "AppData\\Local\\Google\\Chrome\\User Data"));
  if (WineUnixName()) {
    // Wine cannot remove a Linux link to a folder: its RemoveDirectory would remove the folder
    // linked to (were it empty) and refuses otherwise. The clean-up says so and goes on.
    EXPECT_NE(GuardLog(log).find("odkaz-" + tag + " (cannot be removed)"), std::string::npos);
  } else {
    EXPECT_FALSE(IsLink(link));
  }
  EXPECT_FALSE(fs::exists(ownProgram));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(shortcut));
  EXPECT_TRUE(fs::exists(shared_ / "4711.dat"));
  EXPECT_TRUE(fs::exists(held));
  const std::string first = GuardLog(log);
  EXPECT_NE(first.find("notepad.exe"), std::string::npos) << first;
  EXPECT_NE(first.find("explorer.exe"), std::string::npos) << first;
  EXPECT_NE(first.find("otevreny-" + tag + ".txt (in use)"), std::string::npos) << first;
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(FindControl(w.hwnd, ids::kKod)); }, 5s));

  // The next period runs out; the file is no longer held and goes with the next clean-up.
  CloseHandle(open);
  IssueCode("4712", 3);
  TypeCode(w.hwnd, "4712");
  ASSERT_TRUE(WaitUntil([&] { return Count(GuardLog(log), "clean-up after the guest") == 2; }, 30s))
      << GuardLog(log);
  EXPECT_FALSE(fs::exists(held));
  EXPECT_TRUE(fs::exists(shortcut));
}

}  // namespace
}  // namespace sentavo::e2e
