// The station's report in the shared folder, the operator's commands, and the guest's warnings
// before the end of a period.
#include <algorithm>

#include "client/warnings.h"
#include "client_fakes.h"
#include "formats/station.h"

namespace sentavo::client::test {
namespace {

// Both paths carry the station's computer name, set in SetUp.
constexpr const char* kStatusFile = "S:\\codes\\stav\\PC-07.json";
constexpr const char* kCommandFile = "S:\\codes\\prikazy\\PC-07.json";

class Station : public ClientTest {
 protected:
  // The name is set before the base SetUp so the screen it starts already has it.
  void SetUp() override {
    station.computerName = "PC-07";
    ClientTest::SetUp();
  }

  // A missing or undecodable status is reported as a test failure and an empty status returned, so
  // the test goes on instead of crashing.
  StationStatus Status() const {
    const auto it = files.files.find(kStatusFile);
    if (it == files.files.end()) {
      ADD_FAILURE() << "no status file";
      return {};
    }
    const auto s = DecodeStatus(std::string(it->second.begin(), it->second.end()));
    EXPECT_TRUE(s) << "the status does not decode";
    return s.value_or(StationStatus{});
  }
  // Counts writes to the status path, so a rewrite with unchanged content is still seen.
  int StatusWrites() const {
    return static_cast<int>(std::count_if(files.writes.begin(), files.writes.end(),
                                          [](const auto& w) { return w.first == kStatusFile; }));
  }
  void Command(const std::string& json) {
    files.files[kCommandFile] = Bytes(json.begin(), json.end());
  }
  // A reusable code of `seconds`, entered and counted for one second.
  void StartPeriod(int seconds = 600) {
    // Writes the code afresh each call, so a loop that calls it again starts from the full time;
    // after the one tick, 600 shows as 599.
    PutCode("4712", IssuedCode(seconds));
    Enter("4712");
    Ticks(1);
    ASSERT_EQ(screen.countdown(), seconds - 1);
  }
  // Drains every pending request and keeps only notices, so a call also discards whatever else was
  // queued.
  std::vector<ui::NoticeRequest> Notices() {
    std::vector<ui::NoticeRequest> out;
    for (const ui::Request& r : screen.TakeRequests()) {
      if (const auto* n = std::get_if<ui::NoticeRequest>(&r)) out.push_back(*n);
    }
    return out;
  }
  static LocalTime At(int h, int m, int s) { return LocalTime{DateTime{2026, 12, 2, h, m, s}, 0}; }
};

TEST_F(Station, ReportsItsStateAtEachChangeAndEveryFiveSeconds) {
  Ticks(1);
  StationStatus s = Status();
  EXPECT_EQ(s.pc, "PC-07");
  EXPECT_EQ(s.state, StationState::Locked);
  EXPECT_EQ(s.code, "");
  EXPECT_EQ(s.secondsLeft, std::nullopt);
  // The first tick writes the first report, so the locked state dates from that tick, not from
  // Start.
  EXPECT_EQ(s.since, At(12, 0, 1));
  EXPECT_EQ(s.updated, At(12, 0, 1));
  EXPECT_FALSE(s.guarded);
  EXPECT_EQ(s.version, "1.2");
  EXPECT_EQ(s.uid, screen.view().uid);
  EXPECT_NE(std::find(environment.created.begin(), environment.created.end(), "S:\\codes\\stav"),
            environment.created.end());
  // Nothing changes for four seconds: nothing is written; the fifth brings the report again.
  Ticks(4);
  // Ticks two to five change nothing and write nothing; the sixth brings the timed report, moving
  // updated but not since.
  EXPECT_EQ(StatusWrites(), 1);
  Ticks(1);
  EXPECT_EQ(StatusWrites(), 2);
  EXPECT_EQ(Status().updated, At(12, 0, 6));
  EXPECT_EQ(Status().since, At(12, 0, 1));

  // The period starts on the tick inside StartPeriod, so since is that tick's time.
  StartPeriod(600);  // 12:00:07
  s = Status();
  EXPECT_EQ(s.state, StationState::Guest);
  EXPECT_EQ(s.code, "4712");
  EXPECT_EQ(s.secondsLeft, 599);
  EXPECT_EQ(s.since, At(12, 0, 7));
  Ticks(5);
  // Five more ticks: 599 becomes 594, and since stays at the period's start.
  EXPECT_EQ(Status().secondsLeft, 594);
  EXPECT_EQ(Status().since, At(12, 0, 7));

  screen.OnOdhlasitUseraClick();
  Ticks(1);
  EXPECT_EQ(Status().state, StationState::Locked);
  EXPECT_EQ(Status().since, At(12, 0, 13));
}

TEST_F(Station, AShareThatCannotBeWrittenCostsTheReportAndNothingElse) {
  files.readOnly.insert(kStatusFile);
  StartPeriod(600);
  Ticks(3);
  EXPECT_EQ(screen.countdown(), 596);
  // The code file keeps being written although the report cannot be: 600 less four ticks is 596 in
  // both.
  EXPECT_EQ(files.Record(CodePath("4712")).secondsLeft, 596);
  EXPECT_FALSE(files.files.contains(kStatusFile));
  files.readOnly.clear();
  // The report comes back on the next five-second round once the share takes it again.
  Ticks(5);  // the next round
  EXPECT_EQ(Status().state, StationState::Guest);
}

TEST_F(Station, LockEndsTheGuestsPeriodAsALogOffAndIsCarriedOutOnce) {
  StartPeriod(600);
  Command(R"({"command": "lock"})");
  Ticks(1);
  ExpectLocked();
  const TCodeRecord stored = files.Record(CodePath("4712"));
  EXPECT_FALSE(stored.loggedIn);
  // The lock lands on the second tick: 599 less that tick gives 598.
  EXPECT_EQ(stored.secondsLeft, 598);  // the second that ends with the lock is counted first
  EXPECT_FALSE(files.files.contains(kCommandFile));
  const StationStatus s = Status();
  EXPECT_EQ(s.state, StationState::Locked);
  ASSERT_TRUE(s.lastCommand);
  EXPECT_EQ(s.lastCommand->command, "lock");
  EXPECT_EQ(s.lastCommand->result, "ok");
  EXPECT_EQ(s.lastCommand->at, At(12, 0, 2));
  // A lock of a locked station is no error.
  Command(R"({"command": "lock"})");
  Ticks(1);
  // A second lock is carried out as a success and the station stays locked.
  EXPECT_EQ(Status().lastCommand->result, "ok");
  ExpectLocked();
}

TEST_F(Station, AddTimeGrowsTheCodeOnlyOnAGuardedStationDuringAGuestsPeriod) {
  StartPeriod(600);
  Command(R"({"command": "addTime", "minutes": 30})");
  Ticks(1);
  // 599 less one tick: the refused command adds nothing.
  EXPECT_EQ(screen.countdown(), 598) << "a guest could write this file: no time from it";
  EXPECT_TRUE(Status().lastCommand->result.starts_with("refused: this station has no guard"));

  station.guarded = true;
  Command(R"({"command": "addTime", "minutes": 30})");
  Ticks(1);
  // 597 left after this tick plus 30 minutes is 2397 s, which the LED shows as 0:39:57.
  EXPECT_EQ(screen.countdown(), 597 + 1800);
  EXPECT_EQ(files.Record(CodePath("4712")).secondsLeft, 597 + 1800);
  EXPECT_EQ(screen.view().odpocetLED, "0:39:57");
  EXPECT_EQ(Status().lastCommand->result, "ok");
  EXPECT_EQ(Status().secondsLeft, 597 + 1800);

  screen.OnOdhlasitUseraClick();
  Command(R"({"command": "addTime", "minutes": 30})");
  Ticks(1);
  EXPECT_EQ(Status().lastCommand->result, "refused: no guest period runs");
  // With no period running the refusal leaves the code's stored time unchanged.
  EXPECT_EQ(files.Record(CodePath("4712")).secondsLeft, 597 + 1800);
}

TEST_F(Station, MaintenanceEndsThePeriodTakesOnlyTheAdministratorAndOutlivesARestart) {
  StartPeriod(600);
  Command(R"({"command": "maintenance", "on": true})");
  Ticks(1);
  ExpectLocked();
  EXPECT_FALSE(files.Record(CodePath("4712")).loggedIn);
  EXPECT_EQ(Status().state, StationState::Maintenance);
  EXPECT_EQ(screen.view().infoLabel.text, Czech(GuestText::Maintenance));

  // Maintenance refuses even a valid code without marking it logged in.
  Enter("4712");  // a good code opens nothing, and leaves its record alone
  EXPECT_EQ(screen.countdown(), -1);
  EXPECT_EQ(screen.view().infoLabel.text, Czech(GuestText::Maintenance));
  EXPECT_FALSE(files.Record(CodePath("4712")).loggedIn);
  Enter("vamor");
  EXPECT_TRUE(screen.adminLoggedIn());
  Ticks(1);
  EXPECT_EQ(Status().state, StationState::Admin);
  screen.OnOdhlasitAdmina();
  Ticks(1);
  // When the administrator logs off, the station goes back to maintenance, not to plain locked.
  EXPECT_EQ(Status().state, StationState::Maintenance);
  EXPECT_EQ(screen.view().infoLabel.text, Czech(GuestText::Maintenance));

  LockScreen restarted{services};  // the PC restarted: still out of service
  // Maintenance is kept across a new LockScreen, so it survives a restart.
  restarted.Start();
  EXPECT_TRUE(restarted.maintenance());

  Command(R"({"command": "maintenance", "on": false})");
  Ticks(1);
  EXPECT_EQ(Status().state, StationState::Locked);
  EXPECT_EQ(screen.view().infoLabel.text, "");
  Enter("4712");
  // The code returns with what was stored at the maintenance lock: 600, one tick, one more at the
  // lock, 598.
  EXPECT_EQ(screen.countdown(), 598);
  LockScreen again{services};
  again.Start();
  EXPECT_FALSE(again.maintenance());
}

TEST_F(Station, RestartAndShutdownEndThePeriodFirstAndOnlyAGuardedStationAsksForThem) {
  for (const bool restart : {true, false}) {
    const std::string command = restart ? "restart" : "shutdown";
    station.guarded = false;
    // Each pass rewrites the code with 600 and starts unguarded, so both commands are tried in
    // both states.
    StartPeriod(600);
    Command(R"({"command": ")" + command + "\"}");
    Ticks(1);
    EXPECT_EQ(screen.countdown(), 598) << command;
    EXPECT_TRUE(Status().lastCommand->result.starts_with("refused: only a guarded station"));
    EXPECT_EQ(screen.TakeGuardDuties().power, std::nullopt);

    station.guarded = true;
    Command(R"({"command": ")" + command + "\"}");
    // Drains earlier requests so only the command's own notice is compared.
    Notices();
    Ticks(1);
    ExpectLocked();
    // The period is ended, and its code saved, before the power request: 599 less two ticks is
    // 597.
    EXPECT_EQ(files.Record(CodePath("4712")).secondsLeft, 597) << command;
    const std::string_view text =
        restart ? Czech(GuestText::Restarting) : Czech(GuestText::ShuttingDown);
    EXPECT_EQ(Notices(), (std::vector<ui::NoticeRequest>{{std::string(text), 10, true, true}}));
    EXPECT_EQ(screen.TakeGuardDuties().power, PowerCommand{restart});
    EXPECT_EQ(Status().lastCommand->result, "ok");
  }
}

