/*
 * Tests starting the admin program and logging in. Without a configuration file the default
 * password is in force and a warning comes at each showing of the login window. With a file, its
 * values fill the settings, and unsaved edits are replaced at the next showing. Each login sweeps
 * old temporary code files from the shared folder and loads codes.dat when it exists. Each login
 * also resets the validity window to one day from the clock's time. Read failures leave the
 * program running, with the reasons shown.
 */
#include <gtest/gtest.h>

#include "admin_fixture.h"
#include "formats/secrets.h"

namespace sentavo::admin::test {
namespace {

using Msgs = std::vector<Message>;

// Without a file the server path is "C:\" and the other boxes are empty.
TEST_F(AdminTest, WithoutConfigurationTheDefaultPasswordIsInForceAndWarnedAboutAtEveryShowing) {
  EXPECT_EQ(Start(),
            (Requests{Showing(AdminWindow::Login, true), Info(text::kDefaultPasswordWarning)}));
  EXPECT_EQ(program->state().workingFolder, "C:\\Sentavo\\");
  EXPECT_EQ(settings().view().adminheslo, "vamor");
  EXPECT_EQ(settings().view().servercesta, "C:\\");
  EXPECT_EQ(settings().view().provoz, "");
  EXPECT_EQ(settings().view().pozadiFile, "");

  // The password must match exactly: a different case, a trailing space, an empty box or a prefix
  // is refused. The typed text stays in the box and the code window stays hidden.
  for (const std::string wrong : {"VAMOR", "vamor ", "", "vamo"}) {
    EXPECT_EQ(LogIn(wrong), (Requests{Error(text::kWrongPassword)})) << wrong;
    EXPECT_EQ(login().view().adminpass, wrong);
    EXPECT_TRUE(login().view().visible);
    EXPECT_FALSE(codes().view().visible);
  }

  // The code window is shown before the login window is hidden, and it opens on the issued-codes
  // tab.
  EXPECT_EQ(LogIn("vamor"),
            (Requests{Showing(AdminWindow::Codes, true), Showing(AdminWindow::Login, false)}));
  EXPECT_EQ(codes().view().activeTab, CodeTab::VydaneKody);

  // Closing the code window shows the login again, which reads the configuration again.
  settings().OnProvozChanged("neuloženo");
  // Closing the code window shows the login again and repeats the warning.
  codes().OnClose();
  EXPECT_EQ(Taken(),
            (Requests{Showing(AdminWindow::Codes, false), Showing(AdminWindow::Login, true),
                      Info(text::kDefaultPasswordWarning)}));
  EXPECT_EQ(login().view().adminpass, "vamor");
  // Without a file only the password box is reset; the unsaved establishment edit stays.
  EXPECT_EQ(settings().view().provoz, "neuloženo");  // without a file only the password is reset
  login().OnKonec();
  EXPECT_EQ(Taken(), (Requests{ui::EndProgramRequest{}}));
}

TEST_F(AdminTest, TheConfigurationFillsTheSettingsAndItsPasswordAdmits) {
  TConfigRecord config;
  config.asFrontApp = true;
  config.adminPassword = "Žluťoučký";
  config.establishment = "Kavárna";
  config.serverPath = "\\\\server\\kody";
  config.backgroundFile = "C:\\obrázky\\pozadí.jpg";
  PutConfig(config);
  const auto fileBefore = files.Get(kConfig);

  EXPECT_EQ(Messages(Start()), Msgs{});  // another password: no warning
  EXPECT_EQ(settings().view().adminheslo, "Žluťoučký");
  EXPECT_EQ(settings().view().provoz, "Kavárna");
  // The stored server path gets a trailing backslash in the box.
  EXPECT_EQ(settings().view().servercesta, "\\\\server\\kody\\");
  EXPECT_EQ(settings().view().pozadiFile, "C:\\obrázky\\pozadí.jpg");
  EXPECT_EQ(program->state().config, config);
  // Reading the configuration at startup leaves the file's bytes as they were.
  EXPECT_EQ(files.Get(kConfig), fileBefore);  // showing never writes

  EXPECT_EQ(Messages(LogIn("vamor")), Msgs{Error(text::kWrongPassword)});
  // Case counts for non-ASCII letters too: the lower-case first letter is refused.
  EXPECT_EQ(Messages(LogIn("žluťoučký")), Msgs{Error(text::kWrongPassword)});
  EXPECT_EQ(Messages(LogIn("Žluťoučký")), Msgs{});

  // Unsaved edits are replaced by the file's values at the next showing of the login.
  settings().OnAdminhesloChanged("jiné");
  settings().OnServercestaChanged("D:\\");
  codes().OnClose();
  EXPECT_EQ(Messages(Taken()), Msgs{});
  EXPECT_EQ(settings().view().adminheslo, "Žluťoučký");
  EXPECT_EQ(settings().view().servercesta, "\\\\server\\kody\\");
}

// The trial default, stored plain by an old file or hashed: warned about, and it admits.
TEST_F(AdminTest, TheDefaultPasswordIsWarnedAboutWhetherStoredPlainOrHashed) {
  // The warning depends on the stored password matching the default, whether it is stored plainly
  // or as a hash. The box shows the stored text, so for a hashed password it shows the hash.
  for (const std::string& stored : {std::string(kDefaultPassword), HashPassword("vamor")}) {
    TConfigRecord config;
    config.adminPassword = stored;
    PutConfig(config);
    EXPECT_EQ(Messages(Start()), Msgs{Info(text::kDefaultPasswordWarning)}) << stored;
    EXPECT_EQ(settings().view().adminheslo, stored);  // the box holds the field as read
    EXPECT_EQ(Messages(LogIn("vamor")), Msgs{}) << stored;
  }
}

TEST_F(AdminTest, AnEmptySavedPasswordAdmitsAnEmptyBoxWithoutWarning) {
  PutConfig(TConfigRecord{});
  EXPECT_EQ(Messages(Start()), Msgs{});
  // An empty record's server path is empty, so the box holds only the added backslash.
  EXPECT_EQ(settings().view().servercesta, "\\");
  EXPECT_EQ(Messages(LogIn("")), Msgs{});
  EXPECT_TRUE(codes().view().visible);
}

TEST_F(AdminTest, AShortConfigurationIsReportedAndLeavesTheDefaultPasswordInForce) {
  TConfigRecord config;
  config.adminPassword = "tajne";
  const ConfigRecordBytes bytes = EncodeConfigRecord(config);
  // Only the first 1000 bytes of the encoded record are written, so reading runs past the end.
  files.Put(kConfig, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 1000));

