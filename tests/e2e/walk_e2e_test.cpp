// One code from issue to expiry, with both programs running at once in one Wine session:
// SentavoAdmin issues codes into a shared folder, two SentavoClients use them, the library's
// journal shows the rights, the code files follow the countdown, "Odstranit" takes a code away.
// With "--demo DIR" it plays the same walk in DIR and leaves its screenshots in DIR\screenshots.
#include <gtest/gtest.h>
#include <windows.h>
// clang-format off
#include <commctrl.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>

#include "administration/admin_ids.h"
#include "administration/admin_texts.h"
#include "client/guest_texts.h"
#include "client/lock_screen_texts.h"
#include "client/lock_window_ids.h"
#include "driver_win.h"
#include "formats/code_record.h"
#include "formats/config_record.h"
#include "formats/issuing.h"
#include "formats/station.h"
#include "lockengine/systemlock.h"
#include "pending_win.h"
#include "platform/clock.h"
#include "platform/wide_win.h"

namespace sentavo::e2e {
namespace {

namespace fs = std::filesystem;
namespace aids = admin::ids;
namespace atext = admin::text;
namespace cids = client::ids;
namespace ctext = client::texts;

fs::path gDemoFolder;  // set by --demo

// The folders of one walk: a shared folder, the operator's working folder, two guest PCs.
class Walk : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = gDemoFolder.empty() ? fs::temp_directory_path() /
                                      ("sentavo-walk-" + std::to_string(GetCurrentProcessId()))
                                : gDemoFolder / "walk";
    fs::remove_all(root_);
    shots_ = gDemoFolder.empty() ? FromBuild(SENTAVO_SCREENSHOTS) : gDemoFolder / "screenshots";
    fs::create_directories(shots_);
    // On a real share (scripts/samba-share) when the test runs on one.
    share_ = ShareFolder("walk").value_or(root_ / "share");
    fs::remove_all(share_);
    fs::create_directories(share_);
    TConfigRecord config;
    config.asFrontApp = true;
    config.rights = DefaultIssueRights();
    config.adminPassword = "vamor";
    config.establishment = "Demo";
    config.serverPath = share_.string() + "\\";
    const auto cfg = EncodeConfigRecord(config);
    fs::create_directories(root_ / "admin");
    WriteAll(root_ / "admin" / "Sentavo.cfg", cfg);
    const fs::path clientExe = FromBuild(SENTAVO_CLIENT_EXE);
    for (const char* pc : {"pc1", "pc2"}) {
      fs::create_directories(root_ / pc);
      fs::copy_file(clientExe, root_ / pc / "SentavoClient.exe");
      fs::copy_file(clientExe.parent_path() / "lockgina.dll", root_ / pc / "lockgina.dll");
      WriteAll(root_ / pc / "Sentavo.cfg", cfg);
    }
    trial_.emplace(Journal("pc1"));
  }

  void TearDown() override {
    EndClient(pc1_);
    EndClient(pc2_);
    EndAdmin();
    trial_.reset();
    if (gDemoFolder.empty()) {
      std::error_code ignored;
      fs::remove_all(root_, ignored);
      fs::remove_all(share_, ignored);
    }
  }

  void Shot(const std::string& name) {
    EXPECT_TRUE(SaveScreenshot((shots_ / ("walk-" + name + ".png")).string()));
  }
  // Only this window, as its program draws it, even where a lock window covers the screen.
  void Shot(const std::string& name, HWND window) {
    EXPECT_TRUE(SaveWindowShot(window, (shots_ / ("walk-" + name + ".png")).string()));
  }

