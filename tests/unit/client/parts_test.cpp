// The lock screen's parts on their own: each keeps its own state and answers without the lock
// screen around it.
#include "client/code_check.h"
#include "client/period_clock.h"
#include "client/station_reporter.h"
#include "client/usage_logger.h"
#include "client_fakes.h"

namespace sentavo::client::test {
namespace {

constexpr DateTime kNoon{2026, 12, 2, 12, 0, 0};

// The countdown takes whole seconds of the monotonic clock with the rest carried, never goes
// below 0; the validity window's close stays where it was fixed, and the time left is the nearer
// of the two ends.
TEST(PeriodClockPart, TakesTheSecondsThatPassedAndKeepsTheValidityCloseWhereItWasFixed) {
  ManualClock clock(kNoon);
  PeriodClock period(clock);
  EXPECT_EQ(period.countdown(), -1);
  period.Start(100);
  TCodeRecord record;
  record.validToDate = ToOleDate({2026, 12, 2});
  record.validToTime = ToOleDate({1899, 12, 30, 12, 0, 50});
  period.FixValidityClose(record, kNoon);
  const struct {
    int advanceMs;
    std::int32_t taken, countdown;
    std::int64_t left;
  } steps[] = {
      {1500, 1, 99, 50},  // 0.5 s carried
      {600, 1, 98, 49},   // the carried half second counts
      {40'000, 40, 58, 9},
      {9'000, 9, 49, 0},  // the window has closed: nothing is left of the period
      {100'000, 49, 0, 0},
  };
  for (const auto& s : steps) {
    clock.AdvanceMilliseconds(s.advanceMs);
    clock.Set(kNoon);  // the wall clock moved back: nothing changes
    EXPECT_EQ(period.Step(), s.taken) << s.advanceMs;
    EXPECT_EQ(period.countdown(), s.countdown);
    EXPECT_EQ(period.SecondsLeft(), s.left);
  }
  EXPECT_FALSE(period.ValidityOpen());
  period.Stop();
  EXPECT_EQ(period.countdown(), -1);
}

// A status at each change of state and otherwise every five seconds; a command taken away once
// and answered in the same round's report; a command file that cannot be deleted never carried out.
TEST(StationReporterPart, ReportsEachChangeAndTakesEachCommandOnce) {
  ManualClock clock(kNoon);
  MemoryFiles files;
  FakeEnvironment environment;
  const StationInfo station{"PC-07", true, {"00-1A-2B-3C-4D-5E"}};
  StationReporter reporter(clock, files, environment, &station);
  const std::string status = "S:\\codes\\stav\\PC-07.json";
  auto writes = [&] {
    return std::count_if(files.writes.begin(), files.writes.end(),
                         [&](const auto& w) { return w.first == status; });
  };
  StationReporter::State locked;
  reporter.Report("S:\\codes", locked);
  clock.Advance(4);
  reporter.Report("S:\\codes", locked);
  EXPECT_EQ(writes(), 1);
  StationReporter::State guest{StationState::Guest, "4712", 600, "42"};
  reporter.Report("S:\\codes", guest);
  EXPECT_EQ(writes(), 2) << "a change is reported at once";
  clock.Advance(5);
  reporter.Report("S:\\codes", guest);
  EXPECT_EQ(writes(), 3);

  const std::string command = "S:\\codes\\prikazy\\PC-07.json";
  const std::string lock = R"({"command":"lock"})";
  files.files[command] = Bytes(lock.begin(), lock.end());
  EXPECT_TRUE(reporter.TakeCommand("S:\\codes"));
  EXPECT_FALSE(files.files.contains(command));
  EXPECT_FALSE(reporter.TakeCommand("S:\\codes")) << "taken twice";
  reporter.Answer("ok");
  reporter.Report("S:\\codes", guest);
  EXPECT_EQ(writes(), 4) << "an answer is reported in the same round";
  const auto s = DecodeStatus(std::string(files.files[status].begin(), files.files[status].end()));
  ASSERT_TRUE(s && s->lastCommand);
  EXPECT_EQ(s->lastCommand->result, "ok");
  EXPECT_EQ(s->macs, station.macs);  // by which the operator wakes the PC when it is off

  files.files[command] = Bytes(lock.begin(), lock.end());
  files.undeletable.insert(command);
  EXPECT_FALSE(reporter.TakeCommand("S:\\codes")) << "a command that stays would run every second";
  EXPECT_FALSE(StationReporter(clock, files, environment, nullptr).Reporting("S:\\codes"));
}

// A period's line is kept from its end until the lock is in force; a share that refuses it keeps
// it in the queue, and the next line takes it along.
TEST(UsageLoggerPart, ALineTheShareRefusesWaitsForTheNextOne) {
  ManualClock clock(kNoon);
  MemoryFiles files;
  FakeEnvironment environment;
  UsageLogger logger(clock, files, environment);
  logger.SetFolder("C:\\Sentavo\\");
  const std::string log = "S:\\codes\\log\\PC-07-2026-12.csv";
  logger.Began("S:\\codes\\\\first.dat", 600);
  EXPECT_TRUE(files.files.contains("C:\\Sentavo\\Sentavo.run"));
  clock.Advance(30);
  logger.Used(30);
  logger.EndsAs(PeriodEnding::Expiry);
  logger.Ended("PC-07", "S:\\codes\\\\first.dat");
  EXPECT_FALSE(files.files.contains("C:\\Sentavo\\Sentavo.run"));
  EXPECT_FALSE(files.files.contains(log)) << "written only once the lock is in force";
  files.readOnly.insert(log);
  logger.WriteEnded("S:\\codes");
  EXPECT_TRUE(files.files.contains("C:\\Sentavo\\Sentavo.logq"));

  files.readOnly.clear();
  logger.Began("S:\\codes\\\\second.dat", 60);
  logger.Ended("PC-07", "S:\\codes\\\\second.dat");
  logger.WriteEnded("S:\\codes");
  const std::string text(files.files[log].begin(), files.files[log].end());
  const std::vector<UsageLine> lines = DecodeUsageLines(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].code, "first");
  EXPECT_EQ(lines[0].seconds, 30);
  EXPECT_EQ(lines[0].ending, PeriodEnding::Expiry);
  EXPECT_EQ(lines[1].ending, PeriodEnding::LogOff) << "each period ends as a log-off unless told";
  EXPECT_FALSE(files.files.contains("C:\\Sentavo\\Sentavo.logq"));
}

// The tests in their order; a daily code's renewal is told before the window's test refuses it.
TEST(CodeCheckPart, RefusesWithTheFirstTestThatFailsAndRenewsADailyCodeFirst) {
  ManualClock clock(kNoon);
  MemoryFiles files;
  CodeCheck check(clock, files, nullptr);
  IssueRequest q;
  q.seconds = 600;
  q.establishment = "Kavárna";
  q.validFrom = {2026, 12, 1, 0, 0, 0};
  q.validTo = {2026, 12, 3, 0, 0, 0};
  const TCodeRecord fresh = BuildIssuedRecord(q, {2026, 12, 1, 9, 0, 0}, CzechFormats());
  struct Case {
    const char* what;
    std::function<void(TCodeRecord&)> change;
    std::optional<GuestText> refusal;
    bool renewed;
  } cases[] = {
      {"fresh", [](TCodeRecord&) {}, std::nullopt, false},
      {"in use", [](TCodeRecord& r) { r.loggedIn = true, r.lastUse = ToOleDate(kNoon); },
       GuestText::AlreadyLoggedIn, false},
      {"in use long ago, of another establishment",
       [](TCodeRecord& r) {
         r.loggedIn = true;
         r.establishment.assign(1, 'x');
       },
       GuestText::WrongEstablishment, false},
      {"used up", [](TCodeRecord& r) { r.active = false; }, GuestText::NotActive, false},
      {"daily, renewed then outside its window",
       [](TCodeRecord& r) {
         r.codeType = kCodeTypeDaily, r.active = false;
         r.validToDate = ToOleDate({2026, 12, 1});
       },
       GuestText::OutsideWindow, true},
      {"daily, used up today",
       [](TCodeRecord& r) {
         r.codeType = kCodeTypeDaily, r.lastUse = ToOleDate(kNoon), r.secondsLeft = 0;
       },
       GuestText::NotToday, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCodeRecord record = fresh;
    c.change(record);
    bool renewed = false;
    EXPECT_EQ(check.Refusal(record, kNoon, "Kavárna", [&] { renewed = true; }), c.refusal);
    EXPECT_EQ(renewed, c.renewed);
    if (renewed) {
      EXPECT_EQ(record.secondsLeft, 600);
    }
  }
}

}  // namespace
}  // namespace sentavo::client::test
