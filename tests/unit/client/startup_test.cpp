// Start-up, the title line, reading Sentavo.cfg and "Uložit default".
#include "client/installation_id.h"
#include "client_fakes.h"
#include "formats/secrets.h"

namespace sentavo::client::test {
namespace {

class StartUp : public ::testing::Test {
 protected:
  // The clock is a manual one and no test here moves it, so every time the screen reads stays at
  // the fixture's starting instant.
  ManualClock clock{{2026, 12, 2, 12, 0, 0}};
  CzechFormats formats;
  MemoryFiles files;
  FakePolicies policies;
  FakeSysLock sysLock;
  FakePointer pointer;
  FakeEnvironment environment;
  FakeIdentity identity;
  // Every LockScreen a test builds runs over these same fakes, so a config, a uid file or a
  // sysLock log entry left by one screen is what the next screen's Start sees; that is how the
  // restart tests work without a second fixture.
  LockScreenServices services{clock,   formats, files,       policies,
                              sysLock, pointer, environment, identity};

  // Puts an encoded record at the path Start reads its settings from, replacing any earlier one.
  void PutConfig(const TConfigRecord& record) {
    const auto bytes = EncodeConfigRecord(record);
    files.files["C:\\Sentavo\\Sentavo.cfg"] = Bytes(bytes.begin(), bytes.end());
  }

  // Differs from the built-in settings in several places at once (asFrontApp off, altf4 on,
  // non-ASCII password and establishment), so a test can tell a read value from a default; the
  // server path lacks its trailing backslash, and the background file is absent unless a test adds
  // it.
  static TConfigRecord SavedConfig() {
    TConfigRecord c;
    c.asFrontApp = false;
    c.rights = DefaultIssueRights();
    c.rights[RightIndex(Right::altf4)] = true;
    c.adminPassword = "šéfík";
    c.establishment = "Kavárna U Lípy";
    c.serverPath = "\\\\server\\codes";
    c.backgroundFile = "C:\\obrázky\\pozadí.jpg";
    return c;
  }
};

TEST_F(StartUp, AFirstStartLocksAtOnceWithTheBuiltInSettings) {
  files.folders.insert("C:\\");
  LockScreen screen(services);
  screen.Start();

  const LockScreenView& v = screen.view();
  EXPECT_EQ(screen.exeDir(), "C:\\Sentavo\\");
  EXPECT_EQ(v.adminheslo, "vamor");
  EXPECT_EQ(v.provoz, "");
  EXPECT_EQ(v.servercesta, "C:\\");
  EXPECT_EQ(v.pozadiFile, "");
  EXPECT_EQ(v.backgroundPicture, "");
  EXPECT_EQ(v.logoFile, "");
  EXPECT_EQ(v.infoLabel.text, "");
  EXPECT_FALSE(v.skrytBut.visible);
  EXPECT_TRUE(v.prihlasitBut.enabled);
  EXPECT_FALSE(v.odhlasitUseraBut.enabled);
  EXPECT_EQ(v.odpocetLED, "00:00:00");
  EXPECT_EQ(screen.countdown(), -1);
  EXPECT_FALSE(screen.adminLoggedIn());
  EXPECT_TRUE(v.stayOnTop);
  EXPECT_FALSE(v.tabSheet2Visible);
  EXPECT_TRUE(environment.created.empty());

  // The design state has asFrontApp and ctrlaltdel on: the other fourteen change, then sixteen.
  Log changed;
  // Only switches whose state changes log an entry, so the two already on in the design state are
  // skipped; the sixteen all-on entries and the logon-component check follow in that order.
  for (std::size_t i = 0; i < kSwitchCount; ++i) {
    if (i != kAsFrontAppSwitch && i != SwitchIndex(Right::ctrlaltdel))
      changed.push_back(SwitchName(i) + "=1");
  }
  EXPECT_EQ(sysLock.log, Concat({changed, AllSixteen(true), {"IsGinaInstalled"}}));
  EXPECT_EQ(screen.TakeRequests(),
            (ui::Requests{ui::WindowAction::HideApplicationWindow,
                          ui::WindowAction::RestoreApplication, ui::WindowAction::ActivateTray}));
  // Built-in settings are not written back: a first start leaves the file system untouched.
  EXPECT_TRUE(files.writes.empty());

  // The first locked second shows "locked".
  screen.OnTimer1();
  // Before the first tick the LED reads "00:00:00"; only a tick while locked turns it into
  // "locked".
  EXPECT_EQ(v.odpocetLED, "locked");
}

TEST_F(StartUp, AMissingLogonComponentIsInstalledAndAnnouncedBeforeTheTrayStarts) {
  sysLock.ginaInstalled = false;
  LockScreen screen(services);
  screen.Start();
  // The check and the install are the last two library calls of Start.
  EXPECT_EQ(Log(sysLock.log.end() - 2, sysLock.log.end()), (Log{"IsGinaInstalled", "InstallGina"}));
  const ui::Requests requests = screen.TakeRequests();
  // The announcement sits at index 2 and tray activation at index 3, so the restart message is
  // queued before the tray starts.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2], ui::Request(ui::PlainMessage(
                             "Sentavo",
                             "Byla instalována systémová součást Sentavo. Prosím restartujte PC "
                             "pro zajištění bezpečnosti PC.")));
  EXPECT_EQ(requests[3], ui::Request(ui::WindowAction::ActivateTray));
}