TEST_F(Station, AMessageIsANoticeOfThirtySeconds) {
  Command(R"({"command": "message", "text": "Za 10 minut zavíráme."})");
  Ticks(1);
  EXPECT_EQ(Notices(), (std::vector<ui::NoticeRequest>{{"Za 10 minut zavíráme.", 30, false}}));
  StartPeriod(600);
  Command(R"({"command": "message", "text": "Ahoj"})");
  Ticks(1);
  // The same message is queued with its third field false while locked and true during a period.
  EXPECT_EQ(Notices(), (std::vector<ui::NoticeRequest>{{"Ahoj", 30, true}}));
}

TEST_F(Station, AFileThatIsNoCommandIsDeletedReportedAndNeverCarriedOut) {
  StartPeriod(600);
  station.guarded = true;
  const std::string longName(100, 'x');
  // Out of range minutes, an unknown command, an overlong name, broken JSON, bytes that are no
  // JSON and a file one byte over the limit: each is removed and refused while the countdown goes
  // on by one.
  for (const std::string& bad :
       {std::string(R"({"command": "addTime", "minutes": 601})"),
        std::string(R"({"command": "addTime", "minutes": -5})"),
        std::string(R"({"command": "wipe"})"), std::string(R"({"command": ")") + longName + "\"}",
        std::string("{\"command\": \"lock\""), std::string("\xff\xfe"),
        std::string(kMaxStationFileBytes + 1, ' ')}) {
    const std::int32_t before = screen.countdown();
    Command(bad);
    Ticks(1);
    EXPECT_EQ(screen.countdown(), before - 1) << bad.substr(0, 60);
    EXPECT_FALSE(files.files.contains(kCommandFile)) << bad.substr(0, 60);
    const StationStatus s = Status();
    ASSERT_TRUE(s.lastCommand);
    EXPECT_TRUE(s.lastCommand->result.starts_with("refused: ")) << s.lastCommand->result;
    // A 100-character name is reported cut to at most 32 characters.
    EXPECT_LE(s.lastCommand->command.size(), 32u);
    EXPECT_EQ(s.state, StationState::Guest);
  }
  EXPECT_TRUE(Notices().empty());
}

