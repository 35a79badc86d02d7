// The code check: the three logins, every refusal, the daily rule and the unsafe entries.
#include "client/master_password.h"
#include "client_fakes.h"

namespace sentavo::client::test {
namespace {

// The rights handlers' calls for a record's rights: the boxes that change, then all fifteen.
Log RightsCalls(const RightsSet& rights, const SwitchSet& before) {
  Log log;
  // RightsCalls builds each entry from the right's switch name, looked up through SwitchIndex, and
  // the record's value for that right, looked up through RightIndex; the two arrays are indexed
  // separately.
  const auto call = [&](Right r) {
    return SwitchName(SwitchIndex(r)) + (rights[RightIndex(r)] ? "=1" : "=0");
  };
  for (const Right r : kAllRights) {
    // A box that already shows the record's value adds nothing in this first pass, so the expected
    // log depends on the switch snapshot the caller passes in.
    if (before[SwitchIndex(r)] != rights[RightIndex(r)]) log.push_back(call(r));
  }
  for (const Right r : kAllRights) log.push_back(call(r));
  return log;
}

using CodeCheck = ClientTest;

TEST_F(CodeCheck, AcceptedGuestCodeUnlocksWithTheCodesRightsAndClaimsTheCodeAtOnce) {
  // The code is reusable and carries 125 seconds; the countdown below must start from exactly this
  // number.
  const TCodeRecord issued = IssuedCode(125, /*reusable=*/true);
  PutCode("4711", issued);
  // The snapshot is taken before the entry, while the lock still holds every switch on, so
  // RightsCalls can work out which boxes the code's rights change.
  const SwitchSet before = screen.view().switches;
  Enter("4711");

  const LockScreenView& v = screen.view();
  EXPECT_EQ(screen.countdown(), 125);
  EXPECT_FALSE(screen.adminLoggedIn());
  // The expected path has a doubled backslash between the folder and the code, the same form
  // CodePath gives in the checks below.
  EXPECT_EQ(screen.codePath(), "S:\\codes\\\\4711.dat");
  EXPECT_FALSE(v.stayOnTop);
  EXPECT_FALSE(v.borderSizeable);
  EXPECT_FALSE(v.tabSheet2Visible);
  EXPECT_FALSE(v.kod.enabled);
  EXPECT_EQ(v.kod.text, "4711");
  EXPECT_FALSE(v.prihlasitBut.enabled);
  EXPECT_TRUE(v.odhlasitUseraBut.enabled);
  EXPECT_TRUE(v.skrytBut.visible);
  EXPECT_EQ(v.infoLabel.text, "Přihlášen uživatel.");
  EXPECT_EQ(v.datod.text, "Kód platí od: 1.12.2026 Čas: 10:00:00");
  EXPECT_EQ(v.datdo.text, "Kód platí do: 3.12.2026 Čas: 18:00:00");
  EXPECT_EQ(v.smidelit.text, "Uživatel smí kód použít opakovaně v rámci platnosti.");
  EXPECT_EQ(v.smidelit.colour, ui::MakeColor(0, 128, 0));
  EXPECT_TRUE(v.switches[kAsFrontAppSwitch]);  // stays on from the lock action
  for (const Right r : kAllRights)
    EXPECT_EQ(v.switches[SwitchIndex(r)], issued.rights[RightIndex(r)]);

  // The lock first switches all sixteen on. The rights handlers follow, in the order RightsCalls
  // builds.
  EXPECT_EQ(sysLock.log, Concat({AllSixteen(true), RightsCalls(issued.rights, before)}));

  // The claimed record differs from the issued one only in loggedIn and in lastUse, which is set
  // to the clock's moment kNoon.
  TCodeRecord claimed = issued;
  claimed.loggedIn = true;
  claimed.lastUse = ToOleDate(kNoon);
  // The code file is written before the run file. Comparing the whole decoded record proves that
  // no other field was changed.
  ASSERT_EQ(files.writes.size(), 2u);
  EXPECT_EQ(files.writes[0].first, CodePath("4711"));
  EXPECT_EQ(files.writes[1].first, "C:\\Sentavo\\Sentavo.run");  // names the running code
  EXPECT_EQ(files.Record(CodePath("4711")), claimed);            // every other byte as it was read
}

TEST_F(CodeCheck, AOneTimeCodeIsAnnouncedInRed) {
  PutCode("1", IssuedCode(60, /*reusable=*/false));
  Enter("1");
  EXPECT_EQ(screen.view().smidelit.text,
            "Kód je jednorázový, po odhlášení nebude možno jej použít!");
  EXPECT_EQ(screen.view().smidelit.colour, ui::MakeColor(255, 0, 0));
}

// The administrator gets a fixed 60 seconds and no code file. Nothing is written to disk, unlike a
// guest's claim.
TEST_F(CodeCheck, AdministratorGetsSixtySecondsAndTheSettingsPage) {
  Enter("vamor");
  const LockScreenView& v = screen.view();
  EXPECT_EQ(screen.countdown(), 60);
  EXPECT_TRUE(screen.adminLoggedIn());
  EXPECT_EQ(screen.codePath(), kAdminCodePath);
  EXPECT_FALSE(v.stayOnTop);
  EXPECT_TRUE(v.borderSizeable);
  EXPECT_TRUE(v.tabSheet2Visible);
  EXPECT_EQ(v.activePage, Page::TabSheet2);
  EXPECT_EQ(v.kod.text, "");
  EXPECT_FALSE(v.kod.enabled);
  EXPECT_FALSE(v.prihlasitBut.enabled);
  EXPECT_TRUE(v.odhlasitUseraBut.enabled);
  EXPECT_TRUE(v.skrytBut.visible);
  EXPECT_EQ(v.infoLabel.text, "Přihlášen ADMIN.");
  // The allow-all action: thirteen boxes cleared, sixteen handlers, RestoreAll.
  Log expected;
  // In the first pass, only boxes the allow-all action does not keep produce an entry.
  for (std::size_t i = 0; i < kSwitchCount; ++i) {
    if (!KeptByAllowAll(i)) expected.push_back(SwitchName(i) + "=0");
  }
  // In the second pass, every handler runs once with its final value: 1 for a kept box, 0
  // otherwise.
  for (std::size_t i = 0; i < kSwitchCount; ++i)
    expected.push_back(SwitchName(i) + (KeptByAllowAll(i) ? "=1" : "=0"));
  expected.push_back("RestoreAll");
  EXPECT_EQ(sysLock.log, expected);
  EXPECT_TRUE(files.writes.empty());
}

TEST_F(CodeCheck, TheAdministratorPasswordIsTheEditsCurrentTextEvenAnEmptyOne) {
  // Once the edit's text changes, the old password is refused even though nothing was saved. The
  // check reads the edit at the moment of entry.
  screen.OnAdminhesloChanged("nove");  // changed, not saved
  Enter("vamor");
  EXPECT_EQ(screen.view().infoLabel.text,
            "Zadaný odemykací kód neexistuje! Zadejte prosím platný kód.");
  Enter("nove");
  EXPECT_TRUE(screen.adminLoggedIn());

  // The screen is locked again first, so the next entry starts from a locked screen and not from
  // the administrator's session.
  screen.OnZamknout();
  screen.OnAdminhesloChanged("");
  // An empty edit and an empty entry are equal, so even an empty password logs the administrator
  // in.
  Enter("");
  EXPECT_TRUE(screen.adminLoggedIn());
}

TEST_F(CodeCheck, AnEmptyEntryLooksForDotDat) {
  // A record stored under the empty name is found through the path ".dat". The 3600 matches
  // IssuedCode's default seconds, as in the other tests that use it.
  PutCode("", IssuedCode());
  Enter("");
  EXPECT_EQ(screen.codePath(), "S:\\codes\\\\.dat");
  EXPECT_EQ(screen.countdown(), 3600);
}

TEST_F(CodeCheck, MasterPasswordIsThisInstallationsDrawnKeyFollowedByTheUid) {
  ASSERT_TRUE(masterKey.kept) << "drawn and kept at the first start";
  const std::string key = *masterKey.kept;
  ASSERT_FALSE(screen.view().uid.empty());
  // The key that earlier versions built into every copy of the program unlocks nothing now.
  const std::string shipped = "R8vk2Tm5Qz7";
  // The near misses are the key alone, the key with one extra character before the uid, the uid
  // alone, and the older key followed by the uid. Each must leave the program running and show the
  // missing-code message.
  for (const std::string& near :
       {key, key + "1" + screen.view().uid, screen.view().uid, shipped + screen.view().uid}) {
    EnterUnhurried(near);
    EXPECT_FALSE(screen.ended()) << near;
    EXPECT_EQ(screen.view().infoLabel.text,
              "Zadaný odemykací kód neexistuje! Zadejte prosím platný kód.");
  }
  ClearLogs();
  // Only the exact concatenation of key and uid ends the program, with exit code 0 and no file
  // written.
  Enter(key + screen.view().uid);
  EXPECT_TRUE(screen.ended());
  EXPECT_EQ(screen.TakeRequests(), (ui::Requests{ui::EndProgramRequest{0}}));
  EXPECT_EQ(sysLock.log.back(), "RestoreAll");  // the allow-all action, then the end
  EXPECT_TRUE(files.writes.empty());

  // Nothing runs after the end: no tick re-locks what the end released.
  sysLock.log.clear();
  // A timer tick and the hot key after the end must leave both the lock log and the policy log
  // empty.
  screen.OnTimer1();
  screen.OnHotKey();
  EXPECT_TRUE(sysLock.log.empty());
  EXPECT_TRUE(policies.log.empty());
}

// Each installation draws its own key once and keeps it; a key that cannot be read or kept now is
// none at all, since no administrator could be told it.
TEST(MasterKey, IsDrawnPerInstallationKeptAndNeverDrawnOverAHeldFile) {
  MemoryKeyStore first, second;
  // Two empty stores each draw a key. The keys must differ, and loading the first store again must
  // return the key it kept.
  const auto a = LoadOrDrawMasterKey(first), b = LoadOrDrawMasterKey(second);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), kMasterKeyLength);
  EXPECT_NE(*a, *b) << "two installations share a master key";
  EXPECT_EQ(LoadOrDrawMasterKey(first), a) << "the next start keeps it";