  // --- the operator's program ---
  HWND AdminWindow(const std::string& caption) { return admin_->WaitForTopWindow(Widen(caption)); }
  HWND AdminControl(int id) {
    return FindControl(AdminWindow(std::string(atext::kCodeWindowCaption)), id);
  }
  void ExpectAdminBox(std::string_view text) {
    const auto box = WaitForMessageBox(*admin_);
    ASSERT_TRUE(box) << "no message box, expected: " << text;
    EXPECT_EQ(box->text, text);
    EXPECT_TRUE(Answer(*box));
  }
  // `atLogin` sees the login window before the password goes in.
  void StartAdmin(const std::function<void(HWND)>& atLogin = {}) {
    admin_ = std::make_unique<Program>(FromBuild(SENTAVO_ADMIN_EXE).string(),
                                       std::vector<std::string>{}, (root_ / "admin").string());
    ASSERT_TRUE(admin_->started()) << "CreateProcess failed: " << admin_->startError();
    ExpectAdminBox(atext::kDefaultPasswordWarning);
    const HWND login = AdminWindow(std::string(atext::kLoginCaption));
    ASSERT_NE(login, nullptr);
    if (atLogin) atLogin(login);
    SetText(FindControl(login, aids::kAdminPass), L"vamor");
    Pending done(*admin_, [&] { Click(FindControl(login, aids::kOveritKodBut)); });
    ASSERT_NE(AdminWindow(std::string(atext::kCodeWindowCaption)), nullptr);
    done.wait();
  }
  void SelectTab(int index) {
    const HWND tabs = GetDlgItem(AdminControl(aids::kPages), aids::kPageTabs);
    EXPECT_TRUE(WaitUntil([&] {
      SendMessageW(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0);
      return TabCtrl_GetCurSel(tabs) == index;
    }));
  }
  // Issues a code of one hour with Alt+Tab blocked as well, one-time or reusable.
  void IssueInAdmin(const std::string& name, bool reusable) {
    SelectTab(2);  // "Vytváření kódů"
    SetText(AdminControl(aids::kKod), Widen(name));
    Click(AdminControl(aids::kOneHour));
    if (!IsChecked(AdminControl(aids::RightBox(Right::alttab))))
      Click(AdminControl(aids::RightBox(Right::alttab)));
    if (IsChecked(AdminControl(aids::kCanDivide)) != reusable)
      Click(AdminControl(aids::kCanDivide));
    EXPECT_TRUE(ChooseItem(AdminControl(aids::kTypKodu), 0));
    const HWND save = AdminControl(aids::kUlozitKod);
    Pending done(*admin_, [save] { Click(save); });
    ExpectAdminBox(atext::kCodeCreated);
    done.wait();
  }
  void DeleteInAdmin(const std::string& name) {
    SelectTab(1);  // "Vydané kódy"
    const HWND list = AdminControl(aids::kVydane);
    const int index =
        static_cast<int>(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(Widen(name).c_str())));
    ASSERT_GE(index, 0) << name << " is not on the list";
    const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    const LPARAM at = MAKELPARAM(20, (index - top) * height + height / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    // "Odstranit" acts on the selection: the press waits until the click selected this entry.
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == index; }))
        << name << " was not selected";
    Click(AdminControl(aids::kOdstranit));
  }
  // As an operator ends it: closing the code window leads back to the login window, whose
  // "Konec" ends the program.
  void EndAdmin() {
    if (!admin_) return;
    if (!admin_->WaitForExit(0ms)) {
      if (const HWND codes = admin_->FindTopWindow(Widen(atext::kCodeWindowCaption)))
        PostMessageW(codes, WM_CLOSE, 0, 0);
      if (const HWND login = AdminWindow(std::string(atext::kLoginCaption))) {
        Click(FindControl(login, aids::kKonecBut));
        EXPECT_EQ(admin_->WaitForExit(10s), 0u);
      }
    }
    admin_.reset();
  }

  // --- the guest PCs ---
  std::unique_ptr<Program> StartClient(const char* pc) {
    auto client = std::make_unique<Program>((root_ / pc / "SentavoClient.exe").string(),
                                            std::vector<std::string>{}, (root_ / pc).string());
    EXPECT_TRUE(client->started()) << "CreateProcess failed: " << client->startError();
    // Past the logon component's notice.
    const HWND window = WaitForTopWindowPastBoxes(*client, Widen(ctext::kWindowCaption));
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil(
        [&] { return TextUtf8(FindControl(window, cids::kOdpocetLED)) == "LOCKED"; }, 5s));
    return client;
  }
  // The library's trial mode is the machine's: one journal for both PCs of this Wine prefix.
  fs::path Journal(const char*) const { return root_ / "journal.txt"; }
  std::string JournalText(const char* pc) const {
    const auto bytes = ReadAll(Journal(pc));
    return {bytes.begin(), bytes.end()};
  }
  static HWND ClientControl(Program& client, int id) {
    return FindControl(client.WaitForTopWindow(Widen(ctext::kWindowCaption)), id);
  }
  static std::string ClientText(Program& client, int id) {
    return TextUtf8(ClientControl(client, id));
  }
  static void TypeCode(Program& client, const std::string& code) {
    SetText(ClientControl(client, cids::kKod), Widen(code));
    TypeChar(ClientControl(client, cids::kKod), L'\r');
  }
  // A guest PC taken out of service: the administrator logs in on the lock screen, and "Zrušit"
  // lifts every block, takes the client out of the machine's run-once list and ends it. Killed,
  // or ended any other way, a client stays on that list, and the next wineboot in this prefix
  // would start it again and wait for it for ever.
  static void EndClient(std::unique_ptr<Program>& client) {
    if (!client) return;
    if (!client->WaitForExit(0ms)) {
      TypeCode(*client, "vamor");
      const bool admin =
          WaitUntil([&] { return IsVisible(ClientControl(*client, cids::kZrusitBut)); }, 5s);
      EXPECT_TRUE(admin) << "the administrator could not log in on the lock screen";
      if (admin) Click(ClientControl(*client, cids::kZrusitBut));
      EXPECT_EQ(client->WaitForExit(10s), 0u);
    }
    client.reset();
  }
  static bool ClientInRunOnce() {
    return RegGetValueW(HKEY_LOCAL_MACHINE, Widen(lockengine::kRunOnceKey).c_str(),
                        Widen(lockengine::kFrontAppValue).c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
  }
  // Within 5 s; a failure names the line the client shows instead.
  static ::testing::AssertionResult InfoIs(Program& client, std::string_view text) {
    std::string shown;
    if (WaitUntil([&] { return (shown = ClientText(client, cids::kInfoLabel)) == text; }, 5s)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the client shows \"" << shown << "\"";
  }
  TCodeRecord Code(const std::string& name) const {
    return DecodeCodeRecord(ReadWhole(share_ / (name + ".dat"), kCodeRecordSize))
        .value_or(TCodeRecord{});
  }

  // A guest's period through an outage the share control script makes with `stop`, ended with
  // `back`.
  void PeriodThroughAnOutage(const char* stop, const char* back);
  // The operator's overview, the PC `pc` in `list`, through a stopped SMB server.
  void OperatorThroughAnOutage(HWND list, const std::string& pc);
  fs::path root_, shots_, share_;
  std::optional<TrialMode> trial_;  // before the programs: they go first
  std::unique_ptr<Program> admin_, pc1_, pc2_;
};

TEST_F(Walk, OneCodeFromIssueToExpiry) {
  // 1. The operator issues a reusable and a one-time code of 3600 seconds.
  StartAdmin();
  IssueInAdmin("host-deleny", true);
  IssueInAdmin("host-jednou", false);
  Shot("1-admin-issued");
  TCodeRecord fresh = Code("host-deleny");
  EXPECT_TRUE(fresh.active);
  EXPECT_FALSE(fresh.loggedIn);
  EXPECT_EQ(fresh.secondsLeft, 3600);
  EXPECT_EQ(fresh.establishment, "Demo");

  // 2. A guest PC shows "locked"; the guest types the code and the PC opens with its rights.
  pc1_ = StartClient("pc1");
  Shot("2-client-locked");
  EXPECT_TRUE(ClientInRunOnce());  // "asFrontApp": the client comes back after a restart
  const std::size_t before = JournalText("pc1").size();
  TypeCode(*pc1_, "host-deleny");
  ASSERT_TRUE(InfoIs(*pc1_, client::Czech(client::GuestText::UserLoggedIn)));
  const std::string rights = JournalText("pc1").substr(before);
  EXPECT_NE(rights.find("wlDisableKey(0, 9, 1, 1)"), std::string::npos)
      << rights;  // Alt+Tab stays blocked
  EXPECT_NE(rights.find("wlDisableKey(0, 27, 1, 0)"), std::string::npos)
      << rights;  // Alt+Esc is let through

  // 3. The countdown runs and the code file follows it second by second.
  ASSERT_TRUE(WaitUntil([&] { return Code("host-deleny").loggedIn; }, 5s));
  const int first = Code("host-deleny").secondsLeft;
  ASSERT_TRUE(WaitUntil([&] { return Code("host-deleny").secondsLeft <= first - 2; }, 6s));
  EXPECT_TRUE(Code("host-deleny").loggedIn);
  EXPECT_EQ(ClientText(*pc1_, cids::kOdpocetLED).substr(0, 5), "0:59:");
  Shot("3-client-period");

  // 4. A second PC refuses the code while the first one uses it.
  pc2_ = StartClient("pc2");
  TypeCode(*pc2_, "host-deleny");
  EXPECT_TRUE(InfoIs(*pc2_, client::Czech(client::GuestText::AlreadyLoggedIn)));
  Shot("4-second-pc-refuses");
  EndClient(pc2_);
  EXPECT_FALSE(ClientInRunOnce());

  // 5. The guest logs off: the time left is written back, the reusable code stays active.
  Click(ClientControl(*pc1_, cids::kOdhlasitUseraBut));
  ASSERT_TRUE(WaitUntil([&] { return !Code("host-deleny").loggedIn; }, 5s));
  TCodeRecord paused = Code("host-deleny");
  EXPECT_TRUE(paused.active);
  EXPECT_LT(paused.secondsLeft, 3600);
  EXPECT_GT(paused.secondsLeft, 3500);
  EXPECT_TRUE(WaitUntil([&] { return ClientText(*pc1_, cids::kOdpocetLED) == "LOCKED"; }, 5s));

  // ... and a one-time code is used up by its log-off.
  TypeCode(*pc1_, "host-jednou");
  ASSERT_TRUE(InfoIs(*pc1_, client::Czech(client::GuestText::UserLoggedIn)));
  ASSERT_TRUE(WaitUntil([&] { return Code("host-jednou").loggedIn; }, 5s));
  Click(ClientControl(*pc1_, cids::kOdhlasitUseraBut));
  ASSERT_TRUE(WaitUntil([&] { return !Code("host-jednou").loggedIn; }, 5s));
  EXPECT_FALSE(Code("host-jednou").active);

  // 6. A short code expires with its message.
  IssueRequest shortCode;
  shortCode.rights = DefaultIssueRights();
  shortCode.seconds = 2;
  shortCode.establishment = "Demo";
  const DateTime now = SystemClock().LocalNow();
  shortCode.validFrom = AddDays(now, -1);
  shortCode.validTo = AddDays(now, 1);
  WriteAll(share_ / "kratky.dat",
           EncodeCodeRecord(BuildIssuedRecord(shortCode, now, CzechFormats())));
  TypeCode(*pc1_, "kratky");
  ASSERT_TRUE(WaitUntil(
      [&] {
        return ClientText(*pc1_, cids::kInfoLabel) == client::Czech(client::GuestText::TimeUp);
      },
      8s));
  // On a slow share the last write may come a second or two after the lock.
  EXPECT_TRUE(WaitUntil(
      [&] {
        const TCodeRecord used = Code("kratky");
        return !used.active && used.secondsLeft == 0;
      },
      5s));
  Shot("5-client-expired");

  // 7. "Odstranit" removes the code file; the guest PC then refuses the code as nonexistent.
  DeleteInAdmin("host-deleny");
  ASSERT_TRUE(WaitUntil([&] { return !fs::exists(share_ / "host-deleny.dat"); }, 5s));
  Shot("6-admin-deleted", AdminWindow(std::string(atext::kCodeWindowCaption)));
  TypeCode(*pc1_, "host-deleny");
  EXPECT_TRUE(InfoIs(*pc1_, client::Czech(client::GuestText::CodeMissing)));
  Shot("7-client-refuses-deleted");

  // 8. Both programs end as their operators end them; no client is left to start at the next boot.
  EndClient(pc1_);
  EXPECT_FALSE(ClientInRunOnce());
  EndAdmin();
}

// The shared folder stops answering during a guest's period: every smbd is stopped, as a server
// that hangs (tests/e2e/samba_share_test.sh gives the command that stops and resumes it). The lock
// window answers every message, the countdown runs on and the period ends on its second; a code
// typed meanwhile is not used. Once the server is back the code file says so within seconds, and
// the usage log, written with the next period's line, holds each period once.
TEST_F(Walk, APeriodEndsOnTimeWhileTheShareDoesNotAnswer) {
  PeriodThroughAnOutage("pause", "resume");
}

TEST_F(Walk, APeriodEndsOnTimeWhileTheShareIsKilledAndStartedAgain) {
  PeriodThroughAnOutage("kill", "start");
}

// The share's folder is read-only for the stations: every write is refused at once, reads answer.
TEST_F(Walk, APeriodEndsOnTimeWhileTheShareIsReadOnly) {
  PeriodThroughAnOutage("readonly", "writable");
}

void Walk::PeriodThroughAnOutage(const char* stop, const char* back) {
  if (!ShareControl()) GTEST_SKIP() << "needs the SMB share: tests/e2e/samba_share_test.sh";
  const auto server = [](const char* what) { ASSERT_TRUE(ControlShare(what)); };
  const auto put = [&](const char* name, int seconds) {
    IssueRequest q;
    q.rights = DefaultIssueRights();
    q.seconds = seconds;
    q.establishment = "Demo";
    const DateTime now = SystemClock().LocalNow();
    q.validFrom = AddDays(now, -1);
    q.validTo = AddDays(now, 1);
    WriteAll(share_ / (std::string(name) + ".dat"),
             EncodeCodeRecord(BuildIssuedRecord(q, now, CzechFormats())));
  };
  put("vypadek", 20);
  put("potom", 2);
  pc1_ = StartClient("pc1");
  TypeCode(*pc1_, "vypadek");
  ASSERT_TRUE(InfoIs(*pc1_, client::Czech(client::GuestText::UserLoggedIn)));
  ASSERT_TRUE(WaitUntil([&] { return Code("vypadek").loggedIn; }, 5s));
  const HWND window = pc1_->WaitForTopWindow(Widen(ctext::kWindowCaption));
  const HWND led = FindControl(window, cids::kOdpocetLED);
  const HWND info = FindControl(window, cids::kInfoLabel);

  // The first second of the period is on the LED.
  ASSERT_TRUE(WaitUntil([&] { return TextUtf8(led).size() == 7; }, 5s)) << TextUtf8(led);
  server(stop);
  // Whatever fails below, the server answers again before the programs are ended.
  std::shared_ptr<void> stoppedServer(nullptr, [&](void*) { server(back); });
  const PeriodEndWatched w =
      WatchPeriodEnd(window, led, info, client::Czech(client::GuestText::TimeUp), 30s);
  EXPECT_EQ(TextUtf8(info), client::Czech(client::GuestText::TimeUp));
  if (std::string_view(stop) == "readonly") {
    // The share answers reads: the code file still says what it said before the outage.
    EXPECT_TRUE(Code("vypadek").loggedIn) << "the share took a write";
  } else {
    // A code typed now waits for the share a moment, then the guest is told; nothing is used.
    TypeCode(*pc1_, "potom");
    EXPECT_TRUE(InfoIs(*pc1_, client::Czech(client::GuestText::ShareNotAnswering)));
  }
  stoppedServer.reset();
  const auto ms = [](auto d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  };
  ASSERT_TRUE(w.due && w.locked) << "the countdown did not run, or the PC did not lock";
  std::printf("share %s: locked %lld ms from the period's end; slowest WM_NULL %lld ms\n", stop,
              ms(*w.locked - *w.due), ms(w.slowest));
  EXPECT_LT(*w.locked - *w.due, 1s);
  EXPECT_GT(*w.locked - *w.due, -1s);
  EXPECT_LT(w.slowest, 500ms);

  ASSERT_TRUE(WaitUntil(
      [&] {
        const TCodeRecord after = Code("vypadek");
        return !after.loggedIn && !after.active && after.secondsLeft == 0;
      },
      15s))  // a server started again answers within seconds
      << "the code file did not catch up: " << Code("vypadek").secondsLeft << " s left, "
      << (Code("vypadek").loggedIn ? "in use" : "not in use");
  TypeCode(*pc1_, "potom");
  ASSERT_TRUE(WaitUntil(
      [&] {
        return ClientText(*pc1_, cids::kInfoLabel) == client::Czech(client::GuestText::TimeUp);
      },
      8s));
  std::string log;
  ASSERT_TRUE(WaitUntil(
      [&] {
        log.clear();
        std::error_code error;
        for (const auto& f : fs::directory_iterator(share_ / "log", error)) {
          const auto bytes = ReadAll(f.path());
          log.append(bytes.begin(), bytes.end());
        }
        return log.find(";potom;") != std::string::npos;
      },
      // A line the share did not take is tried again every 10 s; a server started again may
      // still refuse the first try.
      25s))
      << "the log holds: " << log << "; waiting beside the program: " << [&] {
           const auto bytes = ReadAll(root_ / "pc1" / "Sentavo.logq");
           return std::string(bytes.begin(), bytes.end());
         }();
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(";vypadek;"), 1u) << log;
  EXPECT_EQ(count(";potom;"), 1u) << log;
}