TEST_F(StartUp, TheLibrarysTrialModeIsShownAndARealLibraryShowsNoWarning) {
  {
    LockScreen screen(services);
    screen.Start();
    EXPECT_FALSE(screen.view().trialMode);
  }
  sysLock.trialMode = true;
  LockScreen screen(services);
  screen.Start();
  EXPECT_TRUE(screen.view().trialMode);
  // The warning stays for the whole run, through the guest's period and back to the lock.
  screen.OnPovolitVse();
  screen.OnTimer1();
  screen.OnZamknout();
  EXPECT_TRUE(screen.view().trialMode);
}

TEST_F(StartUp, TheServerFolderIsCreatedBeforeTheConfigurationIsRead) {
  // "C:\" is missing: it is created, one level. The configured folder is not.
  TConfigRecord config = SavedConfig();
  PutConfig(config);
  LockScreen screen(services);
  screen.Start();
  EXPECT_EQ(environment.created, (Log{"C:\\"}));
  // The path read from the file gains its trailing backslash.
  EXPECT_EQ(screen.view().servercesta, "\\\\server\\codes\\");
}

TEST_F(StartUp, TheConfigurationSetsTheBoxesTheTextsAndRunsTheRightsHandlers) {
  files.folders.insert("C:\\");
  const TConfigRecord config = SavedConfig();
  PutConfig(config);
  // Both files must exist for backgroundPicture and logoFile to be filled; the logo is looked for
  // beside the program.
  files.files["C:\\obrázky\\pozadí.jpg"] = {1};
  files.files["C:\\Sentavo\\SentavoBig.png"] = {1};
  LockScreen screen(services);
  screen.Start();

  const LockScreenView& v = screen.view();
  EXPECT_EQ(v.adminheslo, "šéfík");
  EXPECT_EQ(v.provoz, "Kavárna U Lípy");
  EXPECT_EQ(v.pozadiFile, "C:\\obrázky\\pozadí.jpg");
  EXPECT_EQ(v.backgroundPicture, "C:\\obrázky\\pozadí.jpg");
  EXPECT_EQ(v.logoFile, "C:\\Sentavo\\SentavoBig.png");
  for (const Right r : kAllRights)
    EXPECT_EQ(v.switches[SwitchIndex(r)], config.rights[RightIndex(r)]);
  EXPECT_FALSE(v.switches[kAsFrontAppSwitch]);

  // After the lock: each box that the file changes runs its handler, then the fifteen rights.
  Log expected;
  // First come the boxes the file turns off relative to the state the lock left them in (e.g.
  // asFrontApp and each right the record has false), then every right's handler runs once more
  // with its value; altf4, true in SavedConfig, appears only in the second part, as "=1".
  if (!config.asFrontApp) expected.push_back("asFrontApp=0");
  for (const Right r : kAllRights) {
    if (!config.rights[RightIndex(r)]) expected.push_back(SwitchName(SwitchIndex(r)) + "=0");
  }
  for (const Right r : kAllRights)
    expected.push_back(SwitchName(SwitchIndex(r)) + (config.rights[RightIndex(r)] ? "=1" : "=0"));
  // Only the tail of the log is compared, since the earlier lock entries come first.
  EXPECT_EQ(
      Log(sysLock.log.end() - static_cast<std::ptrdiff_t>(expected.size()), sysLock.log.end()),
      expected);

  // The empty admin password of another file makes an empty entry the administrator's login.
  TConfigRecord empty;
  // A default record has an empty password; only the server path is set, so an Enter with nothing
  // typed matches it.
  empty.serverPath = "C:\\";
  PutConfig(empty);
  LockScreen second(services);
  second.Start();
  second.OnKodEnter();
  EXPECT_TRUE(second.adminLoggedIn());
}