  EXPECT_EQ(Start(),
            (Requests{Showing(AdminWindow::Login, true), Stop("Read beyond end of file")}));
  // The message text gets a closing period and the application's caption.
  EXPECT_EQ(Stop("Read beyond end of file").text, "Read beyond end of file.");
  EXPECT_EQ(Stop("x").caption, "Sentavo ADMIN");
  EXPECT_EQ(settings().view().adminheslo, "vamor");
  // A failed read keeps no part of the file: the configuration stays empty and only the default
  // password admits.
  EXPECT_EQ(program->state().config, TConfigRecord{});
  EXPECT_EQ(Messages(LogIn("tajne")), Msgs{Error(text::kWrongPassword)});
  EXPECT_EQ(Messages(LogIn("vamor")), Msgs{});
}

TEST_F(AdminTest, AnUnreadableConfigurationKeepsTheOtherBoxesAndSkipsTheWarning) {
  StartLoggedIn("Bar");
  settings().OnProvozChanged("upraveno");
  settings().OnPozadiFileChanged("x.jpg");
  // Error 32 is reported by its number. The password box falls back to the default, the other
  // boxes keep their edits, and no default-password warning is added.
  files.FailRead(kConfig, 32);
  codes().OnClose();
  EXPECT_EQ(Taken(), (Requests{Showing(AdminWindow::Codes, false),
                               Showing(AdminWindow::Login, true), Stop("I/O error 32")}));
  EXPECT_EQ(settings().view().adminheslo, "vamor");
  EXPECT_EQ(settings().view().provoz, "upraveno");
  EXPECT_EQ(settings().view().pozadiFile, "x.jpg");
  EXPECT_EQ(settings().view().servercesta, kShare);
}

// The sweep deletes only ".dat" temporary files that are an hour old, including those in
// subfolders. A file 60 seconds old may still be being written, so it stays, and temporary files
// of other kinds stay as well.
TEST_F(AdminTest, EachLoginSweepsOldLitterOfCutOffCodeWritesFromTheSharedFolder) {
  files.Put(kShare + "4711.dat", "code");
  files.Put(kShare + "4711.dat.~1a2b.tmp", "cut off");
  files.Put(kShare + "4712.dat.~1a2c.tmp", "being written");
  files.Put(kShare + "notes.txt.~1a2d.tmp", "not ours");
  files.Put(kShare + "Sentavo.cfg.~1a2e.tmp", "not a code file's");
  files.Put(kShare + "~davka\\4714.dat.~1a30.tmp", "a killed batch's");
  for (const char* name : {"4711.dat", "4711.dat.~1a2b.tmp", "notes.txt.~1a2d.tmp",
                           "Sentavo.cfg.~1a2e.tmp", "~davka\\4714.dat.~1a30.tmp"})
    files.SetAge(kShare + name, 3600);
  files.SetAge(kShare + "4712.dat.~1a2c.tmp", 60);

  StartLoggedIn();
  EXPECT_FALSE(files.Get(kShare + "4711.dat.~1a2b.tmp"));
  EXPECT_FALSE(files.Get(kShare + "~davka\\4714.dat.~1a30.tmp"));
  for (const char* name :
       {"4711.dat", "4712.dat.~1a2c.tmp", "notes.txt.~1a2d.tmp", "Sentavo.cfg.~1a2e.tmp"})
    EXPECT_TRUE(files.Get(kShare + name)) << name;

  // A wrong password sweeps nothing; the next login does.
  files.Put(kShare + "4713.dat.~1a2f.tmp", "cut off");
  files.SetAge(kShare + "4713.dat.~1a2f.tmp", 3600);
  codes().OnClose();
  // A wrong password sweeps nothing; the sweep happens only on a successful login.
  LogIn("spatne");
  EXPECT_TRUE(files.Get(kShare + "4713.dat.~1a2f.tmp"));
  LogIn("tajne");
  EXPECT_FALSE(files.Get(kShare + "4713.dat.~1a2f.tmp"));
}

TEST_F(AdminTest, EachLoginLoadsCodesDatWhenItExists) {
  Start();
  LogIn("vamor");
  EXPECT_TRUE(issued().view().vydane.empty());  // no codes.dat yet

  // A lone CR also ends a line, so "b" and "č" are separate names, and the empty line is kept as
  // an empty name.
  files.Put(kCodesDat, std::string("a\r\n\r\nb\r\xE8\n"));  // \xE8 is "č"
  codes().OnClose();
  // The selection is cleared by the login that reloads the list.
  issued().OnVydaneSelected(1);
  EXPECT_EQ(Messages(LogIn("vamor")), Msgs{});
  EXPECT_EQ(issued().view().vydane, (std::vector<std::string>{"a", "", "b", "č"}));
  EXPECT_EQ(issued().view().selected, std::nullopt);

  // Without the file the list keeps what it shows.
  files.Remove(kCodesDat);
  codes().OnClose();
  LogIn("vamor");
  EXPECT_EQ(issued().view().vydane.size(), 4u);
}

// The earlier login loaded "první". The read failure at the second login keeps that list and shows
// the path. The code window opens while the login window stays visible.
TEST_F(AdminTest, ACodesDatThatCannotBeReadLeavesBothWindowsOpenAndTheListAsItWas) {
  files.Put(kCodesDat, std::string("prvn\xED\r\n"));  // "první"
  Start();
  LogIn("vamor");
  codes().OnClose();
  files.Put(kCodesDat, std::string("druhý\r\n"));
  files.FailRead(kCodesDat, io::kAccessDenied);

  EXPECT_EQ(LogIn("vamor"), (Requests{Showing(AdminWindow::Codes, true),
                                      Stop("Cannot open file C:\\Sentavo\\codes.dat")}));
  EXPECT_TRUE(login().view().visible);
  EXPECT_TRUE(codes().view().visible);
  EXPECT_EQ(issued().view().vydane, std::vector<std::string>{"první"});

  // The login window is already visible: closing the code window shows and reads nothing.
  settings().OnProvozChanged("beze změny");
  // The login window is still visible, so closing the code window neither shows it again nor
  // rereads the configuration, and the edit survives.
  codes().OnClose();
  EXPECT_EQ(Taken(), (Requests{Showing(AdminWindow::Codes, false)}));
  EXPECT_EQ(settings().view().provoz, "beze změny");
}

TEST_F(AdminTest, ShowingTheCodeWindowSetsAValidityWindowOfOneDayFromNow) {
  // The milliseconds are dropped from the start time, and the end date crosses into the next year.
  clock.now = {2026, 12, 31, 23, 59, 58, 700};
  Start();
  LogIn("vamor");
  EXPECT_EQ(creation().view().datumod, (DateTime{2026, 12, 31}));
  EXPECT_EQ(creation().view().datumdo, (DateTime{2027, 1, 1}));
  // Times carry the 1899-12-30 day zero; only their time of day counts.
  EXPECT_EQ(creation().view().casod, (DateTime{1899, 12, 30, 23, 59, 58}));
  EXPECT_EQ(creation().view().casdo, creation().view().casod);

  // The tab keeps its other controls from one login to the next; the window is set again.
  creation().OnKodChanged("123");
  creation().OnTypKoduChanged(1);
  // Navrhnout gives seven days: 2026-12-31 + 7 = 2027-01-07.
  creation().OnNavrhnout();
  EXPECT_EQ(creation().view().datumdo, (DateTime{2027, 1, 7}));
  codes().OnClose();
  // At the next login the window is one day again: 2027-02-28 + 1 = 2027-03-01, since 2027 is no
  // leap year. The type and canDivide stay.
  clock.now = {2027, 2, 28, 8, 0, 0};
  LogIn("vamor");
  EXPECT_EQ(creation().view().datumod, (DateTime{2027, 2, 28}));
  EXPECT_EQ(creation().view().datumdo, (DateTime{2027, 3, 1}));
  EXPECT_EQ(creation().view().casdo, (DateTime{1899, 12, 30, 8, 0, 0}));
  EXPECT_EQ(creation().view().typkodu, 1u);
  EXPECT_TRUE(creation().view().canDivide);
}

TEST_F(AdminTest, NavrhnoutTakesTheSuggestedNameAndSetsSevenDays) {
  // Navrhnout takes the suggested names in order and never takes from the batch list.
  names.suggested = {"827533966", "621383883"};
  names.batch = {"not this one"};
  Start();
  LogIn("vamor");
  ClearRights();
  creation().OnBudgetTyped("60", "\u00A0");
  creation().OnTypKoduChanged(0);
  clock.now = {2026, 2, 25, 10, 11, 12, 13};

  creation().OnNavrhnout();
  EXPECT_EQ(creation().view().kod, "827533966");
  EXPECT_TRUE(creation().view().canDivide);
  EXPECT_EQ(creation().view().datumod, (DateTime{2026, 2, 25}));
  // February 2026 has 28 days, so 2026-02-25 + 7 = 2026-03-04. The rights, the budget and the type
  // stay as set.
  EXPECT_EQ(creation().view().datumdo, (DateTime{2026, 3, 4}));
  EXPECT_EQ(creation().view().casod, (DateTime{1899, 12, 30, 10, 11, 12}));
  EXPECT_EQ(creation().view().casdo, creation().view().casod);
  EXPECT_EQ(creation().view().rights, RightsSet{});
  EXPECT_EQ(creation().view().budget, 60);
  EXPECT_EQ(creation().view().typkodu, 0u);

  creation().OnNavrhnout();
  EXPECT_EQ(creation().view().kod, "621383883");
}

// A folder that already ends in a backslash keeps it unchanged; a share path without one gets one
// added.
TEST(AdminWorkingFolder, GetsOneTrailingBackslash) {
  sentavo::test::MemoryFiles files;
  ManualClock clock;
  CzechFormats formats;
  sentavo::test::ListedCodeNames names;
  EXPECT_EQ(AdminProgram({files, clock, formats, names}, "D:\\").state().workingFolder, "D:\\");
  EXPECT_EQ(AdminProgram({files, clock, formats, names}, "\\\\pc\\sdílené").state().workingFolder,
            "\\\\pc\\sdílené\\");
}

}  // namespace
}  // namespace sentavo::admin::test