TEST_F(Station, ACommandThatCannotBeDeletedIsNotCarriedOut) {
  StartPeriod(600);
  files.undeletable.insert(kCommandFile);
  Command(R"({"command": "lock"})");
  Ticks(3);
  // Kept undeleted for three ticks, the lock never runs: 599 less three is 596.
  EXPECT_EQ(screen.countdown(), 596);
  EXPECT_EQ(Status().state, StationState::Guest);
  EXPECT_EQ(Status().lastCommand->result, "refused: the command file cannot be deleted");
}

// The share took the command file's removal too late to say so: the command is carried out once,
// and the same file still there is removed, not carried out again.
TEST_F(Station, ACommandWhoseRemovalTheShareDidNotAnswerIsCarriedOutOnce) {
  files.removalUnanswered.insert(kCommandFile);
  Command(R"({"command": "message", "text": "Ahoj"})");
  Ticks(1);
  // Carried out on the first tick although the file stays; the next two ticks see the same file
  // and do not repeat it.
  EXPECT_EQ(Notices().size(), 1u);
  Ticks(2);
  EXPECT_EQ(Notices().size(), 0u);
  files.removalUnanswered.clear();
  Ticks(1);
  EXPECT_EQ(Notices().size(), 0u);
  // Once removal answers, the file is removed without being carried out again.
  EXPECT_FALSE(files.files.contains(kCommandFile));
  Command(R"({"command": "message", "text": "Ahoj"})");  // the operator sends it again
  Ticks(1);
  // A new file after that is a new command and runs.
  EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(Station, ANamelessStationNeitherReportsNorTakesCommands) {
  station.computerName.clear();
  Command(R"({"command": "lock"})");
  StartPeriod(600);
  Ticks(6);
  // With no name neither the report is written nor the command file read or removed; the period
  // just counts, 599 less six ticks being 593.
  EXPECT_FALSE(files.files.contains(kStatusFile));
  EXPECT_TRUE(files.files.contains(kCommandFile));
  EXPECT_EQ(screen.countdown(), 593);
}

TEST(WarningSchedule, GivesTheWarningsStillAheadOnceEach) {
  // Arms at start, then asks at each remaining time from start less step down to zero, collecting
  // what comes due.
  auto given = [](std::int64_t start, int step = 1) {
    WarningSchedule w;
    w.Arm(start);
    std::vector<std::pair<std::int64_t, Warning>> out;
    for (std::int64_t left = start - step; left >= 0; left -= step) {
      if (const auto due = w.Due(left)) out.emplace_back(left, *due);
    }
    return out;
  };
  using P = std::vector<std::pair<std::int64_t, Warning>>;
  EXPECT_EQ(given(600), (P{{300, Warning::FiveMinutes}, {60, Warning::OneMinute}}));
  EXPECT_EQ(given(180), (P{{60, Warning::OneMinute}}));
  // Armed at exactly 300 s, the five-minute mark is not ahead, so only the one-minute warning
  // comes.
  EXPECT_EQ(given(300), (P{{60, Warning::OneMinute}}));  // five minutes: that warning is now
  EXPECT_EQ(given(30), P{});
  // Ticks that come late: the 5-minute warning given late, and the 1-minute one when the first
  // was missed altogether.
  EXPECT_EQ(given(603, 7), (P{{295, Warning::FiveMinutes}, {57, Warning::OneMinute}}));
  WarningSchedule w;
  w.Arm(400);
  // Jumping from 400 straight to 50 skips the five-minute warning entirely and gives only the
  // one-minute one; asking again at 40 gives nothing.
  EXPECT_EQ(w.Due(50), Warning::OneMinute);
  EXPECT_EQ(w.Due(40), std::nullopt);
  EXPECT_EQ(WarningText(Language::Czech, Warning::FiveMinutes), "Zbývá 5 minut.");
  EXPECT_EQ(WarningText(Language::Czech, Warning::OneMinute), "Zbývá 1 minuta.");
}

TEST_F(Station, TheGuestIsWarnedFiveAndOneMinuteBeforeTheEndAndTheTrayTipShowsTheTime) {
  StartPeriod(600);  // 599 left
  EXPECT_EQ(screen.view().trayHint, "Sentavo – zbývá 0:09:59");
  std::vector<std::pair<int, std::string>> warned;
  for (int i = 0; i < 600 && screen.countdown() > 0; ++i) {
    Ticks(1);
    for (const ui::NoticeRequest& n : Notices()) {
      // Each warning is a 15-second notice with its countdown flag set, recorded with the seconds
      // left at that tick.
      EXPECT_EQ(n.seconds, 15);
      EXPECT_TRUE(n.countdown);
      warned.emplace_back(screen.countdown(), n.text);
    }
  }
  EXPECT_EQ(warned, (std::vector<std::pair<int, std::string>>{{300, "Zbývá 5 minut."},
                                                              {60, "Zbývá 1 minuta."}}));
  Ticks(1);
  // One tick after the end the tray tip drops the time.
  EXPECT_EQ(screen.view().trayHint, "Sentavo");
}

TEST_F(Station, TheValidityWindowsCloseWarnsWhenItComesFirst) {
  clock.Set({2026, 12, 3, 17, 50, 0});  // the code is valid until 18:00:00 today
  StartPeriod(3600);
  std::vector<std::string> warned;
  for (int i = 0; i < 700 && screen.countdown() > 0; ++i) {
    Ticks(1);
    for (const ui::NoticeRequest& n : Notices()) {
      warned.push_back(FormatIso(clock.LocalNow()) + " " + n.text);
    }
  }
  // The code's 3600 s would warn much later; the warnings come at 17:55:01 and 17:59:01 because
  // the window's close, reached before the code runs out, sets the time left.
  EXPECT_EQ(warned, (std::vector<std::string>{"2026-12-03T17:55:01 Zbývá 5 minut.",
                                              "2026-12-03T17:59:01 Zbývá 1 minuta."}));
}

}  // namespace
}  // namespace sentavo::client::test