TEST_F(StartUp, AMissingBackgroundOrAShortConfigurationKeepsTheBuiltInValues) {
  PutConfig(SavedConfig());  // its background file does not exist
  LockScreen screen(services);
  screen.Start();
  // A missing background keeps the name from the file but shows no picture.
  EXPECT_EQ(screen.view().pozadiFile, "C:\\obrázky\\pozadí.jpg");
  EXPECT_EQ(screen.view().backgroundPicture, "");

  // Cut to 1039 bytes, the file yields none of its values: password, establishment and server path
  // all stay built-in.
  files.files["C:\\Sentavo\\Sentavo.cfg"].resize(1039);
  LockScreen shortFile(services);
  shortFile.Start();
  EXPECT_EQ(shortFile.view().adminheslo, "vamor");
  EXPECT_EQ(shortFile.view().provoz, "");
  EXPECT_EQ(shortFile.view().servercesta, "C:\\");
}

TEST_F(StartUp, SavedDefaultsComeBackExactlyAtTheNextStart) {
  LockScreen screen(services);
  screen.Start();
  screen.OnKodChanged("vamor");
  screen.OnKodEnter();
  screen.OnCheckBoxChanged(SwitchIndex(Right::alttab), true);
  screen.OnCheckBoxChanged(kAsFrontAppSwitch, false);
  screen.OnProvozChanged("Hospoda Na Růžku");
  // The box keeps at most 255 characters, which the check after the restart compares against.
  screen.OnAdminhesloChanged(std::string(300, 'h'));  // cut to 255
  screen.OnServercestaChanged("\\\\server\\codes");
  screen.OnPozadiFilePicked("C:\\pic.jpg");
  screen.OnUklidPoHostoviChanged(true);
  screen.OnPrestavkaNejvyseChanged("25");
  screen.OnNecinnostChanged("7");
  EXPECT_EQ(screen.view().backgroundPicture, "");  // no such file
  // Drains the duties pending before the save, so the later call sees only what OnUlozitDefault
  // produced.
  screen.TakeGuardDuties();
  screen.OnUlozitDefault();
  EXPECT_EQ(screen.view().servercesta, "\\\\server\\codes\\");  // normalised in the box itself
  // The main settings are written first, then the guard's file.
  ASSERT_EQ(files.writes.size(), 2u);
  EXPECT_EQ(files.writes[0].first, "C:\\Sentavo\\Sentavo.cfg");
  EXPECT_EQ(files.writes[1].first, "C:\\Sentavo\\SentavoGuard.cfg");
  // What the guest's folders hold now is the operator's.
  EXPECT_EQ(screen.TakeGuardDuties(), (GuardDuties{false, false, true, std::nullopt}));
  const SwitchSet saved = screen.view().switches;

  LockScreen next(services);
  next.Start();
  const LockScreenView& v = next.view();
  EXPECT_EQ(v.switches, saved);
  EXPECT_EQ(v.provoz, "Hospoda Na Růžku");
  // The file holds a hash, so the box is checked with PasswordMatches rather than equality.
  EXPECT_TRUE(PasswordMatches(v.adminheslo, std::string(255, 'h')));  // stored hashed
  EXPECT_EQ(v.servercesta, "\\\\server\\codes\\");
  EXPECT_EQ(v.pozadiFile, "C:\\pic.jpg");
  EXPECT_TRUE(v.uklidPoHostovi);
  EXPECT_EQ(v.prestavkaNejvyse, "25");
  EXPECT_EQ(v.necinnost, "7");
}

