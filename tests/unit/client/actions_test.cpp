// The lock, allow-all, log-off and administrator actions as exact sequences of switch calls and
// file contents.
#include "client_fakes.h"

namespace sentavo::client::test {
namespace {

using Actions = ClientTest;

// Expected handler run of the allow-all action: one entry per switch in index order, "=1" for the
// three switches KeptByAllowAll accepts (asFrontApp, noRBut, ctrlaltdel) and "=0" for every other.
const Log kAllowAllHandlers = [] {
  Log log;
  for (std::size_t i = 0; i < kSwitchCount; ++i) {
    log.push_back(SwitchName(i) + (KeptByAllowAll(i) ? "=1" : "=0"));
  }
  return log;
}();

// Traces all four combinations: TabSheet1 is returned whatever TabSheet2's visibility, TabSheet2
// only while tabSheet2Visible is true, and an active but hidden TabSheet2 yields nullopt, so no
// page is switched to.
TEST(LockScreenViewPages, AHiddenSettingsPageIsNeverMadeActive) {
  LockScreenView v;
  EXPECT_EQ(PageToActivate(v), Page::TabSheet1);
  v.activePage = Page::TabSheet2;
  EXPECT_EQ(PageToActivate(v), std::nullopt);
  v.tabSheet2Visible = true;
  EXPECT_EQ(PageToActivate(v), Page::TabSheet2);
  v.activePage = Page::TabSheet1;
  v.tabSheet2Visible = false;
  EXPECT_EQ(PageToActivate(v), Page::TabSheet1);
}

// Clearing the log after the administrator's login isolates the check-box calls; only a real
// change of state reaches SystemLockPort, so the repeated alttab and the already-set noRBut log
// nothing.
TEST_F(Actions, ACheckBoxRunsItsHandlerOnlyWhenItsStateChanges) {
  Enter("vamor");
  sysLock.log.clear();
  screen.OnCheckBoxChanged(SwitchIndex(Right::alttab), true);
  screen.OnCheckBoxChanged(SwitchIndex(Right::alttab), true);
  screen.OnCheckBoxChanged(SwitchIndex(Right::noRBut), true);  // already set by the login
  screen.OnCheckBoxChanged(kAsFrontAppSwitch, false);
  EXPECT_EQ(sysLock.log, (Log{"alttab=1", "asFrontApp=0"}));
  EXPECT_TRUE(screen.view().switches[SwitchIndex(Right::alttab)]);

  screen.OnZamknout();  // the settings page is hidden: its boxes cannot be clicked
  sysLock.log.clear();
  screen.OnCheckBoxChanged(SwitchIndex(Right::alttab), false);
  EXPECT_TRUE(sysLock.log.empty());
}

// The lock action first sets each box that is clear, in index order, then reruns every handler
// with "=1"; asFrontApp is cleared by hand so that it appears among the changed boxes.
TEST_F(Actions, TheLockActionSetsTheChangedBoxesThenRunsAllSixteenHandlers) {
  Enter("vamor");
  screen.OnCheckBoxChanged(kAsFrontAppSwitch, false);
  sysLock.log.clear();
  screen.OnZamknout();
  // The allow-all action left noRBut and ctrlaltdel set; asFrontApp was cleared by hand.
  Log expected;
  // Every switch except the two rights the allow-all login left set; asFrontApp is not excluded
  // because it was cleared above.
  for (std::size_t i = 0; i < kSwitchCount; ++i) {
    if (i != SwitchIndex(Right::noRBut) && i != SwitchIndex(Right::ctrlaltdel))
      expected.push_back(SwitchName(i) + "=1");
  }
  // Changed boxes first, then the full handler run from AllSixteen(true); EXPECT_EQ compares the
  // logs element by element, so the order counts.
  EXPECT_EQ(sysLock.log, Concat({expected, AllSixteen(true)}));
  ExpectLocked();
  // InfoLabel, adminLoggedIn, the code path and the check buttons are the lock action's to keep.
  EXPECT_EQ(screen.view().infoLabel.text, "Přihlášen ADMIN.");
  EXPECT_TRUE(screen.adminLoggedIn());
  EXPECT_EQ(screen.codePath(), kAdminCodePath);
  EXPECT_FALSE(screen.view().prihlasitBut.enabled);
  EXPECT_TRUE(screen.view().odhlasitUseraBut.enabled);
}

// The lock action between the two logins sets every box again, so the second login's allow-all
// does the clearing itself and the later OnPovolitVse logs only the handler run and RestoreAll.
TEST_F(Actions, AllowAllClearsThirteenSwitchesAndIsTheSameRunTwice) {
  Enter("vamor");
  screen.OnZamknout();  // every box set again
  screen.OnOdhlasitAdmina();
  Enter("vamor");
  sysLock.log.clear();
  screen.OnPovolitVse();  // already allowed by the login: no box changes
  EXPECT_EQ(sysLock.log, Concat({kAllowAllHandlers, {"RestoreAll"}}));
  // A copy of the whole view, compared after a second run to show that repeating the action
  // changes nothing.
  const LockScreenView once = screen.view();
  screen.OnPovolitVse();
  EXPECT_EQ(screen.view(), once);
  EXPECT_EQ(screen.countdown(), 60);  // the allow-all action leaves the period alone
}

// The administrator's login leaves noRBut, ctrlaltdel and asFrontApp set and nowinkeys is set by
// hand; OnZrusit clears exactly those four first, then runs every handler with "=0", then
// RestoreAll, then asks to end with code 0.
TEST_F(Actions, ZrusitClearsEverySwitchInItsOrderAndEnds) {
  Enter("vamor");
  screen.OnCheckBoxChanged(SwitchIndex(Right::nowinkeys), true);
  sysLock.log.clear();
  // Discards the login's requests so that only OnZrusit's are compared.
  screen.TakeRequests();
  screen.OnZrusit();
  EXPECT_EQ(sysLock.log, Concat({{"noRBut=0", "ctrlaltdel=0", "asFrontApp=0", "nowinkeys=0"},
                                 AllSixteen(false),
                                 {"RestoreAll"}}));
  EXPECT_EQ(screen.TakeRequests(), (ui::Requests{ui::EndProgramRequest{0}}));
  EXPECT_TRUE(screen.ended());
}

// OnKonec and OnOrderLink only call RestoreAll: no handler runs and the view's switches stay as
// the login left them.
TEST_F(Actions, KonecAndTheOrderLinkReleaseTheLibraryAndEndKeepingTheSwitches) {
  Enter("vamor");
  const SwitchSet switches = screen.view().switches;
  sysLock.log.clear();
  screen.TakeRequests();
  screen.OnKonec();
  EXPECT_EQ(sysLock.log, (Log{"RestoreAll"}));
  EXPECT_EQ(screen.view().switches, switches);
  EXPECT_EQ(screen.TakeRequests(), (ui::Requests{ui::EndProgramRequest{0}}));

  // A second model over the same fakes, started without OnFirstShow or a server path; the shared
  // sysLock log is why it is cleared right before the call under test.
  LockScreen other(services);
  other.Start();
  other.OnKodChanged("vamor");
  other.OnKodEnter();
  other.TakeRequests();
  sysLock.log.clear();
  other.OnOrderLink();
  EXPECT_EQ(sysLock.log, (Log{"RestoreAll"}));
  // The URL request comes before the end request, and the comparison holds them to that order.
  EXPECT_EQ(other.TakeRequests(),
            (ui::Requests{ui::OpenUrlRequest{"https://www.sentavo.example/objednat"},
                          ui::EndProgramRequest{0}}));
}

// After the administrator logs off, the lock view returns with the previous label and prihlasitBut
// stays disabled, while the Enter path still accepts a guest code with the fresh code's full 3600
// seconds.
TEST_F(Actions, AdministratorLogOffLocksAndRestoresButKeepsTheCheckButtonDisabled) {
  Enter("vamor");
  screen.TakeRequests();
  screen.OnOdhlasitAdmina();
  ExpectLocked();
  EXPECT_EQ(screen.view().infoLabel.text, "Přihlášen ADMIN.");
  EXPECT_EQ(screen.TakeRequests(), (ui::Requests{ui::WindowAction::RestoreApplication}));
  EXPECT_FALSE(screen.view().prihlasitBut.enabled);
  screen.OnPrihlasitClick();  // a disabled button does nothing
  EXPECT_EQ(screen.view().infoLabel.text, "Přihlášen ADMIN.");
  PutCode("k", IssuedCode());
  Enter("k");  // Enter still runs the check
  EXPECT_EQ(screen.countdown(), 3600);
}

// Runs once with a reusable code and once with a one-time code. Entered with 125 s and logged off
// after five ticks at 12:00:05, the stored record holds 125 - 5 = 120 s, loggedIn false, and
// active only when the code is reusable.
TEST_F(Actions, LogOffStoresTheTimeLeftAndUsesUpAOneTimeCode) {
  for (const bool reusable : {true, false}) {
    SCOPED_TRACE(reusable);
    const TCodeRecord issued = IssuedCode(125, reusable);
    PutCode("lo", issued);
    Enter("lo");
    Ticks(5);
    // Cleared after the login's own writes so that exactly one write, the log-off's, is counted.
    files.writes.clear();
    sysLock.log.clear();
    screen.OnOdhlasitUseraClick();

    TCodeRecord expected = issued;
    expected.secondsLeft = 120;
    expected.loggedIn = false;
    expected.active = reusable;
    expected.lastUse = ToOleDate({2026, 12, 2, 12, 0, 5});
    ASSERT_EQ(files.writes.size(), 1u);
    EXPECT_EQ(files.Record(CodePath("lo")), expected);
    ExpectLocked();
    EXPECT_EQ(screen.view().kod.text, "");
    EXPECT_TRUE(screen.view().prihlasitBut.enabled);
    EXPECT_FALSE(screen.view().odhlasitUseraBut.enabled);
    EXPECT_EQ(screen.view().infoLabel.text, "Přihlášen uživatel.");
    // The screen keeps the last guest's code path after the log-off.
    EXPECT_EQ(screen.codePath(), CodePath("lo"));
    // Back to noon so the second pass enters at the same moment and expects the same lastUse.
    clock.Set(kNoon);
  }
}

TEST_F(Actions, TheHotKeyIsTheLogOff) {
  // The same guest period on two lock screens, one ended with the hot key, one with the button.
  const auto run = [&](LockScreen& model, void (LockScreen::*logOff)()) {
    // Each run sets noon and rewrites the code file, so both models start from the same record and
    // clock.
    clock.Set(kNoon);
    PutCode("h", IssuedCode(125, false));
    model.OnServercestaChanged(kServer);
    model.OnProvozChanged(kEstablishment);
    model.OnKodChanged("h");
    model.OnKodEnter();
    for (int i = 0; i < 5; ++i) {
      clock.Advance(1);
      model.OnTimer1();
    }
    sysLock.log.clear();
    (model.*logOff)();
    // The tuple of view, stored file bytes and switch log lets one EXPECT_EQ compare everything
    // the two log-offs produced.
    return std::tuple(model.view(), files.files[CodePath("h")], sysLock.log);
  };
  // Started and shown as the fixture does for screen; the server and establishment are set inside
  // run.
  LockScreen byButton(services);
  byButton.Start();
  byButton.OnFirstShow();
  EXPECT_EQ(run(screen, &LockScreen::OnHotKey), run(byButton, &LockScreen::OnOdhlasitUseraClick));
  // The code is one-time (reusable false), so the log-off leaves it inactive.
  EXPECT_FALSE(files.Record(CodePath("h")).active);
}

// A log-off while countdown is -1 has no running period to store, so no file is written and the
// stored 100 - 3 = 97 s stays.
TEST_F(Actions, ALogOffWhileNoPeriodRunsWritesNothing) {
  PutCode("x", IssuedCode(100));
  Enter("x");
  Ticks(3);
  screen.OnOdhlasitUseraClick();  // stores 97
  files.writes.clear();
  screen.OnHotKey();  // on the lock screen again: countdown -1
  Ticks(1);
  screen.OnHotKey();
  EXPECT_TRUE(files.writes.empty());
  EXPECT_EQ(files.Record(CodePath("x")).secondsLeft, 97);

  // After an expiry, too.
  PutCode("y", IssuedCode(1));
  // A one-second code expires on the first tick; the expiry's own write is cleared so that only a
  // write by the hot key would count.
  Enter("y");
  Ticks(1);
  files.writes.clear();
  screen.OnHotKey();
  EXPECT_TRUE(files.writes.empty());

  // After an administrator's period, the last guest's file is not touched either.
  Enter("vamor");
  // The administrator's log-off also leaves countdown -1, and the hot key then leaves the previous
  // guest's file untouched.
  screen.OnOdhlasitAdmina();
  Ticks(1);
  screen.OnHotKey();
  EXPECT_TRUE(files.writes.empty());
}

TEST_F(Actions, SkrytMinimisesAndTheTrayItemRestores) {
  screen.OnSkrytClick();  // hidden while locked: nothing
  EXPECT_TRUE(screen.TakeRequests().empty());
  PutCode("s", IssuedCode());
  Enter("s");
  screen.TakeRequests();
  screen.OnSkrytClick();
  // OnZobrazitSentavo asks for a restore; the two requests arrive in call order.
  screen.OnZobrazitSentavo();
  EXPECT_EQ(screen.TakeRequests(), (ui::Requests{ui::WindowAction::MinimiseApplication,
                                                 ui::WindowAction::RestoreApplication}));
}

}  // namespace
}  // namespace sentavo::client::test

