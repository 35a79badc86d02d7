/*
 * Tests the Save action of the code-creation tab from end to end against in-memory files. Checks
 * run in a fixed order: code type, then empty name, then file-name rules, then Windows-1250
 * storability, and a refused save writes no file. An accepted save writes the code record first
 * and then appends to codes.dat. The record must match byte for byte what `sentavo-codes issue`
 * writes, and the client's validity check must accept it. Further tests cover replacing an
 * existing code, failed writes, budget input and cut or foreign texts.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "admin_fixture.h"
#include "formats/validity.h"
#include "tool.h"

namespace sentavo::admin::test {
namespace {

using Msgs = std::vector<Message>;

class CodeCreation : public AdminTest {
 protected:
  // Each test starts logged in with type 0 and name "ABC", so a bare Save() succeeds and a test
  // changes only what it checks.
  void SetUp() override {
    StartLoggedIn();
    creation().OnTypKoduChanged(0);
    creation().OnKodChanged("ABC");
  }
  Msgs Save() {
    // Requests queued before the save are taken away first, so only the save's own messages are
    // compared.
    Taken();
    creation().OnUlozitKod();
    return Messages(Taken());
  }
};

// A missing type is reported before an empty name. A name of one space passes the empty check but
// fails the file-name rule, which refuses trailing spaces. A leading space is allowed, so " x"
// gets a file of that name.
TEST_F(CodeCreation, RefusesAMissingTypeOrNameBeforeWritingAnything) {
  creation().OnTypKoduChanged(std::nullopt);
  creation().OnKodChanged("");
  EXPECT_EQ(Save(), Msgs{Error(text::kChooseCodeType)});
  creation().OnTypKoduChanged(1);
  EXPECT_EQ(Save(), Msgs{Error(text::kEnterCodeName)});
  creation().OnKodChanged(" ");  // only the empty text is refused by this rule
  EXPECT_EQ(Save(), Msgs{Error(text::kBadCodeName)});
  creation().OnKodChanged(" x");
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeCreated)});
  EXPECT_TRUE(CodeFile(" x"));
}

TEST_F(CodeCreation, RefusesNamesThatAreNoPlainFileNames) {
  // The names cover path separators, a drive colon, wildcard and redirection characters, a control
  // character, a trailing space or dot, the dot names, and reserved device names in any case, with
  // an extension or with a space before it.
  for (const std::string name :
       {"a\\b", "..\\x",  "a/b",    "C:x", "a*", "a?",  "a\"b", "<a",       "a>",   "a|b",
        "a\tb", "konec ", "konec.", ".",   "..", "CON", "nul",  "com1.txt", "LPT9", "aux .dat"}) {
    creation().OnKodChanged(name);
    EXPECT_EQ(Save(), Msgs{Error(text::kBadCodeName)}) << name;
  }
  // A replace count of zero shows that no write was even attempted for any refused name.
  EXPECT_EQ(files.replaceCalls(), 0);
  EXPECT_TRUE(issued().view().vydane.empty());
}

TEST_F(CodeCreation, RefusesTextsThatWindows1250CannotHold) {
  // Omega has no Windows-1250 byte, so the name is refused.
  creation().OnKodChanged("Ωmega");
  EXPECT_EQ(Save(), Msgs{Error(text::kUnstorableText)});
  creation().OnKodChanged("Žluťoučký kůň");  // Czech is fine
  // The establishment text from the settings is checked too. The valid Czech name no longer stops
  // the save, so the refusal comes from the cup sign.
  settings().OnProvozChanged("Café ☕");
  EXPECT_EQ(Save(), Msgs{Error(text::kUnstorableText)});
  EXPECT_EQ(files.replaceCalls(), 0);
  settings().OnProvozChanged("Łódź, Café");  // Polish and western European letters are fine too
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeCreated)});
  EXPECT_EQ(CodeFile("Žluťoučký kůň")->establishment, "Łódź, Café");
  // codes.dat holds the name as Windows-1250 bytes ending in CRLF, not as UTF-8.
  EXPECT_EQ(files.Text(kCodesDat), "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n");
}

// The record "Uložit kód" writes is the one `sentavo-codes issue` writes for the same inputs.
TEST_F(CodeCreation, WritesWhatSentavoCodesIssueWritesForTheSameInputs) {
  creation().OnNavrhnout();  // seven days from now, reusable
  // The name set by Navrhnout is overwritten; only its seven-day reusable window stays.
  creation().OnKodChanged("Novák 1");
  ClearRights();
  for (const Right r : {Right::alttab, Right::ctrlaltdel, Right::nowinkeys})
    creation().OnRightChanged(r, true);
  // The second argument is the thousands separator, so "5 400" with a no-break space parses as
  // 5400, the tool's --seconds.
  creation().OnBudgetTyped("5\u00A0400", "\u00A0");
  // Type index 1 is the daily type that --type daily selects, as checked further down.
  creation().OnTypKoduChanged(1);
  ASSERT_EQ(Save(), Msgs{Info(text::kCodeCreated)});

  std::ostringstream out, err;
  ToolEnv env{out, err, files, clock, formats, '\\', names};
  // The --from and --to values are the fixture clock's time and seven days later, the window
  // Navrhnout set.
  ASSERT_EQ(RunSentavoCodes({"issue", "--share", kShare, "--name", "tool", "--seconds", "5400",
                             "--type", "daily", "--reusable", "--establishment", "Kavárna U Lípy",
                             "--rights", "alttab,ctrlaltdel,nowinkeys", "--from",
                             "2026-03-14T09:26:53", "--to", "2026-03-21T09:26:53"},
                            env),
            0)
      << err.str();

  // Comparing field by field names the field that differs; the whole-file comparison after it also
  // covers any bytes outside these fields.
  const TCodeRecord a = *CodeFile("Novák 1");
  const TCodeRecord b = *CodeFile("tool");
  EXPECT_EQ(a.rights, b.rights);
  EXPECT_EQ(a.reusable, b.reusable);
  EXPECT_EQ(a.active, b.active);
  EXPECT_EQ(a.reserved17, b.reserved17);
  EXPECT_EQ(a.secondsLeft, b.secondsLeft);
  EXPECT_EQ(a.establishment, b.establishment);
  EXPECT_EQ(a.validFromDate, b.validFromDate);
  EXPECT_EQ(a.validToDate, b.validToDate);
  EXPECT_EQ(a.validFromTime, b.validFromTime);
  EXPECT_EQ(a.validToTime, b.validToTime);
  EXPECT_EQ(a.lastUse, b.lastUse);
  EXPECT_EQ(a.codeType, b.codeType);
  EXPECT_EQ(a.dailySeconds, b.dailySeconds);
  EXPECT_EQ(a.reserved328, b.reserved328);
  EXPECT_EQ(a.loggedIn, b.loggedIn);
  EXPECT_EQ(a.reserved336, b.reserved336);
  EXPECT_EQ(a.validFromDateText, b.validFromDateText);
  EXPECT_EQ(a.validFromTimeText, b.validFromTimeText);
  EXPECT_EQ(a.reserved868, b.reserved868);
  EXPECT_EQ(a.validToDateText, b.validToDateText);
  EXPECT_EQ(a.validToTimeText, b.validToTimeText);
  EXPECT_EQ(a.reserved3172, b.reserved3172);
  EXPECT_EQ(a.created, b.created);
  EXPECT_EQ(files.Get(kShare + "Novák 1.dat"), files.Get(kShare + "tool.dat"));
  // ...and the values are the tab's, not merely equal to each other.
  EXPECT_EQ(a.secondsLeft, 5400);
  EXPECT_EQ(a.codeType, kCodeTypeDaily);
  EXPECT_EQ(a.validFromDateText + " " + a.validFromTimeText, "14.3.2026 9:26:53");
  EXPECT_EQ(a.validToDateText, "21.3.2026");
  // The program's state holds the same record it wrote to the file.
  EXPECT_EQ(program->state().code, a);
}

// What the client's code check looks at, read back from the file as a client reads it.
TEST_F(CodeCreation, AnIssuedCodeIsAcceptedByTheClientsChecks) {
  const std::string clientEstablishment = "Kavárna U Lípy";
  // Both code types must pass the same checks; the default budget of 3600 seconds applies to each.
  for (const std::size_t type : {0u, 1u}) {
    creation().OnTypKoduChanged(type);
    creation().OnKodChanged("kod" + std::to_string(type));
    ASSERT_EQ(Save(), Msgs{Info(text::kCodeCreated)});
    const auto r = CodeFile(creation().view().kod);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->loggedIn);
    EXPECT_EQ(r->establishment, clientEstablishment);
    EXPECT_TRUE(r->active);
    EXPECT_EQ(r->secondsLeft, 3600);
    EXPECT_EQ(r->codeType, static_cast<std::int32_t>(type));
    // From the showing of the window (now, seconds only) for one day.
    EXPECT_TRUE(CodeInsideValidityWindow(*r, {2026, 3, 14, 9, 26, 53}));
    EXPECT_TRUE(CodeInsideValidityWindow(*r, {2026, 3, 15, 9, 26, 53}));
    EXPECT_FALSE(CodeInsideValidityWindow(*r, {2026, 3, 14, 9, 26, 52}));
    EXPECT_FALSE(CodeInsideValidityWindow(*r, {2026, 3, 15, 9, 26, 54}));
    // A new daily code counts as not yet used today.
    EXPECT_LT(DateKey(*FromOleDate(r->lastUse)), DateKey(clock.now));
  }
}

// A first save creates the file and appends the name both to the shown list and to codes.dat.
TEST_F(CodeCreation, ANewNameIsCreatedAndListedAnExistingOneReplaced) {
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeCreated)});
  EXPECT_EQ(issued().view().vydane, std::vector<std::string>{"ABC"});
  EXPECT_EQ(files.Text(kCodesDat), "ABC\r\n");

  // Saving again gives a fresh record with the tab's values, and leaves the list alone.
  TCodeRecord used = *CodeFile("ABC");
  // The record is made to look used up, so the checks below show that saving again writes a fresh
  // record rather than patching the old one.
  used.active = false;
  used.loggedIn = true;
  used.secondsLeft = 0;
  const auto usedBytes = EncodeCodeRecord(used);
  files.Put(kShare + "ABC.dat", std::vector<std::uint8_t>(usedBytes.begin(), usedBytes.end()));
  creation().OnBudgetTyped("60", "\u00A0");
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeReplaced)});
  EXPECT_TRUE(CodeFile("ABC")->active);
  EXPECT_FALSE(CodeFile("ABC")->loggedIn);
  EXPECT_EQ(CodeFile("ABC")->secondsLeft, 60);
  EXPECT_EQ(issued().view().vydane, std::vector<std::string>{"ABC"});

  // A code file the list lacks is replaced without listing it; a listed name without a file is
  // created and listed again.
  files.Put(kShare + "cizí.dat", std::string(10, 'x'));
  creation().OnKodChanged("cizí");
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeReplaced)});
  EXPECT_EQ(files.Get(kShare + "cizí.dat")->size(), kCodeRecordSize);
  files.Remove(kShare + "ABC.dat");
  creation().OnKodChanged("ABC");
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeCreated)});
  // The list keeps duplicates: a second "ABC" is appended even though the name is already listed.
  EXPECT_EQ(issued().view().vydane, (std::vector<std::string>{"ABC", "ABC"}));
  EXPECT_EQ(files.Text(kCodesDat), "ABC\r\nABC\r\n");
}

// The record is found where CodeFile looks, so the name is joined to the server path with a
// backslash rather than glued onto its last folder name.
TEST_F(CodeCreation, TheSeparatorIsAlwaysInsertedAfterTheServerPath) {
  settings().OnServercestaChanged("\\\\server\\kody");  // typed without its backslash, not saved
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeCreated)});
  EXPECT_TRUE(CodeFile("ABC"));
}

TEST_F(CodeCreation, AFailedWriteIsReportedAndChangesNoList) {
  // A folder that does not exist gives "Invalid filename" as the only request, and codes.dat is
  // never created.
  settings().OnServercestaChanged("\\\\server\\chybí\\");
  creation().OnUlozitKod();
  EXPECT_EQ(Taken(), (Requests{Stop("Invalid filename")}));
  EXPECT_FALSE(files.IsFile(kCodesDat));

  settings().OnServercestaChanged(kShare);
  files.FailReplace(kShare + "ABC.dat", io::kAccessDenied);
  EXPECT_EQ(Save(), Msgs{Stop("File access denied")});
  EXPECT_TRUE(issued().view().vydane.empty());
  EXPECT_FALSE(files.IsFile(kCodesDat));

  // Replacing an existing code fails whole: the old record stays as it was.
  files.Put(kShare + "ABC.dat", std::string(kCodeRecordSize, '\x07'));
  files.FailReplace(kShare + "ABC.dat", io::kDiskFull);
  EXPECT_EQ(Save(), Msgs{Stop("Disk full")});
  EXPECT_EQ(files.Text(kShare + "ABC.dat"), std::string(kCodeRecordSize, '\x07'));
}

// The record is written and confirmed before codes.dat is written. A codes.dat write failure is
// reported after that, with the full path; the window lists the name while the file keeps its old
// text.
TEST_F(CodeCreation, ACodesDatThatCannotBeWrittenIsReportedAfterTheConfirmation) {
  files.Put(kCodesDat, std::string("starý\r\n"));
  files.FailReplace(kCodesDat, 32);
  EXPECT_EQ(Save(),
            (Msgs{Info(text::kCodeCreated), Stop("Cannot create file C:\\Sentavo\\codes.dat")}));
  EXPECT_TRUE(CodeFile("ABC"));
  EXPECT_EQ(issued().view().vydane, std::vector<std::string>{"ABC"});
  EXPECT_EQ(files.Text(kCodesDat), "starý\r\n");
}

TEST_F(CodeCreation, TheBudgetTakesTheButtonsAndValidTypedTextsOnly) {
  const CodeCreationTab before = creation().view();
  // Buttons 1 to 3 set whole hours (2 gives 7200) and leave the tab's other controls as they were.
  creation().OnBudgetButton(2);
  EXPECT_EQ(creation().view().budget, 7200);
  creation().OnBudgetButton(3);
  EXPECT_EQ(creation().view().budget, 10800);
  creation().OnBudgetButton(1);
  EXPECT_EQ(creation().view().budget, 3600);
  EXPECT_EQ(creation().view().kod, before.kod);
  EXPECT_EQ(creation().view().rights, before.rights);
  EXPECT_EQ(creation().view().datumdo, before.datumdo);
  EXPECT_EQ(creation().view().canDivide, before.canDivide);

  // 32767 is taken and 32768 is ignored, so the save writes 32767, both as the seconds left and as
  // the daily seconds.
  creation().OnBudgetTyped("32 767", "\u00A0");
  creation().OnBudgetTyped("32 768", "\u00A0");  // out of range: the last valid value stays
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeCreated)});
  EXPECT_EQ(CodeFile("ABC")->secondsLeft, 32767);
  EXPECT_EQ(CodeFile("ABC")->dailySeconds, 32767);
  // With an empty separator "60" is taken, and "6" is not taken, so 60 stays.
  creation().OnBudgetTyped("60", "");
  creation().OnBudgetTyped("6", "");
  Save();
  EXPECT_EQ(CodeFile("ABC")->secondsLeft, 60);
}

TEST_F(CodeCreation, AValidityWindowEndingBeforeItStartsIsWrittenAsChosen) {
  // The end date lies before the fixture clock's date, and the time carries the 1899-12-30 day
  // zero. Both are stored unchanged, and the client check then refuses the code.
  creation().OnDatumDoChanged({2026, 3, 1});
  creation().OnCasDoChanged({1899, 12, 30, 6, 0, 0});
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeCreated)});
  const auto r = CodeFile("ABC");
  EXPECT_EQ(FromOleDate(r->validToDate), (DateTime{2026, 3, 1}));
  EXPECT_EQ(FromOleDate(r->validToTime), (DateTime{1899, 12, 30, 6, 0, 0}));
  EXPECT_FALSE(CodeInsideValidityWindow(*r, clock.now));
}

TEST_F(CodeCreation, LongEstablishmentsAreCutAndForeignDateMarksStoredAsQuestionMarks) {
  // The time format yields a mark with no Windows-1250 byte. Each of its two characters is stored
  // as one question mark.
  class KoreanFormats final : public DateTimeFormats {
   public:
    std::string ShortDate(const DateTime&) const override { return "2026-03-14"; }
    std::string LongTime(const DateTime&) const override { return "오후 9:26:53"; }
  };
  KoreanFormats korean;
  // The program is rebuilt with these formats, so it has to be started and logged into again.
  program = std::make_unique<AdminProgram>(AdminServices{files, clock, korean, names}, kWork);
  program->Start();
  LogIn("tajne");
  creation().OnTypKoduChanged(0);
  creation().OnKodChanged("k");
  std::string longName;
  // Each "é" takes two UTF-8 bytes, so the 2 * 255 byte prefix is the first 255 characters.
  for (int i = 0; i < 300; ++i) longName += "é";
  settings().OnProvozChanged(longName);
  EXPECT_EQ(Save(), Msgs{Info(text::kCodeCreated)});
  const auto r = CodeFile("k");
  EXPECT_EQ(r->establishment, longName.substr(0, 2 * 255));
  EXPECT_EQ(r->validFromTimeText, "?? 9:26:53");
  EXPECT_EQ(program->state().code, *r);
}

}  // namespace
}  // namespace sentavo::admin::test