// An old file's plain password admits until "Uložit default" stores its hash; a hash in the box
// is saved as it is.
TEST_F(StartUp, AnOldPlainPasswordIsSavedHashedAndAStoredHashStaysAsItIs) {
  PutConfig(SavedConfig());
  LockScreen screen(services);
  screen.Start();
  screen.OnKodChanged("šéfík");
  screen.OnKodEnter();
  ASSERT_TRUE(screen.adminLoggedIn());
  screen.OnUlozitDefault();
  // Decodes the file afresh on each call, so it shows what the latest save wrote.
  const auto saved = [this] {
    return DecodeConfigRecord(files.files["C:\\Sentavo\\Sentavo.cfg"])->adminPassword;
  };
  const std::string hash = saved();
  EXPECT_TRUE(IsPasswordHash(hash)) << hash;
  EXPECT_EQ(screen.view().adminheslo, hash);
  screen.OnUlozitDefault();
  // Saving a box that already holds a hash stores it unchanged rather than hashing the hash.
  EXPECT_EQ(saved(), hash);

  LockScreen next(services);
  next.Start();
  next.OnKodChanged(hash);
  next.OnKodEnter();
  // Typing the stored hash itself does not admit; only the plain password does.
  EXPECT_FALSE(next.adminLoggedIn());
  next.OnKodChanged("šéfík");
  next.OnKodEnter();
  EXPECT_TRUE(next.adminLoggedIn());
}

// Typed empty or read empty from an old file: refused in a box, and nothing is written.
TEST_F(StartUp, AnEmptyPasswordIsNotSaved) {
  const ui::Requests refused{
      ui::Message{ui::Message::Kind::Error, "Sentavo", "Heslo nesmí být prázdné."}};
  LockScreen screen(services);
  screen.Start();
  screen.OnKodChanged("vamor");
  screen.OnKodEnter();
  screen.OnAdminhesloChanged("");
  // Clears earlier requests so only the save's reply is compared.
  screen.TakeRequests();
  screen.OnUlozitDefault();
  EXPECT_EQ(screen.TakeRequests(), refused);

  TConfigRecord empty;
  empty.serverPath = "C:\\";
  PutConfig(empty);
  LockScreen old(services);
  old.Start();
  old.OnKodEnter();
  // An empty code admits against the empty stored password, yet saving it is still refused.
  ASSERT_TRUE(old.adminLoggedIn());
  old.TakeRequests();
  old.OnUlozitDefault();
  EXPECT_EQ(old.TakeRequests(), refused);
  // Neither refused save wrote either file.
  EXPECT_TRUE(files.writes.empty());
}

TEST_F(StartUp, ATextSentavoCfgCannotHoldIsNotSaved) {
  LockScreen screen(services);
  screen.Start();
  screen.OnKodChanged("vamor");
  screen.OnKodEnter();
  screen.OnProvozChanged("茶館");
  const std::string infoBefore = screen.view().infoLabel.text;
  screen.TakeRequests();
  screen.OnUlozitDefault();
  EXPECT_TRUE(files.writes.empty());
  // Told in a box on the settings tab; the guests' InfoLabel keeps what it showed.
  EXPECT_EQ(
      screen.TakeRequests(),
      (ui::Requests{ui::Message{
          ui::Message::Kind::Error, "Sentavo",
          "Nastavení nebylo uloženo: tento znak nelze do souboru Sentavo.cfg zapsat: U+8336"}}));
  EXPECT_EQ(screen.view().infoLabel.text, infoBefore);

  // The password as well, although the file keeps only its hash.
  screen.OnProvozChanged("Čajovna");
  // The plain text must be encodable even though only its hash is stored: п is reported as U+043F.
  screen.OnAdminhesloChanged("пароль");
  screen.OnUlozitDefault();
  EXPECT_TRUE(files.writes.empty());
  EXPECT_EQ(
      screen.TakeRequests(),
      (ui::Requests{ui::Message{
          ui::Message::Kind::Error, "Sentavo",
          "Nastavení nebylo uloženo: tento znak nelze do souboru Sentavo.cfg zapsat: U+043F"}}));

  // A text the file can hold is saved without a box.
  screen.OnAdminhesloChanged("vamor");
  screen.OnUlozitDefault();
  // A save that succeeds writes both files and queues no box.
  EXPECT_EQ(files.writes.size(), 2u);  // Sentavo.cfg and SentavoGuard.cfg
  EXPECT_EQ(screen.TakeRequests(), ui::Requests{});
}