  // kept is what the store holds before the load; heldError is the error it reports when opened;
  // drawsNew and hasKey are the expected outcomes.
  struct Case {
    const char* what;
    std::optional<std::string> kept;
    int heldError;
    bool writable;
    bool drawsNew, hasKey;
  } cases[] = {
      {"damaged: drawn again", std::string("short"), io::kOk, true, true, true},
      {"a key with a line end", std::string("Ab3Cd4Ef5Gh\r\n"), io::kOk, true, false, true},
      {"held open", std::string("Ab3Cd4Ef5Gh"), 32, true, false, false},
      {"barred", std::nullopt, 5, true, false, false},
      {"none, and none can be kept", std::nullopt, io::kOk, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryKeyStore store;
    store.kept = c.kept;
    store.heldError = c.heldError;
    store.writable = c.writable;
    const auto key = LoadOrDrawMasterKey(store);
    EXPECT_EQ(key.has_value(), c.hasKey);
    // Whether a new key was drawn is judged only by whether the store's content changed.
    EXPECT_EQ(store.kept != c.kept, c.drawsNew);
    // A kept key is returned without its CR LF line end. A key held open or barred gives no key
    // and is not overwritten.
    if (key && !c.drawsNew) {
      EXPECT_EQ(*key, "Ab3Cd4Ef5Gh");
    }
  }
}

TEST_F(CodeCheck, AMissingCodeFileRefusesButKeepsTheLastCodePathAndTheButtons) {
  PutCode("7", IssuedCode());
  Enter("7");
  // Logging off after a good code leaves a previous code path in place, so the test can show that
  // a missing code does not clear it.
  screen.OnOdhlasitUseraClick();
  ClearLogs();
  Enter("8");
  const LockScreenView& v = screen.view();
  EXPECT_EQ(v.infoLabel.text, "Zadaný odemykací kód neexistuje! Zadejte prosím platný kód.");
  EXPECT_EQ(screen.codePath(), CodePath("7"));
  EXPECT_TRUE(v.prihlasitBut.enabled);
  EXPECT_FALSE(v.odhlasitUseraBut.enabled);
  EXPECT_EQ(v.kod.text, "");
  EXPECT_FALSE(v.skrytBut.visible);
  ExpectLocked();
  // The missing code only re-runs the lock. No rights handlers run and nothing is written.
  EXPECT_EQ(sysLock.log, AllSixteen(true));
  EXPECT_TRUE(files.writes.empty());
}

// Each case's spoil turns a freshly issued record into one that a single check refuses.
struct Refusal {
  const char* name;
  void (*spoil)(TCodeRecord&);
  const char* message;
};

TEST_F(CodeCheck, EachFailedTestRefusesWithItsMessageAndWritesNothing) {
  const Refusal refusals[] = {
      {"in use",
       [](TCodeRecord& r) {
         // This lastUse is one second before noon, so the claim counts as current.
         r.loggedIn = true, r.lastUse = ToOleDate({2026, 12, 2, 11, 59, 59});
       },
       "Uživatel je již v síti přihlášen. Použijte jiný kód, nebo se odhlašte na jiném PC."},
      {"used up elsewhere",
       [](TCodeRecord& r) {
         // This record is also inactive, yet it gets the in-use message, so the in-use check must
         // come before the active check.
         r.loggedIn = true, r.active = false, r.lastUse = ToOleDate({2026, 12, 2, 11, 59, 59});
       },
       "Uživatel je již v síti přihlášen. Použijte jiný kód, nebo se odhlašte na jiném PC."},
      {"other letter case", [](TCodeRecord& r) { r.establishment = "kavárna U Lípy"; },
       "Zadaný odemykací kód není platný pro tuto provozovnu! Zadejte prosím platný kód."},
      {"no establishment", [](TCodeRecord& r) { r.establishment = ""; },
       "Zadaný odemykací kód není platný pro tuto provozovnu! Zadejte prosím platný kód."},
      {"one-time used up", [](TCodeRecord& r) { r.active = false; },
       "Zadaný odemykací kód je již neplatný! Zadejte prosím platný kód."},
      {"daily, used up today",
       [](TCodeRecord& r) {
         // The last use was earlier on the same day, so this daily code is not renewed and is
         // refused for today.
         r.codeType = kCodeTypeDaily, r.active = false, r.secondsLeft = 0;
         r.lastUse = ToOleDate({2026, 12, 2, 8, 0, 0});
       },
       "Zadaný odemykací kód je pro dnešek již neplatný! Zadejte prosím platný kód, nebo jej "
       "použijte zítra."},
      {"daily, active but no time left today",
       [](TCodeRecord& r) {
         r.codeType = kCodeTypeDaily, r.secondsLeft = 0;
         r.lastUse = ToOleDate({2026, 12, 2, 8, 0, 0});
       },
       "Zadaný odemykací kód je pro dnešek již neplatný! Zadejte prosím platný kód, nebo jej "
       "použijte zítra."},
      {"window over",
       [](TCodeRecord& r) {
         // The window closes on the day before the clock's date.
         r.validToDate = ToOleDate({2026, 12, 1});
       },
       "Zadaný odemykací kód je mimo svou povolenou dobu platnosti."},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    TCodeRecord record = IssuedCode();
    refusal.spoil(record);
    PutCode("55", record);
    // The stored bytes are kept so the test can show the file is unchanged byte for byte, not just
    // unwritten.
    const Bytes stored = files.files[CodePath("55")];
    screen.OnHotKey();  // back to the start: check button enabled
    ClearLogs();
    EnterUnhurried("55");

    const LockScreenView& v = screen.view();
    EXPECT_EQ(v.infoLabel.text, refusal.message);
    ExpectLocked();
    EXPECT_FALSE(screen.adminLoggedIn());
    // A refusal clears the code path, whereas a missing file keeps the previous one.
    EXPECT_EQ(screen.codePath(), "");
    EXPECT_EQ(v.kod.text, "");
    EXPECT_FALSE(v.skrytBut.visible);
    EXPECT_FALSE(v.prihlasitBut.enabled);
    EXPECT_TRUE(v.odhlasitUseraBut.enabled);
    EXPECT_TRUE(files.writes.empty());
    EXPECT_EQ(files.files[CodePath("55")], stored);
    // Lock, the record's rights, then the refusal's lock: every switch set again at the end.
    EXPECT_EQ(Log(sysLock.log.end() - 16, sysLock.log.end()), AllSixteen(true));
  }
}

TEST_F(CodeCheck, TheValidityWindowHoldsToTheSecondOnItsFirstAndLastDay) {
  PutCode("w", IssuedCode());
  // The window runs from 1.12 10:00:00 to 3.12 18:00:00. The moments cover both edges to the
  // second, plus midnight and an early hour of the middle day.
  const std::pair<DateTime, bool> moments[] = {
      {{2026, 12, 1, 10, 0, 0}, true},  {{2026, 12, 1, 23, 59, 59}, true},
      {{2026, 12, 2, 0, 0, 0}, true},   {{2026, 12, 2, 4, 0, 0}, true},
      {{2026, 12, 3, 18, 0, 0}, true},  {{2026, 12, 1, 9, 59, 59}, false},
      {{2026, 12, 3, 18, 0, 1}, false}, {{2026, 11, 30, 12, 0, 0}, false},
  };
  for (const auto& [moment, admitted] : moments) {
    SCOPED_TRACE(FormatIso(moment));
    screen.OnHotKey();
    // The record is put back on every pass, because an admitted entry writes the claim and would
    // make the next pass an in-use refusal.
    PutCode("w", IssuedCode());
    clock.Set(moment);
    Enter("w");
    EXPECT_EQ(screen.countdown(), admitted ? 3600 : -1);
    EXPECT_EQ(screen.view().stayOnTop, !admitted);
  }
}

TEST_F(CodeCheck, UnsafeEntriesNameNoCodeAndTouchNoFile) {
  // Records planted where the entries would lead, so only the refusal can keep them out.
  for (const char* planted : {"S:\\codes\\\\..\\x.dat", "S:\\codes\\\\C:\\x.dat"})
    files.files[planted] = Bytes(kCodeRecordSize, 0);
  // The entries cover parent steps with either slash, a drive, a colon, control characters, dot
  // names, and device names in any letter case, with or without an extension.
  const std::string entries[] = {"..\\x",    "../x",     "C:\\x",  "a:b",    "tab\tcode",
                                 "bell\x7f", ".",        "..",     "CON",    "nul",
                                 "Com1",     "LPT9.txt", "CONIN$", "aux.dat"};
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    files.lookups = 0;
    EnterUnhurried(entry);
    // Zero lookups means the entry was refused before any file was touched, so the records planted
    // above stay unreached.
    EXPECT_EQ(files.lookups, 0);
    EXPECT_EQ(screen.view().infoLabel.text,
              "Zadaný odemykací kód neexistuje! Zadejte prosím platný kód.");
    EXPECT_EQ(screen.countdown(), -1);
  }
  // Points, spaces and letters that only look like devices are ordinary codes.
  for (const char* entry : {"a.b", "CONSOLE", "COM10", "my code"}) {
    files.lookups = 0;
    EnterUnhurried(entry);
    EXPECT_GT(files.lookups, 0) << entry;
  }
}