namespace sentavo::client::test {
namespace {

// With the clean-up on, every way a guest's period ends asks the guard for it and empties the
// clipboard; while it runs the entry takes no code and says why, then shows what it showed.
TEST_F(Actions, EveryEndOfAGuestsPeriodAsksForTheCleanUpAndTheEntryWaitsForIt) {
  // Each case picks whether the clean-up is on, which code starts the period, when it is entered,
  // how the period ends and whether the clean-up should be asked for.
  struct Case {
    const char* what;
    bool cleanup;
    std::string code;  // "vamor": the administrator's period
    DateTime enteredAt;
    std::function<void()> end;
    bool asks;
  } cases[] = {
      {"log-off", true, "a", kNoon, [&] { screen.OnOdhlasitUseraClick(); }, true},
      {"hot key", true, "b", kNoon, [&] { screen.OnHotKey(); }, true},
      {"time up", true, "c", kNoon, [&] { Ticks(70); }, true},
      {"validity end", true, "d", {2026, 12, 3, 17, 59, 50}, [&] { Ticks(20); }, true},
      {"the administrator's period", true, "vamor", kNoon, [&] { screen.OnOdhlasitUseraClick(); },
       false},
      {"the clean-up off", false, "e", kNoon, [&] { screen.OnOdhlasitUseraClick(); }, false},
  };
  // The validity-end case enters at 17:59:50 on the 3rd, ten seconds before validTo at 18:00:00,
  // so validity runs out during the 20 ticks while the 60 s code still has time; the time-up case
  // needs 60 - 2 = 58 more ticks and gets 70.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clock.Set(c.enteredAt);
    // Set on every pass because all cases share one screen.
    screen.OnUklidPoHostoviChanged(c.cleanup);
    PutCode(c.code, IssuedCode(60));
    Enter(c.code);
    Ticks(2);
    // Drains the guard duties and requests left by the login and the ticks, so the checks below
    // see only what the end produced.
    screen.TakeGuardDuties();
    screen.TakeRequests();
    c.end();
    EXPECT_EQ(screen.countdown(), -1);
    EXPECT_EQ(screen.TakeGuardDuties().cleanUp, c.asks);
    const ui::Requests requests = screen.TakeRequests();
    // Counted, so other requests made by the end do not affect the check.
    EXPECT_EQ(
        std::count(requests.begin(), requests.end(), ui::Request{ui::WindowAction::EmptyClipboard}),
        c.asks ? 1 : 0);
    if (!c.asks) continue;

    // The label shown after the end, which SetCleaning(false) must bring back.
    const std::string shown = screen.view().infoLabel.text;
    // While cleaning, the entry is disabled and even a valid code is not taken, so countdown stays
    // -1.
    screen.SetCleaning(true);
    EXPECT_FALSE(screen.view().kod.enabled);
    EXPECT_EQ(screen.view().infoLabel.text, "Probíhá úklid po předchozím hostovi…");
    PutCode("next", IssuedCode(60));
    Enter("next");
    EXPECT_EQ(screen.countdown(), -1);
    screen.SetCleaning(false);
    EXPECT_TRUE(screen.view().kod.enabled);
    EXPECT_EQ(screen.view().infoLabel.text, shown);
  }
}

}  // namespace
}  // namespace sentavo::client::test
