// The guest's break: the period stands still behind the lock with its code reserved, resumes where
// it stopped for that code alone, and ends as a log-off when the break runs out or the operator
// locks the PC.
#include <algorithm>

#include "client/guest_break.h"
#include "client/idle_watch.h"
#include "client_fakes.h"
#include "formats/station.h"
#include "formats/usage_log.h"

namespace sentavo::client::test {
namespace {

// Paths for the station PC-07, which Break::SetUp names before the client starts.
constexpr const char* kStatusFile = "S:\\codes\\stav\\PC-07.json";
constexpr const char* kLog = "S:\\codes\\log\\PC-07-2026-12.csv";
// The lock label while a break stands, and the refusal given to any other code during it.
constexpr const char* kOnBreak = "Přestávka – čas se nepočítá. Pro pokračování zadejte svůj kód.";
constexpr const char* kReserved = "Počítač je rezervován do konce přestávky.";

// SetLongest clamps to 0..120 minutes and Allowed is true only above zero. With 2 minutes a break
// lasts 120 s on the monotonic clock: 800 ms in, 119.2 s remain and show as 120, and it runs out
// exactly at 800 + 119199 + 1 = 120000 ms.
TEST(GuestBreakTime, CountsUpOnTheMonotonicClockAndIsCutToTheAllowedRange) {
  struct Case {
    int set, longest;
  } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {120, 120}, {500, 120}};
  ManualClock clock{{2026, 12, 2, 12, 0, 0}};
  GuestBreak b(clock);
  for (const Case& c : cases) {
    b.SetLongest(c.set);
    EXPECT_EQ(b.longest(), c.longest) << c.set;
    EXPECT_EQ(b.Allowed(), c.longest > 0) << c.set;
  }
  b.SetLongest(2);
  b.Begin("S:\\codes\\4712.dat", 590);
  EXPECT_EQ(b.SecondsLeft(), 120);
  clock.AdvanceMilliseconds(800);
  EXPECT_EQ(b.SecondsLeft(), 120);     // 119.2 s show as 120
  clock.Set({2026, 12, 2, 15, 0, 0});  // a changed wall clock moves nothing
  EXPECT_EQ(b.SecondsLeft(), 120);
  clock.AdvanceMilliseconds(119'199);
  EXPECT_FALSE(b.RunOut());
  clock.AdvanceMilliseconds(1);
  EXPECT_TRUE(b.RunOut());
  // Begin keeps the period's time left as given, for the resume.
  EXPECT_EQ(b.periodSecondsLeft(), 590);
}

// With the default ten minutes (600 s) the warning comes at 600 s idle, a smaller idle value means
// input and cancels it, and the break follows a minute after the warning: warned at 601, break at
// 661, not 660. After the break nothing happens until 600 s is reached again.
TEST(IdleWatchSchedule, WarnsAtTheIdleMinutesCancelsOnInputAndBreaksAMinuteAfterTheWarning) {
  using S = IdleStep;
  struct Case {
    std::uint32_t idle;
    IdleStep step;
  } cases[] = {{599, S::None}, {600, S::Warn}, {630, S::None}, {4, S::Cancel},
               {5, S::None},   {601, S::Warn}, {660, S::None}, {661, S::Break},
               {900, S::None}, {1, S::None},   {600, S::Warn}};
  IdleWatch watch;
  for (const Case& c : cases) EXPECT_EQ(watch.Step(c.idle), c.step) << c.idle;
  // Setting 0 withdraws a standing warning and stops watching; the setting clamps to 0..120 like
  // the break.
  watch.SetMinutes(0);  // turned off while a warning stands
  EXPECT_EQ(watch.Step(700), S::Cancel);
  EXPECT_EQ(watch.Step(100'000), S::None);
  watch.SetMinutes(-1);
  EXPECT_EQ(watch.minutes(), 0);
  watch.SetMinutes(500);
  EXPECT_EQ(watch.minutes(), 120);
}

class Break : public ClientTest {
 protected:
  // The name must be set before ClientTest::SetUp starts the client, so the status file and usage
  // log carry it.
  void SetUp() override {
    station.computerName = "PC-07";
    ClientTest::SetUp();
  }
  // The administrator sets the longest break (and the clean-up) and saves.
  void Settings(const std::string& minutes, bool cleanup = false, const std::string& idle = "10") {
    Enter("vamor");
    screen.OnPrestavkaNejvyseChanged(minutes);
    screen.OnNecinnostChanged(idle);
    screen.OnUklidPoHostoviChanged(cleanup);
    screen.OnUlozitDefault();
    screen.OnOdhlasitAdmina();
  }
  // After ten ticks a 600 s code has 590 left, the figure the tests below expect stored and
  // resumed.
  void StartPeriod(int seconds = 600) {
    PutCode("4712", IssuedCode(seconds));
    Enter("4712");
    Ticks(10);
    ASSERT_EQ(screen.countdown(), seconds - 10);
  }
  void TakeBreak() {
    ASSERT_TRUE(screen.view().prestavkaBut.visible);
    screen.OnPrestavkaClick();
  }
  // Delivers an InputIdle event whose index carries the idle seconds, then one timer tick, so
  // every call also uses one second.
  void IdleTick(std::uint32_t idleSeconds) {
    LockEvent e = MakeEvent(LockEventKind::InputIdle);
    e.index = idleSeconds;
    screen.Handle(e);
    Ticks(1);
  }
  // at() throws, failing the test, if the status file was never written; an undecodable file
  // yields a default StationStatus.
  StationStatus Status() const {
    const Bytes& text = files.files.at(kStatusFile);
    return DecodeStatus(std::string(text.begin(), text.end())).value_or(StationStatus{});
  }
  std::vector<UsageLine> Lines() const {
    const auto it = files.files.find(kLog);
    return it == files.files.end()
               ? std::vector<UsageLine>{}
               : DecodeUsageLines(std::string(it->second.begin(), it->second.end()));
  }
};

TEST_F(Break, StopsTheClockKeepsTheCodeClaimedAndResumesWhereItStopped) {
  StartPeriod(600);
  TakeBreak();
  const LockScreenView& v = screen.view();
  EXPECT_TRUE(v.stayOnTop);
  EXPECT_TRUE(std::all_of(v.switches.begin(), v.switches.end(), [](bool s) { return s; }));
  EXPECT_TRUE(v.kod.enabled);
  EXPECT_FALSE(v.prestavkaBut.visible);
  EXPECT_EQ(v.infoLabel.text, kOnBreak);
  // After 120 s of break the LED shows 0:08:00, so the break allowed without Settings is 600 s.
  Ticks(120);
  EXPECT_EQ(v.odpocetLED, "0:08:00");  // the break's time left
  EXPECT_EQ(v.infoLabel.text, kOnBreak);
  // The held record keeps the code claimed: still loggedIn, with the 590 s stopped at the break.
  const TCodeRecord held = files.Record(CodePath("4712"));
  EXPECT_TRUE(held.loggedIn);
  EXPECT_EQ(held.secondsLeft, 590);
  EXPECT_EQ(held.lastUse, ToOleDate({2026, 12, 2, 12, 2, 10}));  // fresh: no other PC takes it
  EXPECT_EQ(Status().state, StationState::Break);
  EXPECT_EQ(Status().code, "4712");
  EXPECT_EQ(Status().secondsLeft, 590);
  EXPECT_FALSE(screen.TakeGuardDuties().cleanUp) << "the guest's programs stay open";

  // The reserved code resumes: countdown picks up at 590 and the switches return to the code's
  // rights.
  Enter("4712");
  EXPECT_EQ(screen.countdown(), 590);
  EXPECT_FALSE(v.stayOnTop);
  const TCodeRecord code = IssuedCode(600);
  for (const Right r : kAllRights) {  // the code's rights again
    EXPECT_EQ(v.switches[SwitchIndex(r)], code.rights[RightIndex(r)]) << SwitchName(SwitchIndex(r));
  }
  EXPECT_EQ(v.infoLabel.text, "Přihlášen uživatel.");
  EXPECT_TRUE(v.prestavkaBut.visible);
  // Five more ticks make 10 + 5 = 15 s used, ending at 12:02:15 after the 120 s break.
  Ticks(5);
  screen.OnOdhlasitUseraClick();
  const std::vector<UsageLine> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].seconds, 15) << "the break is not time used";
  EXPECT_EQ(lines[0].end, (DateTime{2026, 12, 2, 12, 2, 15}));
  EXPECT_EQ(lines[0].ending, PeriodEnding::LogOff);
}

TEST_F(Break, EveryOtherCodeIsTurnedAwayAndTheAdministratorStillComesIn) {
  PutCode("other", IssuedCode(600));
  StartPeriod(600);
  TakeBreak();
  for (const char* entry : {"other", "nosuchcode"}) {
    // EnterUnhurried stalls the monotonic clock so that refused entries do not pause the next one.
    EnterUnhurried(entry);
    EXPECT_EQ(screen.countdown(), -1) << entry;
    EXPECT_EQ(screen.view().infoLabel.text, kReserved) << entry;
  }
  EXPECT_FALSE(files.Record(CodePath("other")).loggedIn);
  EnterUnhurried("vamor");
  EXPECT_TRUE(screen.adminLoggedIn());
  Ticks(3);
  screen.OnOdhlasitAdmina();
  EXPECT_EQ(screen.view().infoLabel.text, kOnBreak);
  Ticks(1);
  // The guest's code stays claimed through the administrator's visit.
  EXPECT_TRUE(files.Record(CodePath("4712")).loggedIn);
  Enter("4712");
  EXPECT_EQ(screen.countdown(), 590) << "the administrator's minutes are not the guest's";
}

TEST_F(Break, ABreakThatIsNotResumedEndsThePeriodAsALogOffWithItsTimeLeft) {
  struct Case {
    const char* what;
    std::function<void()> end;
    PeriodEnding ending;
  } cases[] = {
      {"run out", [&] { Ticks(61); }, PeriodEnding::Break},
      {"the operator's lock",
       [&] {
         const std::string lock = R"({"command": "lock"})";
         files.files["S:\\codes\\prikazy\\PC-07.json"] = Bytes(lock.begin(), lock.end());
         Ticks(1);
       },
       PeriodEnding::Operator},
  };
  // The break is 60 s with the clean-up on; the run-out case ticks 61 s, and the operator case
  // drops a lock command into the station's command file and ticks once. Either way the code is
  // freed with its 590 s, one 10 s usage line is written and the station reads Locked.
  Settings("1", /*cleanup=*/true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed each pass so that only this case's usage line is counted.
    files.files.erase(kLog);
    StartPeriod(600);
    TakeBreak();
    screen.TakeGuardDuties();
    c.end();
    const TCodeRecord stored = files.Record(CodePath("4712"));
    EXPECT_FALSE(stored.loggedIn);
    EXPECT_EQ(stored.secondsLeft, 590);
    EXPECT_TRUE(screen.TakeGuardDuties().cleanUp);
    EXPECT_NE(screen.view().infoLabel.text, kOnBreak);
    EXPECT_EQ(Status().state, StationState::Locked);
    const std::vector<UsageLine> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ending, c.ending);
    EXPECT_EQ(lines[0].seconds, 10);
    // The code is free again, with its time.
    Enter("4712");
    EXPECT_EQ(screen.countdown(), 590);
    screen.OnOdhlasitUseraClick();
  }
}

// An abandoned PC stops taking the guest's time: a minute's warning with its own countdown,
// withdrawn by any input, then a break as if the guest had asked for one.
TEST_F(Break, AGuestAwayForTheIdleMinutesIsWarnedAndThenTheirPeriodGoesIntoABreak) {
  const ui::Request warning{ui::NoticeRequest{
      "Počítač se za 60 s uzamkne pro nečinnost. Pohněte myší, pokud u něj stále jste.", 60, true,
      true}};
  const ui::Request close{ui::WindowAction::CloseNotices};
  auto count = [](const ui::Requests& all, const ui::Request& r) {
    return std::count(all.begin(), all.end(), r);
  };
  // Each IdleTick below takes one more second of the 3600.
  StartPeriod(3600);
  screen.TakeRequests();
  IdleTick(599);
  EXPECT_EQ(count(screen.TakeRequests(), warning), 0);
  IdleTick(600);
  EXPECT_EQ(count(screen.TakeRequests(), warning), 1);
  IdleTick(2);  // the guest moved the mouse
  EXPECT_EQ(count(screen.TakeRequests(), close), 1);
  // Ten StartPeriod ticks plus three IdleTicks: the cancelled warning did not stop the clock.
  EXPECT_EQ(screen.countdown(), 3600 - 13);
  // Warned at 600 idle seconds, the break comes at 660, a minute later, and closes the notice.
  IdleTick(600);
  IdleTick(630);
  IdleTick(660);
  EXPECT_EQ(count(screen.TakeRequests(), close), 1);
  EXPECT_EQ(screen.countdown(), -1);
  EXPECT_EQ(screen.view().infoLabel.text, kOnBreak);
  EXPECT_TRUE(files.Record(CodePath("4712")).loggedIn);
  // Sixteen ticks have passed: ten in StartPeriod and six IdleTicks.
  EXPECT_EQ(files.Record(CodePath("4712")).secondsLeft, 3600 - 16);
  Enter("4712");
  EXPECT_EQ(screen.countdown(), 3600 - 16);

  // Off: nothing watches.
  screen.OnOdhlasitUseraClick();
  // Idle minutes 0 turn the watch off, so even 100000 idle seconds bring no warning and the period
  // runs on: 3600 - 12 after two IdleTicks.
  Settings("10", false, /*idle=*/"0");
  StartPeriod(3600);
  screen.TakeRequests();
  IdleTick(100'000);
  IdleTick(100'100);
  EXPECT_EQ(count(screen.TakeRequests(), warning), 0);
  EXPECT_EQ(screen.countdown(), 3600 - 12);
}

// Each refused case shows one error box and writes nothing; only the in-range 0 / 120 case saves,
// writing uklid, prestavka and necinnost in that order with CR LF line ends.
TEST_F(Break, TheBreakAndIdleMinutesAreSavedOnlyAsWholeNumbersInRange) {
  const char* kBadBreak = "Přestávka nejvýše (min) musí být celé číslo od 0 do 120.";
  const char* kBadIdle = "Nečinnost (min) musí být celé číslo od 0 do 120.";
  struct Case {
    const char* breakMinutes;
    const char* idleMinutes;
    const char* refusal;  // none: saved
  } cases[] = {{"abc", "10", kBadBreak}, {"121", "10", kBadBreak}, {"", "10", kBadBreak},
               {"-1", "10", kBadBreak},  {"10", "x", kBadIdle},    {"10", "999", kBadIdle},
               {"0", "120", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.breakMinutes) + " / " + c.idleMinutes);
    files.writes.clear();
    Enter("vamor");
    screen.TakeRequests();
    screen.OnPrestavkaNejvyseChanged(c.breakMinutes);
    screen.OnNecinnostChanged(c.idleMinutes);
    screen.OnUlozitDefault();
    const ui::Requests shown = screen.TakeRequests();
    const auto boxes = std::count_if(shown.begin(), shown.end(), [](const ui::Request& r) {
      return std::holds_alternative<ui::Message>(r);
    });
    if (c.refusal) {
      EXPECT_EQ(boxes, 1);
      EXPECT_EQ(
          std::count(shown.begin(), shown.end(),
                     ui::Request{ui::Message{ui::Message::Kind::Error, "Sentavo", c.refusal}}),
          1);
      EXPECT_TRUE(files.writes.empty()) << "nothing is saved";
    } else {
      EXPECT_EQ(boxes, 0);
      // Saved under the program folder that FakeEnvironment reports.
      const Bytes& saved = files.files.at("C:\\Sentavo\\SentavoGuard.cfg");
      EXPECT_EQ(std::string(saved.begin(), saved.end()),
                "uklid=0\r\nprestavka=0\r\nnecinnost=120\r\n");
    }
    screen.OnOdhlasitAdmina();
  }
  // 0 offers no break.
  StartPeriod(600);
  EXPECT_FALSE(screen.view().prestavkaBut.visible);
  screen.OnPrestavkaClick();
  EXPECT_EQ(screen.countdown(), 590);
}

}  // namespace
}  // namespace sentavo::client::test
