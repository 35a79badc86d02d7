/*
 * Tests the settings tab of the administration window, from the boxes' change handlers to the
 * stored configuration record and what the next login makes of it. Each test starts the program
 * and logs in with "vamor" before its own steps; the login accepts that password when no
 * configuration has been saved. A test types values through the On…Changed handlers, saves, and
 * checks the file's bytes, the decoded record, the program's state and the tab's view. Closing the
 * codes window shows the login again, which rereads the file; that is how tests check what a save
 * left behind.
 */
#include <gtest/gtest.h>

#include "admin_fixture.h"
#include "formats/secrets.h"

namespace sentavo::admin::test {
namespace {

using Msgs = std::vector<Message>;

class Settings : public AdminTest {
 protected:
  void SetUp() override {
    Start();
    LogIn("vamor");
  }
  // Taken() is called first to drop requests left by earlier steps, so only the messages raised by
  // this save are returned.
  Msgs Save() {
    Taken();
    settings().OnUlozitNastaveni();
    return Messages(Taken());
  }
};

TEST_F(Settings, SavesTheTabWithTheFixedSwitchesAndTheServerPathsBackslash) {
  // Its own switch values are set so the test can show that the save does not carry them over.
  TConfigRecord fromClient;  // a client's file with switches of its own
  fromClient.asFrontApp = false;
  fromClient.rights.fill(true);
  PutConfig(fromClient);
  settings().OnAdminhesloChanged("Nové heslo");
  settings().OnProvozChanged("Kavárna");
  settings().OnServercestaChanged("\\\\server\\kody");
  settings().OnPozadiFileChanged("C:\\pozadí.jpg");

  EXPECT_EQ(Save(), Msgs{Info(text::kSettingsSaved)});
  // The path typed without a trailing backslash gets one: "\\server\kody" becomes
  // "\\server\kody\", in the box as well as in the file.
  EXPECT_EQ(settings().view().servercesta, "\\\\server\\kody\\");  // shown in the box at once
  const auto bytes = *files.Get(kConfig);
  ASSERT_EQ(bytes.size(), kConfigRecordSize);
  // Whatever the client's file held, the first 16 bytes of the stored record come out as this
  // fixed pattern.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 16),
            (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  const TConfigRecord saved = *SavedConfig();
  // The password is stored as a hash, never as typed; on failure the stored text is printed to
  // show what was written.
  EXPECT_TRUE(IsPasswordHash(saved.adminPassword)) << saved.adminPassword;
  EXPECT_EQ(settings().view().adminheslo, saved.adminPassword);  // the box holds the field saved
  EXPECT_EQ(saved.establishment, "Kavárna");
  EXPECT_EQ(saved.serverPath, "\\\\server\\kody\\");
  EXPECT_EQ(saved.backgroundFile, "C:\\pozadí.jpg");
  // The saved record also becomes the running program's configuration, so later steps need not
  // reread the file.
  EXPECT_EQ(program->state().config, saved);
  EXPECT_FALSE(settings().view().predpravaVisible);

  // The next showing of the login reads it back, without the warning, and asks for the new
  // password.
  settings().OnAdminhesloChanged("neuloženo");
  // Typed but not saved, "neuloženo" must be dropped when the login reloads the boxes from the
  // file.
  codes().OnClose();
  EXPECT_EQ(Messages(Taken()), Msgs{});
  EXPECT_EQ(Messages(LogIn("vamor")), Msgs{Error(text::kWrongPassword)});
  EXPECT_EQ(Messages(LogIn("Nové heslo")), Msgs{});
}

TEST_F(Settings, EmptyAndOverlongTexts) {
  settings().OnServercestaChanged("");
  std::string password;
  // Builds 300 characters cycling a to z, longer than the 255 that count.
  for (int i = 0; i < 300; ++i) password += static_cast<char>('a' + i % 26);
  settings().OnAdminhesloChanged(password);
  EXPECT_EQ(Save(), Msgs{Info(text::kSettingsSaved)});
  // An empty server path still gets its trailing backslash and is stored as a single "\".
  EXPECT_EQ(SavedConfig()->serverPath, "\\");
  EXPECT_TRUE(IsPasswordHash(SavedConfig()->adminPassword));

  codes().OnClose();
  // Only the first 255 characters are hashed, so the full 300-character text fails and its
  // 255-character prefix admits.
  EXPECT_EQ(Messages(LogIn(password)), Msgs{Error(text::kWrongPassword)});
  EXPECT_EQ(Messages(LogIn(password.substr(0, 255))), Msgs{});
}

TEST_F(Settings, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
  TConfigRecord old;
  old.adminPassword = "staré";
  PutConfig(old);
  const auto before = files.Get(kConfig);
  settings().OnAdminhesloChanged("nové");
  settings().OnServercestaChanged("D:\\kody");
  files.FailReplace(kConfig, io::kAccessDenied);
  settings().OnUlozitNastaveni();
  // Called directly rather than through Save so the Stop request itself, with the I/O error's
  // text, can be compared.
  EXPECT_EQ(Taken(), (Requests{Stop("File access denied")}));
  // The path box is normalised even though the write then fails.
  EXPECT_EQ(settings().view().servercesta, "D:\\kody\\");
  // A failed replace must leave the previous bytes as they were, not a half-written file.
  EXPECT_EQ(files.Get(kConfig), before);

  files.FailReplace(kConfig, io::kDiskFull);
  EXPECT_EQ(Save(), Msgs{Stop("Disk full")});
  codes().OnClose();
  // The login reloaded the old file, so the box shows its plain password; neither failed save
  // reached the disk.
  EXPECT_EQ(settings().view().adminheslo, "staré");
}

// An old file's plain password admits until the next save, which stores its hash; a save that
// finds a hash in the box writes it back as it is.
TEST_F(Settings, AnOldPlainPasswordIsSavedHashedAndAStoredHashStaysAsItIs) {
  TConfigRecord old;
  old.adminPassword = "staré heslo";
  // A valid server path is set so the save is refused only for the reasons under test.
  old.serverPath = kShare;
  PutConfig(old);
  // Closing shows the login, which reads the old file just put in place.
  codes().OnClose();
  ASSERT_EQ(Messages(LogIn("staré heslo")), Msgs{});
  EXPECT_EQ(Save(), Msgs{Info(text::kSettingsSaved)});
  const std::string hash = SavedConfig()->adminPassword;
  EXPECT_TRUE(IsPasswordHash(hash)) << hash;

  settings().OnProvozChanged("Kavárna");
  EXPECT_EQ(Save(), Msgs{Info(text::kSettingsSaved)});
  // The box now holds the hash, and a second save writes it back unchanged instead of hashing it
  // again.
  EXPECT_EQ(SavedConfig()->adminPassword, hash);
  EXPECT_EQ(SavedConfig()->establishment, "Kavárna");

  codes().OnClose();
  EXPECT_EQ(settings().view().adminheslo, hash);
  // Typing the hash itself does not admit; only the plain text that produced it does.
  EXPECT_EQ(Messages(LogIn(hash)), Msgs{Error(text::kWrongPassword)});
  EXPECT_EQ(Messages(LogIn("staré heslo")), Msgs{});
}

// Typed empty or read empty from an old file: refused in the error box, and nothing is written.
TEST_F(Settings, AnEmptyPasswordIsNotSaved) {
  settings().OnAdminhesloChanged("");
  EXPECT_EQ(Save(), Msgs{Error(text::kEmptyPassword)});
  EXPECT_EQ(Error(text::kEmptyPassword).caption, "Error");
  EXPECT_EQ(Error(text::kEmptyPassword).text, "Heslo nesmí být prázdné.");

  // A default record has an empty password, which the login at 126 accepts.
  PutConfig(TConfigRecord{});
  const auto before = files.Get(kConfig);
  codes().OnClose();
  ASSERT_EQ(Messages(LogIn("")), Msgs{});
  EXPECT_EQ(Save(), Msgs{Error(text::kEmptyPassword)});
  EXPECT_EQ(files.Get(kConfig), before);
  // A refused save does not even try to replace the file.
  EXPECT_EQ(files.replaceCalls(), 0);
}

TEST_F(Settings, RefusesTextsThatWindows1250CannotHold) {
  using Box = void (SettingsModel::*)(std::string);
  // Types a value into one box, expects the save to be refused, then types the old value back and
  // checks the box shows it again.
  const auto refused = [this](Box box, std::string SettingsTab::*field, const std::string& value) {
    const SettingsTab before = settings().view();
    (settings().*box)(value);
    EXPECT_EQ(Save(), Msgs{Error(text::kUnstorableText)}) << value;
    (settings().*box)(before.*field);
    EXPECT_EQ(settings().view().*field, before.*field);
  };
  settings().OnServercestaChanged("\\\\server\\kody");
  refused(&SettingsModel::OnAdminhesloChanged, &SettingsTab::adminheslo, "пароль");
  refused(&SettingsModel::OnProvozChanged, &SettingsTab::provoz, "Kavárna ☕");
  refused(&SettingsModel::OnPozadiFileChanged, &SettingsTab::pozadiFile, "C:\\图片.jpg");
  refused(&SettingsModel::OnServercestaChanged, &SettingsTab::servercesta, "\\\\server\\コード");
  EXPECT_EQ(settings().view().servercesta, "\\\\server\\kody");  // untouched by a refused save
  // No refused save wrote anything, not even a first configuration file.
  EXPECT_FALSE(files.IsFile(kConfig));
  EXPECT_EQ(files.replaceCalls(), 0);
}

TEST_F(Settings, TheWakeUpAddressIsOneIpv4AddressOrNoneAndIsKeptBesideTheConfiguration) {
  const std::string kFile = kWork + "\\SentavoAdmin.cfg";
  // Refused forms: only three parts, a part over 255, a leading zero, a space before or after, a
  // minus sign, a name, five parts and an IPv6 address.
  for (const char* bad : {"192.168.1", "192.168.1.256", "192.168.01.1", " 10.0.0.255",
                          "10.0.0.255 ", "10.0.0.-1", "pc-a", "1.2.3.4.5", "::1"}) {
    settings().OnProbouzetChanged(bad);
    EXPECT_EQ(Save(), Msgs{Error(text::kBadWakeAddress)}) << bad;
    EXPECT_FALSE(files.IsFile(kFile)) << bad;
    // A bad wake address stops the whole save, so no configuration record is written either.
    EXPECT_FALSE(SavedConfig()) << bad;  // nothing of the tab is saved
  }
  settings().OnProbouzetChanged("192.168.1.255");
  EXPECT_EQ(Save(), Msgs{Info(text::kSettingsSaved)});
  // Stored as one key=value line ending in CRLF, in its own file beside the configuration.
  EXPECT_EQ(files.Text(kFile), "probouzet=192.168.1.255\r\n");
  EXPECT_EQ(settings().WakeAddress(), "192.168.1.255");
  // Read back at the next showing of the login; a damaged line leaves the broadcasts.
  settings().OnProbouzetChanged("");  // typed, not saved
  codes().OnClose();
  Taken();
  EXPECT_EQ(Messages(LogIn("vamor")), Msgs{});
  EXPECT_EQ(settings().view().probouzet, "192.168.1.255");
  // A line that does not hold a valid address is treated as no address at all.
  files.Put(kFile, std::string("probouzet=1.2.3\r\n"));
  codes().OnClose();
  Taken();
  LogIn("vamor");
  EXPECT_EQ(settings().WakeAddress(), "");
  // With no wake address, the known broadcast addresses are used, followed by 255.255.255.255.
  EXPECT_EQ(WakeDestinations("", {"10.0.0.255"}),
            (std::vector<std::string>{"10.0.0.255", "255.255.255.255"}));
}

TEST_F(Settings, TheOrderLinkOpensTheOrderPage) {
  settings().OnOrderLink();
  // The link does not open anything itself; it raises a request for the UI to open the page.
  EXPECT_EQ(Taken(), (Requests{ui::OpenUrlRequest{"https://www.sentavo.example/objednat"}}));
}

}  // namespace
}  // namespace sentavo::admin::test
