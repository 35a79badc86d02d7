/*
 * Tests the administration overview tab through the AdminTest fixture. Status files placed in the
 * share's stav folder become rows once logged in, and the handlers for refresh, selection and the
 * action buttons are driven while the fixture's clock, in-memory files and wake sender take the
 * place of time, the share and the network. Each test puts files first and then calls
 * StartLoggedIn or OnPrehledRefresh, because rows change only on a read. Expected texts are the
 * Czech strings the tab shows, with times in the operator's +01:00 zone and the clock at 9:26:53.
 */
#include "administration/overview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "admin_fixture.h"

namespace sentavo::admin::test {
namespace {

using Msgs = std::vector<Message>;
using Names = std::vector<std::string>;

const std::string kStav = kShare + "stav\\";
const std::string kPrikazy = kShare + "prikazy\\";

// Seconds before (negative: after) the fixture clock's now, in the station's own offset.
LocalTime Ago(const DateTime& now, double seconds, int offset = 60) {
  // OLE dates count days as a double, so seconds are divided by 86400 and the offset shift by 1440
  // minutes. With offset 0 the local time moves one hour back, from 9:26:53 to 8:26:53, for the
  // same moment.
  DateTime t = *FromOleDate(ToOleDate(now) - seconds / 86400.0 + (offset - 60) / 1440.0);
  // Milliseconds are dropped so that times compare to the whole second shown.
  t.millisecond = 0;
  return {t, offset};
}

class Overview : public AdminTest {
 protected:
  // utcMs is the UTC time of day in milliseconds, one hour behind local. At 9:26:53 that is 8*3600
  // + 26*60 + 53 = 30413 s, so 30413000 plus the milliseconds, from which LocalNowWithOffset
  // derives +60 minutes.
  void SetUp() override {
    // The operator's PC runs at +01:00: UTC is an hour behind the local clock.
    clock.utcMs = static_cast<std::uint32_t>(
        ((clock.now.hour - 1) * 3600 + clock.now.minute * 60 + clock.now.second) * 1000 +
        clock.now.millisecond);
    // Only stav exists, so the prikazy folder must be made by the first command.
    files.AddFolder(kShare + "stav");
  }

  // The period started 600 s ago, shown as 9:16:53, and the report is reportedAgo seconds old.
  // Tests then change only the fields they check.
  StationStatus Station(const std::string& pc, StationState state, double reportedAgo) {
    StationStatus s;
    s.pc = pc;
    s.uid = "1179722422";
    s.state = state;
    s.since = Ago(clock.now, 600);
    s.updated = Ago(clock.now, reportedAgo);
    s.guarded = true;
    s.version = "1.0";
    return s;
  }
  // Named after the PC by default; passing another name lets a file claim a PC that is not its
  // own.
  void Put(const StationStatus& s, const std::string& fileName = {}) {
    files.Put(kStav + (fileName.empty() ? s.pc + ".json" : fileName), EncodeStatus(s));
  }