// The operator's overview with a real guest PC beside a report of another PC (this test's Wine
// prefix is one computer, so the second PC only writes its report): the overview follows the real
// PC from locked to a guest's period, its "Zamknout" locks that PC and no other, and its
// "Zpráva…" reaches the guest.
TEST_F(Walk, TheOverviewFollowsARealPcAndItsCommandsReachIt) {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  GetComputerNameW(name, &size);
  const std::string pc = Narrow(std::wstring(name, size));
  fs::create_directories(share_ / "stav");
  StationStatus other;
  other.pc = "PC-VEDLE";
  other.state = StationState::Locked;
  other.since = other.updated =
      LocalTime{SystemClock().LocalNow(), SystemClock().UtcOffsetMinutes()};
  other.guarded = true;
  other.version = "1.2";
  const std::string otherJson = EncodeStatus(other);
  WriteAll(share_ / "stav" / "PC-VEDLE.json",
           std::span(reinterpret_cast<const std::uint8_t*>(otherJson.data()), otherJson.size()));

  StartAdmin();
  pc1_ = StartClient("pc1");
  IssueInAdmin("walk-prehled", /*reusable=*/true);
  SelectTab(0);  // "Přehled"
  const HWND list = AdminControl(aids::kPrehled);
  ASSERT_NE(list, nullptr);
  const auto rowOf = [&](const std::string& station) {
    for (int r = 0; r < ListViewCount(list); ++r) {
      if (ListViewText(list, r, 0) == station) return r;
    }
    return -1;
  };
  ASSERT_TRUE(WaitUntil([&] { return rowOf(pc) >= 0 && rowOf("PC-VEDLE") >= 0; }, 10s))
      << ListViewCount(list) << " rows";
  EXPECT_TRUE(WaitUntil([&] { return ListViewText(list, rowOf(pc), 1) == "Zamčeno"; }, 10s));
  EXPECT_EQ(ListViewText(list, rowOf(pc), 6), "ne");  // no guard here

  TypeCode(*pc1_, "walk-prehled");
  ASSERT_TRUE(WaitUntil([&] { return ListViewText(list, rowOf(pc), 1) == "Host"; }, 10s))
      << ListViewText(list, rowOf(pc), 1) << "; the client shows \""
      << ClientText(*pc1_, cids::kInfoLabel)
      << "\"; under the list: " << TextUtf8(AdminControl(aids::kPrikazInfo))
      << "; the PC's status file: " << [&] {
           const auto bytes = ReadAll(share_ / "stav" / (pc + ".json"));
           return std::string(bytes.begin(), bytes.end());
         }();
  EXPECT_EQ(ListViewText(list, rowOf(pc), 2), "walk-prehled");
  const std::string left = ListViewText(list, rowOf(pc), 3);
  EXPECT_TRUE(left == "1:00:00" || left.starts_with("0:59:")) << left;
  EXPECT_EQ(ListViewText(list, rowOf("PC-VEDLE"), 1), "Zamčeno");
  Shot("6-admin-overview", AdminWindow(std::string(atext::kCodeWindowCaption)));

  // "Zpráva…" to the real PC: the guest sees it.
  ASSERT_TRUE(ListViewSelect(list, rowOf(pc)))
      << "row " << rowOf(pc) << " of " << ListViewCount(list)
      << "; under the list: " << TextUtf8(AdminControl(aids::kPrikazInfo));
  const HWND zprava = AdminControl(aids::kZprava);
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(zprava); }));
  {
    Pending click(*admin_, [&] { Click(zprava); });
    const auto dialog = WaitForMessageBox(*admin_);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, atext::kMessageCaption);
    SetText(GetDlgItem(dialog->hwnd, aids::kInputEdit), L"Za 10 minut zavíráme.");
    EXPECT_TRUE(Answer(*dialog));
    click.wait();
  }
  ProcessWindow notice;
  EXPECT_TRUE(WaitUntil(
      [&] {
        return (notice = FindVisibleWindow(Widen(client::Czech(client::GuestText::NoticeCaption))))
                   .hwnd != nullptr;
      },
      10s));
  if (notice.hwnd) {
    EXPECT_EQ(notice.pid, pc1_->pid());
    EXPECT_EQ(TextUtf8(FindControl(notice.hwnd, cids::kNoticeText)), "Za 10 minut zavíráme.");
  }

  // "Zamknout": the real PC locks, the other PC gets no command.
  const HWND zamknout = AdminControl(aids::kZamknout);
  ASSERT_TRUE(ListViewSelect(list, rowOf(pc)))
      << "row " << rowOf(pc) << " of " << ListViewCount(list)
      << "; under the list: " << TextUtf8(AdminControl(aids::kPrikazInfo));
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(zamknout); }));
  const auto sent = std::chrono::steady_clock::now();
  Click(zamknout);
  ASSERT_TRUE(WaitUntil([&] { return ClientText(*pc1_, cids::kOdpocetLED) == "LOCKED"; }, 10s));
  std::printf("Zamknout to the PC locked: %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - sent)
                                         .count()));
  EXPECT_FALSE(Code("walk-prehled").loggedIn);
  EXPECT_FALSE(fs::exists(share_ / "prikazy" / "PC-VEDLE.json"));
  EXPECT_TRUE(WaitUntil([&] { return ListViewText(list, rowOf(pc), 1) == "Zamčeno"; }, 10s));
  if (ShareControl()) OperatorThroughAnOutage(list, pc);
}