TEST_F(StartUp, OldLitterOfCutOffWritesBesideTheProgramIsSweptAtStart) {
  const Bytes some{1, 2, 3};
  for (const char* name : {"C:\\Sentavo\\Sentavo.cfg.~1a2b.tmp", "C:\\Sentavo\\Sentavo.uid.~7.tmp",
                           "C:\\Sentavo\\Sentavo.cfg.~1a2c.tmp", "C:\\Sentavo\\4711.dat.~1a2d.tmp",
                           "C:\\Sentavo\\Sentavo.cfg"})
    files.files[name] = some;
  // Stray temporaries at 11 and 60 minutes old are removed while one at 9 minutes stays, so a
  // write still in progress is not cut off.
  files.ages["C:\\Sentavo\\Sentavo.cfg.~1a2b.tmp"] = 11 * 60;
  files.ages["C:\\Sentavo\\Sentavo.uid.~7.tmp"] = 3600;
  files.ages["C:\\Sentavo\\Sentavo.cfg.~1a2c.tmp"] = 9 * 60;  // young: a writer may be at it
  // Old as it is, this one is kept: only temporaries of the client's own Sentavo files are swept,
  // and Sentavo.cfg itself is never touched.
  files.ages["C:\\Sentavo\\4711.dat.~1a2d.tmp"] = 3600;       // not the client's own file
  files.ages["C:\\Sentavo\\Sentavo.cfg"] = 3600;

  LockScreen screen(services);
  screen.Start();
  EXPECT_FALSE(files.files.contains("C:\\Sentavo\\Sentavo.cfg.~1a2b.tmp"));
  EXPECT_FALSE(files.files.contains("C:\\Sentavo\\Sentavo.uid.~7.tmp"));
  EXPECT_TRUE(files.files.contains("C:\\Sentavo\\Sentavo.cfg.~1a2c.tmp"));
  EXPECT_TRUE(files.files.contains("C:\\Sentavo\\4711.dat.~1a2d.tmp"));
  EXPECT_TRUE(files.files.contains("C:\\Sentavo\\Sentavo.cfg"));
}

TEST_F(StartUp, TheTitleLineCarriesTheInstallationIdentifier) {
  LockScreen screen(services);
  screen.Start();
  screen.OnFirstShow();
  // The shown uid is PositiveId of the identity's GUID, and the title line ends with it.
  const std::string uid = std::to_string(PositiveId(*identity.guid));
  EXPECT_EQ(screen.view().uid, uid);
  EXPECT_EQ(screen.view().tit, "Sentavo ver. 1.2 - Client - Korvalen - UID: " + uid);

  identity.guid.reset();
  LockScreen noGuid(services);
  noGuid.Start();
  noGuid.OnFirstShow();
  // With no GUID the uid falls back to a fixed value and a Sentavo.uid file is written beside the
  // program.
  EXPECT_EQ(noGuid.view().uid, "123456789");
  EXPECT_TRUE(files.files.contains("C:\\Sentavo\\Sentavo.uid"));
}

TEST_F(StartUp, TheServerPathGetsItsBackslashWhenTheBoxLosesTheFocus) {
  LockScreen screen(services);
  screen.Start();
  screen.OnServercestaChanged("");
  screen.OnServercestaExit();
  // Leaving the box appends a backslash when it lacks one, even to an empty path; a path that has
  // one is left as typed.
  EXPECT_EQ(screen.view().servercesta, "\\");
  screen.OnServercestaChanged("D:\\kody\\");
  screen.OnServercestaExit();
  EXPECT_EQ(screen.view().servercesta, "D:\\kody\\");
  files.files["D:\\p.bmp"] = {1};
  screen.OnPozadiFilePicked("D:\\p.bmp");
  EXPECT_EQ(screen.view().backgroundPicture, "D:\\p.bmp");
}

}  // namespace
}  // namespace sentavo::client::test