TEST_F(CodeCheck, ACodeFileThatCannotBeReadWholeIsRefusedAndNeverWritten) {
  const auto whole = EncodeCodeRecord(IssuedCode());
  // The record is cut after 5727 bytes, so the file exists but cannot be read as a whole record.
  files.files[CodePath("short")] = Bytes(whole.begin(), whole.begin() + 5727);
  PutCode("busy", IssuedCode());
  files.heldOpen.insert(CodePath("busy"));
  for (const std::string& code : std::vector<std::string>{"short", "busy"}) {
    SCOPED_TRACE(code);
    const Bytes stored = files.files[CodePath(code)];
    EnterUnhurried(code);
    EXPECT_EQ(screen.view().infoLabel.text,
              "Odemykací kód se nepodařilo načíst. Zkuste to prosím znovu.");
    ExpectLocked();
    EXPECT_EQ(screen.codePath(), "");
    EXPECT_EQ(screen.view().kod.text, "");
    // Ticks and the hot key after a read failure must still write nothing back to the file.
    Ticks(2);
    screen.OnHotKey();
    EXPECT_TRUE(files.writes.empty());
    EXPECT_EQ(files.files[CodePath(code)], stored);
  }
}

TEST_F(CodeCheck, ADailyCodeIsRenewedOnItsFirstUseOfADay) {
  TCodeRecord record = IssuedCode(600, /*reusable=*/true, kCodeTypeDaily);
  record.active = false;  // yesterday's budget ran out
  record.secondsLeft = 0;
  // The last use was on the previous day, so entering at noon is the first use of this day and
  // renews the code's 600 seconds.
  record.lastUse = ToOleDate({2026, 12, 1, 23, 59, 59});
  PutCode("d", record);
  Enter("d");

  EXPECT_EQ(screen.countdown(), 600);
  EXPECT_FALSE(screen.view().stayOnTop);
  TCodeRecord renewed = record;
  renewed.secondsLeft = 600;
  renewed.active = true;
  renewed.lastUse = ToOleDate(kNoon);
  // The renewal is written on its own before the claim, so writes[0] holds the renewed record
  // without loggedIn.
  ASSERT_EQ(files.writes.size(), 3u);  // the renewal, then the claim and Sentavo.run
  EXPECT_EQ(DecodeCodeRecord(files.writes[0].second), renewed);
  renewed.loggedIn = true;
  EXPECT_EQ(files.Record(CodePath("d")), renewed);

  // Split later the same day: the rest of today's time is used, nothing renewed.
  Ticks(100);
  screen.OnOdhlasitUseraClick();
  files.writes.clear();
  Enter("d");
  // After 100 ticks and a log-off, re-entry the same day resumes at 600 − 100 = 500, with no
  // renewal write.
  EXPECT_EQ(screen.countdown(), 500);
  EXPECT_EQ(files.writes.size(), 2u);  // the claim and Sentavo.run only
}