// On the SMB share, every smbd stopped while the operator works: the overview keeps its list and
// says since when the share does not answer; "Zamknout" waits at most 10 s with the window
// answering, then says that the command was not written, and none reaches the PC; the line goes by
// itself once the share answers. A WM_NULL round trip to the window every 100 ms meanwhile.
void Walk::OperatorThroughAnOutage(HWND list, const std::string& pc) {
  const HWND window = AdminWindow(std::string(atext::kCodeWindowCaption));
  const HWND info = AdminControl(aids::kPrikazInfo);
  const std::string notAnswering = "Sdílená složka neodpovídá (od ";
  std::chrono::steady_clock::duration slowest{};
  const auto watch = [&](const std::function<bool()>& until, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      const auto sent = std::chrono::steady_clock::now();
      DWORD_PTR answer = 0;
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &answer);
      slowest = std::max(slowest, std::chrono::steady_clock::now() - sent);
      if (until()) return true;
      Sleep(100);
    }
    return false;
  };
  int row = -1;
  for (int r = 0; r < ListViewCount(list); ++r) {
    if (ListViewText(list, r, 0) == pc) row = r;
  }
  ASSERT_TRUE(ListViewSelect(list, row)) << "row " << row;

  ASSERT_TRUE(ControlShare("pause"));
  std::shared_ptr<void> stoppedServer(nullptr, [](void*) { ControlShare("resume"); });
  const auto stopped = std::chrono::steady_clock::now();
  EXPECT_TRUE(watch([&] { return TextUtf8(info).starts_with(notAnswering); }, 15s))
      << TextUtf8(info);
  const auto said = std::chrono::steady_clock::now();
  EXPECT_EQ(ListViewText(list, row, 0), pc);  // the list stays
  Shot("7-admin-share-not-answering", window);

  Pending click(*admin_, [&] { Click(AdminControl(aids::kZamknout)); });
  std::optional<MessageBoxInfo> box;
  EXPECT_TRUE(watch([&] { return (box = FindMessageBox(*admin_)).has_value(); }, 20s));
  if (box) {
    // The mount gives up on a stopped server after 10 s of its own: a command whose write was the
    // first to wait then fails with the mount's error, at about the time the wait would end.
    EXPECT_TRUE(box->text.starts_with("Příkaz pro " + pc + " nelze zapsat: ")) << box->text;
    Answer(*box);
  }
  click.wait();
  stoppedServer.reset();
  EXPECT_TRUE(WaitUntil([&] { return !TextUtf8(info).starts_with(notAnswering); }, 20s))
      << TextUtf8(info);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(share_ / "prikazy" / (pc + ".json")); }, 10s));
  const auto ms = [](auto d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  };
  std::printf("share stopped: the overview said so after %lld ms; slowest WM_NULL %lld ms\n",
              ms(said - stopped), ms(slowest));
  EXPECT_LT(slowest, 500ms);
}

}  // namespace
}  // namespace sentavo::e2e