  const OverviewTab& tab() { return overview().view(); }
  Names Stations() {
    Names out;
    for (const OverviewRow& r : tab().rows) out.push_back(r.pocitac);
    return out;
  }
  // A missing row records a failure and yields a static empty row, so the test goes on to its
  // other checks.
  const OverviewRow& Row(const std::string& pc) {
    for (const OverviewRow& r : tab().rows) {
      if (r.pocitac == pc) return r;
    }
    ADD_FAILURE() << "no row " << pc;
    static const OverviewRow none;
    return none;
  }
  // Matches on station rather than the shown pocitac, and passes the row's index as the list
  // would.
  void Select(const std::string& pc) {
    for (std::size_t i = 0; i < tab().rows.size(); ++i) {
      if (tab().rows[i].station == pc) return overview().OnPrehledSelected(i);
    }
    ADD_FAILURE() << "no row " << pc;
  }
};

TEST_F(Overview, RowsShowEachStatusFileAndMarkStaleAndDamagedOnesUnavailable) {
  StationStatus guest = Station("pc-b", StationState::Guest, 2);
  guest.code = "4711";
  guest.secondsLeft = 3909;
  Put(guest);
  StationStatus locked = Station("PC-A", StationState::Locked, 5);
  locked.guarded = false;
  Put(locked);
  Put(Station("Pc-C", StationState::Admin, 29));  // under 30 s: still reporting
  StationStatus onBreak = Station("pc-f", StationState::Break, 3);
  onBreak.code = "4712";
  onBreak.secondsLeft = 590;  // the period's time, standing still
  Put(onBreak);
  // Silent for 31 s, just past the 30 s limit that keeps Pc-C alive at 29 s.
  StationStatus stale = Station("pc-d", StationState::Guest, 31);
  stale.code = "88";
  stale.secondsLeft = 100;
  Put(stale);
  // Cut off mid-object, as a half-written file looks.
  files.Put(kStav + "broken.json", std::string("{\"pc\": \"broken\", "));
  std::string big = EncodeStatus(Station("big", StationState::Locked, 1));
  big.insert(big.size() - 2, kMaxStationFileBytes, ' ');  // valid JSON, only too large
  files.Put(kStav + "big.json", big);
  std::string typed = EncodeStatus(Station("typed", StationState::Guest, 1));
  // Replaces the 19 characters of the null secondsLeft with a quoted string, so the file still
  // parses but one field has the wrong type. This relies on EncodeStatus writing exactly that
  // spelling.
  typed.replace(typed.find("\"secondsLeft\": null"), 19, "\"secondsLeft\": \"600\"");
  files.Put(kStav + "typed.json", typed);
  // The file is named liar while its content names PC-A. The row goes by the file name and is
  // marked damaged, and the real PC-A row stays as it is.
  Put(Station("PC-A", StationState::Admin, 1), "liar.json");  // another PC's name
  Put(Station("unread", StationState::Locked, 1));
  files.FailRead(kStav + "unread.json", io::kAccessDenied);
  // Only .json status files make rows: neither this text file nor the temporary copy below shows.
  files.Put(kStav + "notes.txt", std::string("x"));
  files.Put(kStav + "pc-e.json.~1a2b.tmp", EncodeStatus(Station("pc-e", StationState::Locked, 1)));
  StartLoggedIn();

  // Sorted by name ignoring case. Damaged files are listed under their file name without .json.
  EXPECT_EQ(Stations(), (Names{"big", "broken", "liar", "PC-A", "pc-b", "Pc-C", "pc-d", "pc-f",
                               "typed", "unread"}));
  // 3909 s of time left is 1 h 5 min 9 s. The report came 2 s before 9:26:53, at 9:26:51.
  EXPECT_EQ(
      Row("pc-b"),
      (OverviewRow{
          "pc-b", "pc-b", "Host", "4711", "1:05:09", "9:16:53", "9:26:51", "ano", "", {}, false}));
  // A locked PC shows neither a code nor time left, and an unguarded one shows ne.
  EXPECT_EQ(
      Row("PC-A"),
      (OverviewRow{"PC-A", "PC-A", "Zamčeno", "", "", "9:16:53", "9:26:48", "ne", "", {}, false}));
  EXPECT_EQ(Row("Pc-C").stav, "Správce");
  EXPECT_EQ(Row("pc-f").stav, "Přestávka");
  EXPECT_EQ(Row("pc-f").zbyva, "0:09:50");
  // Silent for longer than 30 s: its time left is no longer known, the last report still is.
  EXPECT_EQ(
      Row("pc-d"),
      (OverviewRow{
          "pc-d", "pc-d", "Nedostupný", "88", "", "9:16:53", "9:26:22", "ano", "", {}, false}));
  // A damaged file shows only its name, the unavailable state and the final flag set, and nothing
  // of its content.
  for (const char* damaged : {"big", "broken", "liar", "typed", "unread"}) {
    EXPECT_EQ(
        Row(damaged),
        (OverviewRow{damaged, damaged, "Nedostupný", "", "", "", "", "", "", {}, false, true}))
        << damaged;
  }
}

TEST_F(Overview, AReportDatedMoreThanFiveMinutesAheadShowsUnavailable) {
  // The cases bracket a limit of 300 s ahead: 299 s is alive and 301 s is not. At offset 0 the
  // same moments are written an hour earlier on the PC's clock and judged alike.
  const struct {
    std::string pc;
    double ago;  // seconds; negative: ahead of the operator's clock
    int offset;
    bool alive;
  } cases[] = {
      {"now", 1, 60, true},
      {"ahead-4min", -240, 60, true},
      {"ahead-299s", -299, 60, true},
      {"ahead-301s", -301, 60, false},
      {"utc-ahead-4min", -240, 0, true},  // the same moment at +00:00
      {"utc-ahead-6min", -360, 0, false},
      {"year-2099", -73 * 365.25 * 86'400, 60, false},
  };
  for (const auto& c : cases) {
    // The 0 passed here is overwritten just below with the case's own time and offset.
    StationStatus s = Station(c.pc, StationState::Guest, 0);
    s.updated = Ago(clock.now, c.ago, c.offset);
    s.code = "4711";
    s.secondsLeft = 600;
    Put(s);
  }
  StartLoggedIn();
  for (const auto& c : cases) {
    EXPECT_EQ(Row(c.pc).stav, c.alive ? "Host" : "Nedostupný") << c.pc;
    // An alive guest shows its 600 s as 0:10:00, and an unavailable one shows no time left.
    EXPECT_EQ(Row(c.pc).zbyva, c.alive ? "0:10:00" : "") << c.pc;
  }
}

TEST_F(Overview, AtMostFiveHundredPcsShowAndTheLineUnderTheListSaysSo) {
  // 16 bytes hold pc- and three digits. %03d pads the numbers so that name order matches number
  // order.
  char name[16];
  for (int i = 1; i <= 500; ++i) {
    std::snprintf(name, sizeof name, "pc-%03d", i);
    Put(Station(name, StationState::Locked, 1));
  }
  files.Put(kStav + "notes.txt", std::string("x"));  // no status file: not counted
  StartLoggedIn();
  // With exactly 500 status files all of them show and there is no notice.
  EXPECT_EQ(tab().rows.size(), 500u);
  EXPECT_EQ(tab().prikazInfo, "");

  // One more, sorting first: the first 500 by name show, and the operator is told.
  Put(Station("AAA", StationState::Locked, 1));
  overview().OnPrehledRefresh();
  ASSERT_EQ(tab().rows.size(), 500u);
  EXPECT_EQ(tab().rows.front().pocitac, "AAA");
  // pc-500 is the 501st name in order, so it is the one dropped.
  EXPECT_EQ(tab().rows.back().pocitac, "pc-499");
  EXPECT_EQ(tab().prikazInfo, "Zobrazeno prvních 500 počítačů.");
  Select("pc-001");
  // Selecting adds the selected PC's last-command line below the notice.
  EXPECT_EQ(tab().prikazInfo, "Zobrazeno prvních 500 počítačů.\nPoslední příkaz: žádný");
  overview().OnZamknout();
  EXPECT_EQ(tab().prikazInfo,
            "Zobrazeno prvních 500 počítačů.\n"
            "Odesláno: Zamknout (9:26:53), čeká na vyzvednutí.\nPoslední příkaz: žádný");

  files.Remove(kStav + "pc-500.json");
  // pc-500 was never shown. Once the keep time has passed its missing file no longer counts, so
  // 500 remain, the notice goes and the sent line for pc-001 stays.
  clock.monoMs += kRowKeptMs;  // a row stands for its missing file that long
  overview().OnPrehledRefresh();
  EXPECT_EQ(tab().rows.back().pocitac, "pc-499");
  EXPECT_EQ(tab().prikazInfo,
            "Odesláno: Zamknout (9:26:53), čeká na vyzvednutí.\nPoslední příkaz: žádný");
}

TEST_F(Overview, NothingIsReadBeforeTheLoginAndAMissingFolderGivesNoRows) {
  Put(Station("PC1", StationState::Locked, 1));
  TConfigRecord config;
  config.adminPassword = "tajne";
  config.serverPath = kShare;
  PutConfig(config);
  // Start alone, before any login, reports nothing, and a refresh reads no rows although a status
  // file exists.
  ASSERT_EQ(Messages(Start()), Msgs{});
  overview().OnPrehledRefresh();
  EXPECT_TRUE(tab().rows.empty());

  // The login reads the folder at once, before the first tick of the window's timer.
  ASSERT_EQ(Messages(LogIn("tajne")), Msgs{});
  EXPECT_EQ(Stations(), Names{"PC1"});
  // The watched folder is the saved share path plus stav and a final backslash.
  EXPECT_EQ(tab().watchFolder, kShare + "stav\\");

  // A path being typed is not read; the saved one is.
  settings().OnServercestaChanged("\\\\server\\jinde");  // no final backslash, no such folder
  overview().OnPrehledRefresh();
  // The refresh still reads the saved path.
  EXPECT_EQ(Stations(), Names{"PC1"});
  settings().OnUlozitNastaveni();
  EXPECT_EQ(Messages(Taken()), Msgs{Info(text::kSettingsSaved)});
  overview().OnPrehledRefresh();
  EXPECT_TRUE(tab().rows.empty());
  // Saving adds a final backslash before stav. The folder is missing, which shows as no rows and
  // no error.
  EXPECT_EQ(tab().watchFolder, "\\\\server\\jinde\\stav\\");
}

TEST_F(Overview, TimesShowInTheOperatorsZoneWithTheDateWhenNotToday) {
  const LocalTime now = LocalNowWithOffset(clock);
  EXPECT_EQ(now.offsetMinutes, 60);
  EXPECT_EQ(now.local, clock.now);
  CzechFormats cz;
  // On the same day the hour has no leading zero and no date is shown.
  EXPECT_EQ(FormatMoment(Ago(clock.now, 3), now, cz), "9:26:50");
  // Reported at +00:00: an hour earlier on that PC's clock, the same moment on ours.
  const LocalTime utc = Ago(clock.now, 3, 0);
  EXPECT_EQ(utc.local.hour, 8);
  EXPECT_EQ(FormatMoment(utc, now, cz), "9:26:50");
  // Half past midnight of the 15th at +02:00 is half past eleven of today at +01:00.
  EXPECT_EQ(FormatMoment(LocalTime{{2026, 3, 15, 0, 30, 0}, 120}, now, cz), "23:30:00");
  // A moment on another day gets its date in day.month.year form before the time. Ten hours back
  // crosses midnight into the previous day.
  EXPECT_EQ(FormatMoment(Ago(clock.now, 86400), now, cz), "13.3.2026 9:26:53");
  EXPECT_EQ(FormatMoment(Ago(clock.now, 10 * 3600), now, cz), "13.3.2026 23:26:53");

  EXPECT_EQ(FormatRemaining(0), "0:00:00");
  EXPECT_EQ(FormatRemaining(59), "0:00:59");
  EXPECT_EQ(FormatRemaining(3909), "1:05:09");
  // Hours are not capped: 360000 s is 100 h.
  EXPECT_EQ(FormatRemaining(360000), "100:00:00");
}

TEST_F(Overview, TheOffsetComesFromTheClockAcrossMidnightToo) {
  // The offset is local time of day minus UTC time of day, in minutes. The extra 3 ms, and the 1 s
  // in one case, show that seconds do not move the minutes.
  const auto offset = [&](DateTime local, int utcH, int utcM, int utcS) {
    clock.now = local;
    clock.utcMs = static_cast<std::uint32_t>((utcH * 3600 + utcM * 60 + utcS) * 1000 + 3);
    return LocalNowWithOffset(clock).offsetMinutes;
  };
  EXPECT_EQ(offset({2026, 7, 1, 14, 0, 0}, 12, 0, 0), 120);
  // 20:00 − 1:00 is 19 h, which is taken across midnight as −5 h.
  EXPECT_EQ(offset({2026, 7, 1, 20, 0, 0}, 1, 0, 0), -300);  // UTC is already the next day
  // 0:30 − 19:00 is −18.5 h, which is taken as +5.5 h, or 330 min.
  EXPECT_EQ(offset({2026, 7, 1, 0, 30, 0}, 19, 0, 0), 330);  // UTC is still the day before
  EXPECT_EQ(offset({2026, 7, 1, 10, 0, 0}, 10, 0, 1), 0);
  EXPECT_EQ(offset({2026, 7, 1, 3, 0, 0}, 13, 0, 0), -600);
}

TEST_F(Overview, TheSelectionFollowsThePcAcrossRefreshes) {
  Put(Station("PC-A", StationState::Locked, 1));
  Put(Station("PC-B", StationState::Locked, 1));
  StartLoggedIn();
  // Nothing is selected at first, and the action buttons stay disabled.
  EXPECT_FALSE(tab().selected);
  EXPECT_FALSE(tab().actionsEnabled);

  Select("PC-B");
  // selected holds the row index, and PC-B is second.
  EXPECT_EQ(tab().selected, 1u);
  EXPECT_TRUE(tab().actionsEnabled);
  Put(Station("aaa", StationState::Locked, 1));  // sorts before both, ignoring case
  overview().OnPrehledRefresh();
  EXPECT_EQ(Stations(), (Names{"aaa", "PC-A", "PC-B"}));
  // Once aaa sorts first, the index moves to 2 to keep PC-B selected.
  EXPECT_EQ(tab().selected, 2u);
  EXPECT_EQ(tab().selectedStation, "PC-B");

  files.Remove(kStav + "PC-B.json");
  // Once the keep time has passed the row is gone, and the selection goes with it.
  clock.monoMs += kRowKeptMs;
  overview().OnPrehledRefresh();
  EXPECT_FALSE(tab().selected);
  EXPECT_FALSE(tab().actionsEnabled);
  // Not chosen again when it comes back: the operator has moved on.
  Put(Station("PC-B", StationState::Locked, 1));
  overview().OnPrehledRefresh();
  EXPECT_FALSE(tab().selected);

  // An index past the last row clears the selection.
  overview().OnPrehledSelected(7);
  EXPECT_FALSE(tab().selected);
  EXPECT_FALSE(tab().actionsEnabled);
}

// On a share where a replace deletes the file and writes it anew, a status file is missing or
// short for a moment: the row read a moment ago stands for it, for 5 s.
TEST_F(Overview, ARowStandsForItsFileMissingOrShortForAMoment) {
  Put(Station("PC-A", StationState::Guest, 1));
  Put(Station("PC-B", StationState::Locked, 1));
  StartLoggedIn();
  const std::vector<OverviewRow> before = tab().rows;
  // Both a deleted file and one cut short mid-write are tried. Each round ends with the file
  // restored, so the second round starts from the same rows.
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "short");
    if (missing) {
      files.Remove(kStav + "PC-A.json");
    } else {
      files.Put(kStav + "PC-A.json", std::string("{\"pc\": \"PC"));
    }
    // 4999 ms after the last good read the old rows still stand in; one millisecond later they do
    // not.
    clock.monoMs += 4999;
    overview().OnPrehledRefresh();
    EXPECT_EQ(tab().rows, before);
    clock.monoMs += 1;
    overview().OnPrehledRefresh();
    // A missing file loses its row, while a short one keeps a row marked unavailable.
    EXPECT_EQ(Stations(), missing ? Names{"PC-B"} : (Names{"PC-A", "PC-B"}));
    if (!missing) {
      EXPECT_EQ(Row("PC-A").stav, "Nedostupný");
    }

    Put(Station("PC-A", StationState::Guest, 1));
    overview().OnPrehledRefresh();
    // A good file brings back exactly the row shown before.
    EXPECT_EQ(tab().rows, before);
  }
}

// The share stops answering the refresh: the list stays as the share last showed it, the line
// under it says since when, and everything comes back by itself once the share answers.
TEST_F(Overview, AShareThatDoesNotAnswerKeepsTheListAndSaysSinceWhen) {
  sentavo::test::HoldableFiles server{files, kShare};
  // The no-op deleter keeps the shared_ptr from deleting server, which lives on the stack.
  ShareGate gate{
      std::shared_ptr<FileAccess>(&server, [](FileAccess*) {}), {}, {}, [] { return 0; }};
  // The fixture's share access now goes through this gate, so holding server stalls every call to
  // the share.
  share = &gate;
  Put(Station("PC-A", StationState::Guest, 1));
  StartLoggedIn();
  // A server that hangs, and one that is gone: every call fails at once, the folder with it.
  const struct {
    bool gone;
    int second;
    std::string line;
  } cases[] = {{false, 20, "Sdílená složka neodpovídá (od 9:26:20)."},
               {true, 40, "Sdílená složka neodpovídá (od 9:26:40)."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gone ? "gone" : "hangs");
    // The second at which the failure starts is the time the line will name.
    clock.now.second = c.second;
    files.Remove(kStav + "PC-B.json");
    // Each case starts with PC-A alone: the PC-B left from the last case is removed and its keep
    // time waited out.
    clock.monoMs += kRowKeptMs;
    overview().OnPrehledRefresh();
    ASSERT_EQ(Stations(), (Names{"PC-A"}));

    // This first unanswered refresh fixes the since-time at the case's second.
    c.gone ? server.Down(true) : server.Hold(true);
    overview().OnPrehledRefresh();
    // Written while the share is stuck, so only a refresh made after the share answers can show
    // it.
    Put(Station("PC-B", StationState::Locked, 1));
    clock.now.second += 4;
    overview().OnPrehledRefresh();
    EXPECT_EQ(Stations(), (Names{"PC-A"}));
    // 4 s later the line still names the first failing refresh, not the latest one.
    EXPECT_EQ(tab().prikazInfo, c.line);
    EXPECT_FALSE(tab().shareAnswered);  // the folder's watch is not made meanwhile

    c.gone ? server.Down(false) : server.Hold(false);
    // The share answers on a background call, so the refresh repeats for up to 500 × 5 ms = 2.5 s
    // until the line changes.
    for (int i = 0; i < 500 && tab().prikazInfo == c.line; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      overview().OnPrehledRefresh();
    }
    EXPECT_EQ(Stations(), (Names{"PC-A", "PC-B"}));
    EXPECT_EQ(tab().prikazInfo, "");
    EXPECT_TRUE(tab().shareAnswered);
  }
}

// A save, a deletion or a command that the share has not finished when its 10 s are up: the box
// says so, and nothing is changed, neither when the share stopped before the change nor when it
// makes the change only afterwards.
TEST_F(Overview, AChangeTheShareDoesNotFinishInTimeLeavesEverythingAsItWas) {
  sentavo::test::HoldableFiles server{files, kShare};
  ShareGate gate{
      std::shared_ptr<FileAccess>(&server, [](FileAccess*) {}), {}, {}, [] { return 0; }};
  share = &gate;
  // The 10 s are up once the work waits on the server.
  waitForShare = [&](const std::function<bool()>&, std::chrono::milliseconds) {
    // The wait reports no finish only once server holds a call, so the work is surely stuck at the
    // share when the error appears.
    server.WaitUntilHeld();
    return false;
  };
  // Retries Begin for up to 1000 × 5 ms and then waits 5 s for a no-op job, so that held work from
  // the last case has finished before the next case begins.
  const auto workerFree = [&] {
    for (int i = 0; i < 1000; ++i) {
      if (const auto job = gate.Begin([](FileAccess&) {}))
        return gate.Done(*job, std::chrono::seconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  // A code file of exactly kCodeRecordSize bytes, listed in the codes file, so that saving it anew
  // and deleting it both touch existing files.
  const std::string stary(kCodeRecordSize, 'x');
  files.Put(kShare + "STARY.dat", stary);
  files.Put(kCodesDat, std::string("STARY\r\n"));
  Put(Station("PC-A", StationState::Guest, 1));
  StartLoggedIn();
  Select("PC-A");
  const auto save = [&](const char* name) {
    creation().OnTypKoduChanged(0);
    creation().OnKodChanged(name);
    creation().OnUlozitKod();
  };
  const std::string notSaved =
      "Kód nebyl uložen: Sdílená složka neodpovídá ani po 10 s; nic nebylo změněno.";
  const struct {
    const char* what;
    std::function<void()> act;
    std::string box;
  } cases[] = {
      {"a new code", [&] { save("NOVY"); }, notSaved},
      {"a code saved anew", [&] { save("STARY"); }, notSaved},
      {"a deletion",
       [&] {
         issued().OnVydaneSelected(0);
         issued().OnOdstranit();
       },
       "Kód STARY nelze odstranit: Sdílená složka neodpovídá ani po 10 s; nic nebylo změněno."},
      {"a command", [&] { overview().OnZamknout(); },
       "Příkaz pro PC-A nelze zapsat: sdílená složka neodpovídá ani po 10 s"},
  };
  for (const bool duringTheChange : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (duringTheChange ? ", during the change" : ""));
      ASSERT_TRUE(workerFree());
      // With writesOnly, reads pass and the first write is held, so the change is caught midway.
      // Otherwise the share stops before anything is read.
      server.Hold(true, /*writesOnly=*/duringTheChange);
      // Clears the messages left from the last case.
      Taken();
      c.act();
      EXPECT_EQ(Messages(Taken()), Msgs{Error(c.box)});
      server.Hold(false);
      // After release the held work runs to its end, and the checks below show it changed nothing
      // even then.
      ASSERT_TRUE(workerFree());
      EXPECT_EQ(files.Text(kShare + "STARY.dat"), stary);
      EXPECT_FALSE(files.IsFile(kShare + "NOVY.dat"));
      EXPECT_FALSE(files.IsFile(kPrikazy + "PC-A.json"));
      EXPECT_EQ(files.Text(kCodesDat), "STARY\r\n");
      EXPECT_EQ(issued().view().vydane, (Names{"STARY"}));
    }
  }
}

class OverviewCommands : public Overview {
 protected:
  // Every test here starts logged in, with PC-A a guest, PC-B locked and PC-A selected.
  void SetUp() override {
    Overview::SetUp();
    Put(Station("PC-A", StationState::Guest, 1));
    Put(Station("PC-B", StationState::Locked, 1));
    StartLoggedIn();
    Select("PC-A");
  }
  // Empty when the PC has no command file.
  std::string Command(const std::string& pc) { return files.Text(kPrikazy + pc + ".json"); }
};

TEST_F(OverviewCommands, EachActionWritesTheSelectedPcsCommandFileWhole) {
  // The first command creates prikazy under the share.
  EXPECT_FALSE(files.IsFolder(kShare + "prikazy"));
  overview().OnZamknout();
  EXPECT_EQ(Messages(Taken()), Msgs{});
  EXPECT_TRUE(files.IsFolder(kShare + "prikazy"));
  EXPECT_EQ(Command("PC-A"), EncodeCommand(LockCommand{}));
  EXPECT_EQ(Command("PC-A"), "{\n  \"command\": \"lock\"\n}\n");
  EXPECT_FALSE(files.IsFile(kPrikazy + "PC-B.json"));

  // Spaces around the minutes are allowed, and the new command replaces the whole lock file.
  overview().OnPridatCas(" 30 ");
  EXPECT_EQ(Messages(Taken()), Msgs{});
  EXPECT_EQ(Command("PC-A"), EncodeCommand(AddTimeCommand{30}));
  Select("PC-B");
  overview().OnZprava("Za 5 minut zavíráme.");
  EXPECT_EQ(Messages(Taken()), Msgs{});
  EXPECT_EQ(Command("PC-B"), EncodeCommand(MessageCommand{"Za 5 minut zavíráme."}));
  // A command for PC-B leaves PC-A's file as it was.
  EXPECT_EQ(Command("PC-A"), EncodeCommand(AddTimeCommand{30}));
}

TEST_F(OverviewCommands, MaintenanceIsOneButtonThatPutsThePcOutOfServiceOrBack) {
  EXPECT_EQ(overview().Confirmation(text::ConfirmRestartovat),
            "Restartovat počítač PC-A? Probíhající období se ukončí.");
  const struct {
    StationState reported;
    StationCommand sent;
    const char* stav;
  } cases[] = {
      {StationState::Guest, MaintenanceCommand{true}, "Host"},
      {StationState::Maintenance, MaintenanceCommand{false}, "Údržba"},
  };
  // The single maintenance button sends on when the PC reports another state and off when it
  // reports Maintenance. The refresh comes first because the choice follows the last report read.
  for (const auto& c : cases) {
    Put(Station("PC-A", c.reported, 1));
    overview().OnPrehledRefresh();
    EXPECT_EQ(Row("PC-A").stav, c.stav);
    EXPECT_EQ(tab().selectedInMaintenance, c.reported == StationState::Maintenance);
    overview().OnUdrzba();
    EXPECT_EQ(Command("PC-A"), EncodeCommand(c.sent)) << c.stav;
  }
  // Restart and power off use one command kind, with true meaning restart.
  overview().OnRestartovat();
  EXPECT_EQ(Command("PC-A"), EncodeCommand(PowerCommand{true}));
  overview().OnVypnout();
  EXPECT_EQ(Command("PC-A"), EncodeCommand(PowerCommand{false}));
  EXPECT_EQ(Messages(Taken()), Msgs{});
  // Each sent command replaces the sent line, so the last one shown is the power off.
  EXPECT_NE(tab().prikazInfo.find("Odesláno: Vypnout (9:26:53)"), std::string::npos)
      << tab().prikazInfo;
}

TEST_F(OverviewCommands, ProbuditSendsTheMagicPacketOfEachReportedAdapterToEachDestination) {
  wake.broadcasts = {"192.168.1.255", "10.0.0.255", "192.168.1.255", "not an address"};
  // Off for a long time: its row is unavailable, its adapters are still known.
  StationStatus off = Station("PC-A", StationState::Locked, 3600);
  off.macs = {"00-1A-2B-3C-4D-5E", "02-00-00-00-00-01"};
  Put(off);
  overview().OnPrehledRefresh();
  ASSERT_EQ(Row("PC-A").stav, "Nedostupný");
  overview().OnProbudit();
  EXPECT_EQ(Messages(Taken()), Msgs{});
  std::vector<std::string> to;
  for (const auto& sent : wake.sent) {
    to.push_back(sent.address);
    EXPECT_EQ(sent.port, 9);
    // 102 bytes are six bytes of 0xFF followed by sixteen copies of the six-byte address.
    ASSERT_EQ(sent.bytes.size(), 102u);
  }
  // Both adapters' packets go to each destination, so each address appears twice.
  EXPECT_EQ(to, (Names{"192.168.1.255", "192.168.1.255", "10.0.0.255", "10.0.0.255",
                       "255.255.255.255", "255.255.255.255"}));
  const auto first = MagicPacket(*ParseMac("00-1A-2B-3C-4D-5E"));
  EXPECT_EQ(wake.sent[0].bytes, std::vector<std::uint8_t>(first.begin(), first.end()));
  EXPECT_NE(tab().prikazInfo.find(
                "Probudit (9:26:53): odesláno na 192.168.1.255, 10.0.0.255, 255.255.255.255."),
            std::string::npos)
      << tab().prikazInfo;
  EXPECT_FALSE(files.IsFile(kPrikazy + "PC-A.json"));  // a PC that is off reads no command

  // The operator's own address instead; a failure is said, not hidden.
  wake.sent.clear();
  // The saved address takes the place of the list. sent stays empty, as a failed send records
  // nothing.
  settings().OnProbouzetChanged("127.0.0.1");
  settings().OnUlozitNastaveni();
  Taken();
  wake.failing["127.0.0.1"] = 10065;
  overview().OnProbudit();
  EXPECT_EQ(Messages(Taken()), Msgs{Error(text::WakeNotSent("127.0.0.1", 10065))});
  EXPECT_TRUE(wake.sent.empty());

  Select("PC-B");  // never reported an adapter
  overview().OnProbudit();
  EXPECT_EQ(Messages(Taken()), Msgs{Error(text::NoMacs("PC-B"))});
}

TEST_F(OverviewCommands, MinutesOutsideOneToSixHundredAreRefusedAndNothingIsWritten) {
  // Refused inputs: empty or blank text, 0 and anything over 600, signs, fractions, trailing
  // words, and digits from another script.
  for (const char* bad : {"", " ", "0", "601", "1000", "-5", "+5", "1.5", "30 min", "abc", "١٢"}) {
    overview().OnPridatCas(bad);
    EXPECT_EQ(Messages(Taken()), Msgs{Error(text::kBadMinutes)}) << bad;
  }
  EXPECT_FALSE(files.IsFile(kPrikazy + "PC-A.json"));
  // Both bounds, 600 and 1, are accepted.
  overview().OnPridatCas("600");
  EXPECT_EQ(Messages(Taken()), Msgs{});
  EXPECT_EQ(Command("PC-A"), EncodeCommand(AddTimeCommand{600}));
  overview().OnPridatCas("1");
  EXPECT_EQ(Messages(Taken()), Msgs{});
  EXPECT_EQ(Command("PC-A"), EncodeCommand(AddTimeCommand{1}));
  // Leading zeros are accepted.
  EXPECT_EQ(ParseMinutes("007"), 7);
}

TEST_F(OverviewCommands, AMessageIsUpToTwoHundredCharactersNotBytes) {
  overview().OnZprava("");
  EXPECT_EQ(Messages(Taken()), Msgs{Error(text::kEmptyMessage)});
  // Whitespace alone counts as empty.
  overview().OnZprava(" \t\r\n");
  EXPECT_EQ(Messages(Taken()), Msgs{Error(text::kEmptyMessage)});
  std::string longest;
  // Each ř is two bytes in UTF-8, so the limit counts characters: 200 of them pass at 400 bytes,
  // and 201 fail.
  for (int i = 0; i < 200; ++i) longest += "ř";  // 400 bytes
  std::string tooLong = longest + "x";
  overview().OnZprava(tooLong);
  EXPECT_EQ(Messages(Taken()), Msgs{Error(text::kLongMessage)});
  EXPECT_FALSE(files.IsFile(kPrikazy + "PC-A.json"));
  overview().OnZprava(longest);
  EXPECT_EQ(Messages(Taken()), Msgs{});
  EXPECT_EQ(Command("PC-A"), EncodeCommand(MessageCommand{longest}));
  // The decoded command equals the one sent, so the text survives the round trip.
  EXPECT_EQ(DecodeCommand(Command("PC-A")).command, StationCommand(MessageCommand{longest}));
}

TEST_F(OverviewCommands, AFailedWriteIsReportedInCzech) {
  // Each failure code of the share maps to its own Czech reason after the PC's name.
  files.FailCreateFolder(kShare + "prikazy", io::kAccessDenied);
  overview().OnZamknout();
  EXPECT_EQ(Messages(Taken()), Msgs{Error("Příkaz pro PC-A nelze zapsat: přístup byl odepřen")});
  // io::kOk clears the injected failure. The folder then gets made, and the replace fails instead.
  files.FailCreateFolder(kShare + "prikazy", io::kOk);
  files.FailReplace(kPrikazy + "PC-A.json", io::kDiskFull);
  overview().OnPridatCas("5");
  EXPECT_EQ(Messages(Taken()), Msgs{Error("Příkaz pro PC-A nelze zapsat: disk je plný")});
  // Removing both the share and prikazy makes the next folder creation fail for lack of a parent,
  // which is reported as the share not found.
  files.RemoveFolder(kShare);
  files.RemoveFolder(kShare + "prikazy");
  files.FailReplace(kPrikazy + "PC-A.json", io::kOk);
  overview().OnZamknout();
  EXPECT_EQ(Messages(Taken()),
            Msgs{Error("Příkaz pro PC-A nelze zapsat: sdílená složka nebyla nalezena")});
  // No command went out, so only the none line shows.
  EXPECT_EQ(tab().prikazInfo, text::kLastCommandNone);

  overview().OnPrehledSelected(std::nullopt);
  overview().OnZamknout();
  EXPECT_EQ(Messages(Taken()), Msgs{Error(text::kNoSelection)});
}

TEST_F(OverviewCommands, TheLabelSaysWhatWasSentAndWhatThePcAnswered) {
  EXPECT_EQ(tab().prikazInfo, "Poslední příkaz: žádný");
  overview().OnZamknout();
  EXPECT_EQ(tab().prikazInfo,
            "Odesláno: Zamknout (9:26:53), čeká na vyzvednutí.\nPoslední příkaz: žádný");
  // The PC deletes its command file when it takes it, and reports the outcome.
  files.Remove(kPrikazy + "PC-A.json");
  StationStatus a = Station("PC-A", StationState::Guest, 1);
  // The reported outcome gives the command name, a time 3 s ago and the reason it was refused.
  a.lastCommand = CommandOutcome{"addTime", Ago(clock.now, 3), "not guarded"};
  Put(a);
  overview().OnPrehledRefresh();
  // Once the file is gone and a new report is read, the sent line turns to picked up. The outcome
  // shows with the command's Czech name and the refusal reason.
  EXPECT_EQ(tab().prikazInfo,
            "Odesláno: Zamknout (9:26:53), počítač si jej vyzvedl.\n"
            "Poslední příkaz: Přidat čas (9:26:50) – odmítnuto: not guarded");
  Select("PC-B");
  // The sent line belongs to PC-A and does not show for PC-B.
  EXPECT_EQ(tab().prikazInfo, "Poslední příkaz: žádný");
  StationStatus b = Station("PC-B", StationState::Locked, 1);
  b.lastCommand = CommandOutcome{"lock", Ago(clock.now, 2), "ok"};
  Put(b);
  overview().OnPrehledRefresh();
  // ok shows as carried out, with no reason.
  EXPECT_EQ(tab().prikazInfo, "Poslední příkaz: Zamknout (9:26:51) – provedeno");
}

TEST_F(Overview, HostileTextsAreShownTamedAndCut) {
  StationStatus s = Station("PC1", StationState::Guest, 1);
  s.code = std::string("a\r\nb\x07") + std::string(100, 'x');
  s.lastCommand = CommandOutcome{"reboot\n", Ago(clock.now, 1), std::string(300, 'r')};
  Put(s);
  StartLoggedIn();
  Select("PC1");
  const std::string code = Row("PC1").kod;
  // Each control character (\r, \n and \x07) becomes ?, and the text is cut to 64 characters plus
  // an ellipsis: 5 + 59 = 64.
  EXPECT_EQ(code, "a??b?" + std::string(59, 'x') + "…");
  EXPECT_EQ(tab().prikazInfo,
            "Poslední příkaz: reboot? (9:26:52) – odmítnuto: " + std::string(64, 'r') + "…");
}

}  // namespace
}  // namespace sentavo::admin::test