TEST_F(CodeCheck, ADailyRenewalStaysWrittenWhenTheWindowRefusesTheCode) {
  TCodeRecord record = IssuedCode(600, true, kCodeTypeDaily);
  record.validToDate = ToOleDate({2026, 12, 1});
  PutCode("d", record);
  Enter("d");
  EXPECT_EQ(screen.view().infoLabel.text,
            "Zadaný odemykací kód je mimo svou povolenou dobu platnosti.");
  // The renewal is written before the window check refuses the code, so exactly one write remains,
  // with lastUse at noon and no claim.
  ASSERT_EQ(files.writes.size(), 1u);
  EXPECT_EQ(files.Record(CodePath("d")).lastUse, ToOleDate(kNoon));
  EXPECT_FALSE(files.Record(CodePath("d")).loggedIn);
}

TEST_F(CodeCheck, AOneTimeCodeIsNeverRenewed) {
  TCodeRecord record = IssuedCode();
  record.active = false;
  // Even with its last use on an earlier day, a one-time code is not renewed: it is refused as
  // inactive and nothing is written.
  record.lastUse = ToOleDate({2026, 11, 20});
  PutCode("o", record);
  Enter("o");
  EXPECT_EQ(screen.view().infoLabel.text,
            "Zadaný odemykací kód je již neplatný! Zadejte prosím platný kód.");
  EXPECT_TRUE(files.writes.empty());
}

}  // namespace
}  // namespace sentavo::client::test