int main(int argc, char** argv) {
  // What the walks print reaches a log at once, also from a run that is killed midway.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // "--demo DIR" before GoogleTest sees the arguments.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--demo") {
      sentavo::e2e::gDemoFolder = argv[i + 1];
      for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
      argc -= 2;
      break;
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

namespace sentavo::e2e {
namespace {

// Every screen of both programs at the display's scale as Windows gives it (tests/demo/
// dpi_screenshots.sh runs this at 100, 150 and 200 %): the lock screen locked and in a period, the
// guest's notice, SentavoAdmin's login window, each of its tabs, the voucher dialog and the
// one-line dialogs. No control is cut off by its window, and a picture of each is kept, named with
// the scale.
TEST_F(Walk, EveryScreenFitsItsWindowAtTheDisplaysScale) {
  const std::string scale = std::to_string(MulDiv(static_cast<int>(GetDpiForSystem()), 100, 96));
  auto keep = [&](const std::string& what, HWND window) {
    EXPECT_EQ(ControlsCutOff(window), std::vector<std::string>{})
        << what << " at " << scale << " %";
    EXPECT_TRUE(
        SaveWindowShot(window, (shots_ / ("scale-" + what + "-" + scale + ".png")).string()));
  };
  StartAdmin([&](HWND login) { keep("admin-login", login); });
  const HWND codes = AdminWindow(std::string(atext::kCodeWindowCaption));
  const char* tabs[] = {"admin-overview", "admin-issued", "admin-creation", "admin-settings",
                        "admin-statistics"};
  for (int tab = 0; tab < 5; ++tab) {
    SelectTab(tab);
    Sleep(300);
    keep(tabs[tab], codes);
  }
  // A dialog of the program, shown and closed again, which changes nothing.
  auto keepDialog = [&](const std::string& what, int button) {
    Pending click(*admin_, [&] { Click(AdminControl(button)); });
    const auto dialog = WaitForMessageBox(*admin_);
    ASSERT_TRUE(dialog) << what;
    Sleep(300);
    keep(what, dialog->hwnd);
    PostMessageW(dialog->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    click.wait();
  };
  SelectTab(2);  // "Vytváření kódů"
  EXPECT_TRUE(ChooseItem(AdminControl(aids::kTypKodu), 0));
  keepDialog("admin-vouchers", aids::kTiskPoukazek);
  IssueInAdmin("skala", /*reusable=*/true);
  pc1_ = StartClient("pc1");
  const HWND lock = pc1_->WaitForTopWindow(Widen(ctext::kWindowCaption));
  keep("lock-screen", lock);
  // The guest's English, whose captions run longer.
  Click(ClientControl(*pc1_, cids::kLanguageBut));
  ASSERT_TRUE(WaitUntil([&] {
    return ClientText(*pc1_, cids::kLabel1) ==
           client::GuestString(client::Language::English, client::GuestText::Label1);
  }));
  Sleep(300);
  keep("lock-screen-english", lock);
  Click(ClientControl(*pc1_, cids::kLanguageBut));
  ASSERT_TRUE(WaitUntil([&] {
    return ClientText(*pc1_, cids::kLabel1) == client::Czech(client::GuestText::Label1);
  }));
  TypeCode(*pc1_, "skala");
  ASSERT_TRUE(
      WaitUntil([&] { return ClientText(*pc1_, cids::kOdpocetLED).starts_with("0:59"); }, 10s));
  keep("lock-screen-period", lock);

  // The operator's one-line dialogs, for the PC in the list.
  SelectTab(0);  // "Přehled"
  const HWND list = AdminControl(aids::kPrehled);
  ASSERT_TRUE(WaitUntil([&] { return ListViewCount(list) > 0; }, 10s));
  ASSERT_TRUE(ListViewSelect(list, 0));
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(AdminControl(aids::kPridatCas)); }));
  keepDialog("admin-add-time", aids::kPridatCas);
  keepDialog("admin-message", aids::kZprava);
  {  // The question before an action on the whole PC, answered "No".
    Pending click(*admin_, [&] { Click(AdminControl(aids::kRestartovat)); });
    const auto box = WaitForMessageBox(*admin_);
    ASSERT_TRUE(box);
    Sleep(300);
    keep("admin-confirm", box->hwnd);
    EXPECT_TRUE(Answer(*box, IDNO));
    click.wait();
  }

  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  GetComputerNameW(name, &size);
  fs::create_directories(share_ / "prikazy");
  const std::string message = EncodeCommand(MessageCommand{
      "Za deset minut zavíráme. Uložte si prosím rozdělanou práci, počítače se pak zamknou."});
  WriteAll(share_ / "prikazy" / (Narrow(std::wstring(name, size)) + ".json"),
           std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
  ProcessWindow notice;
  ASSERT_TRUE(WaitUntil(
      [&] {
        return (notice = FindVisibleWindow(Widen(client::Czech(client::GuestText::NoticeCaption))))
                   .hwnd != nullptr;
      },
      10s));
  Sleep(300);
  keep("notice", notice.hwnd);
  Click(notice.hwnd);
  Click(ClientControl(*pc1_, cids::kOdhlasitUseraBut));
  EXPECT_TRUE(WaitUntil([&] { return ClientText(*pc1_, cids::kOdpocetLED) == "LOCKED"; }, 5s));
}

}  // namespace
}  // namespace sentavo::e2e
