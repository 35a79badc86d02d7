/*
 * Runs the sentavo-codes tool end to end against a temporary folder. Each test calls
 * RunSentavoCodes with captured output streams, a fixed clock, Czech formats and scripted batch
 * names, then reads back the files it wrote. WatchedFiles wraps the real file access to log the
 * order of writes, to make one batch add fail, or to report a name as taken after the folder was
 * listed. The tests cover single and batch issuing, voucher pages, configuration records, the show
 * command on each file kind, and bad arguments, which exit with 2 and write nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <sstream>

#include "formats/code_record.h"
#include "formats/codes_list.h"
#include "formats/config_record.h"
#include "formats/issuing.h"
#include "formats/secrets.h"
#include "formats/station.h"
#include "test_support.h"
#include "tool.h"

namespace sentavo {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

#ifdef _WIN32
// The platform's separator, handed to the tool in ToolEnv.
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

// Text after the last slash or backslash. With neither, find_last_of gives npos, and npos + 1
// wraps to 0, so the whole path comes back.
std::string BaseName(const std::string& path) {
  return path.substr(path.find_last_of("/\\") + 1);
}

// The computer's files with a log of how the tool writes them ("replace NAME", "batch", "add NAME",
// "finish"), and a batch that can be told to fail at one of its files or to find a name taken
// that the folder did not show.
class WatchedFiles final : public FileAccess {
 public:
  std::vector<std::string> log;
  int failingAdd = 0;  // the Add that fails (1 for the first); 0 for none
  int failure = io::kDiskFull;
  std::set<std::string> takenMeanwhile;  // file names another writer takes after the listing

  // Reads, listings and removals pass straight through to LocalFiles and are not logged.
  bool IsFile(const std::string& path) const override { return real_.IsFile(path); }
  bool IsFolder(const std::string& path) const override { return real_.IsFolder(path); }
  ReadResult Read(const std::string& path, std::size_t maxBytes) const override {
    return real_.Read(path, maxBytes);
  }
  // Logs the single-file replacements the tool makes outside a batch, then lets the real write
  // happen.
  int Replace(const std::string& path, std::span<const std::uint8_t> data) override {
    log.push_back("replace " + BaseName(path));
    return real_.Replace(path, data);
  }
  int Remove(const std::string& path) override { return real_.Remove(path); }
  std::optional<std::string> RealName(const std::string& path) const override {
    return real_.RealName(path);
  }
  std::vector<FolderFile> ListFiles(const std::string& folder) const override {
    return real_.ListFiles(folder);
  }
  // Wraps the real batch so that each Add and the final Finish are logged around the real work.
  std::unique_ptr<FileBatch> StartBatch() override {
    log.push_back("batch");
    return std::make_unique<Batch>(*this, real_.StartBatch());
  }

 private:
  class Batch final : public FileBatch {
   public:
    Batch(WatchedFiles& files, std::unique_ptr<FileBatch> real)
        : files_(files), real_(std::move(real)) {}
    int Add(const std::string& path, std::span<const std::uint8_t> data) override {
      files_.log.push_back("add " + BaseName(path));
      // The counter advances on every Add, including ones later refused as taken, so failingAdd
      // counts attempts; the failure is returned before the real batch sees the file.
      if (++adds_ == files_.failingAdd) return files_.failure;
      // Reports the name as present even though LocalFiles would write it, as if another writer
      // had taken it between the listing and this add.
      if (files_.takenMeanwhile.contains(BaseName(path))) return io::kFileExists;
      return real_->Add(path, data);
    }
    int Finish() override {
      files_.log.push_back("finish");
      return real_->Finish();
    }

   private:
    WatchedFiles& files_;
    std::unique_ptr<FileBatch> real_;
    int adds_ = 0;
  };

  LocalFiles real_;
};

class SentavoCodes : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) { return RunWith(files_, std::move(args)); }
  // Both captured streams are cleared first, so out() and err() hold only the output of this run.
  int RunWith(FileAccess& files, std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    ToolEnv env{out_, err_, files, clock_, formats_, kSep, names_};
    return RunSentavoCodes(args, env);
  }
  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }
  std::optional<TCodeRecord> Code(const std::string& name) const {
    return DecodeCodeRecord(ReadBytes(dir_.File(name + ".dat")));
  }
  std::vector<std::string> List() const {
    const auto bytes = ReadBytes(dir_.File("codes.dat"));
    return ParseCodesList(std::string(bytes.begin(), bytes.end()));
  }

  TempDir dir_;
  LocalFiles files_;
  // Every run sees the local time 9.12.2026 14:30:00, which the expected validity texts below rely
  // on.
  test::FixedClock clock_{{2026, 12, 9, 14, 30, 0}, 12345};
  CzechFormats formats_;
  // Its batch queue scripts the names a batch draws.
  test::ListedCodeNames names_;
  std::ostringstream out_, err_;
};

// The names a batch draws in the tests below, in order.
const std::deque<std::string> kDrawn = {"827533966", "621383883", "171229689", "1188868577"};

// The record the tool writes must equal BuildIssuedRecord for the same request; with no --from or
// --to, the window runs from now to the same time a day later.
TEST_F(SentavoCodes, IssueWritesTheRecordTheAdministrationProgramWould) {
  ASSERT_EQ(
      Run({"issue", "--share", dir_.path(), "--name", "Novák 1", "--seconds", "3600", "--type",
           "daily", "--reusable", "--establishment", "Kavárna", "--rights", "alttab,nowinkeys"}),
      0)
      << err();
  EXPECT_EQ(out(), "created " + dir_.File("Novák 1.dat") + "\n");
  // 5728 bytes is the record size that show accepts; one byte fewer or more is refused below.
  EXPECT_EQ(ReadBytes(dir_.File("Novák 1.dat")).size(), 5728u);

  IssueRequest q;
  q.rights[RightIndex(Right::alttab)] = q.rights[RightIndex(Right::nowinkeys)] = true;
  q.reusable = true;
  q.seconds = 3600;
  q.establishment = "Kavárna";
  q.validFrom = {2026, 12, 9, 14, 30, 0};
  q.validTo = {2026, 12, 10, 14, 30, 0};
  q.codeType = kCodeTypeDaily;
  EXPECT_EQ(Code("Novák 1"), BuildIssuedRecord(q, clock_.LocalNow(), formats_));
}

TEST_F(SentavoCodes, DefaultsAreTheAdministrationProgramsStartState) {
  ASSERT_EQ(
      Run({"issue", "--share", dir_.path(), "--name", "x", "--seconds", "60", "--type", "once"}), 0)
      << err();
  // With no --rights, --reusable or --establishment, the record carries the default rights, single
  // use and an empty establishment.
  const auto r = Code("x");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->rights, DefaultIssueRights());
  EXPECT_FALSE(r->reusable);
  EXPECT_EQ(r->codeType, kCodeTypeOnce);
  EXPECT_EQ(r->establishment, "");
  EXPECT_EQ(r->validFromDateText + " " + r->validFromTimeText, "9.12.2026 14:30:00");
  EXPECT_EQ(r->validToDateText + " " + r->validToTimeText, "10.12.2026 14:30:00");
}

TEST_F(SentavoCodes, ExplicitWindowAndDateOnlyBounds) {
  ASSERT_EQ(Run({"issue", "--share", dir_.path(), "--name", "w", "--seconds", "32767", "--type",
                 "once", "--from", "2027-01-02", "--to", "2027-01-05"}),
            0)
      << err();
  const auto r = Code("w");
  // 32767 is the highest --seconds accepted here; BadArgumentsWriteNothing refuses 32768 and 59.
  EXPECT_EQ(r->secondsLeft, 32767);
  // Date-only bounds cover whole days, from midnight of the first day to 23:59:59 of the last.
  EXPECT_EQ(r->validFromDateText + " " + r->validFromTimeText, "2.1.2027 0:00:00");
  EXPECT_EQ(r->validToDateText + " " + r->validToTimeText, "5.1.2027 23:59:59");
}

TEST_F(SentavoCodes, ShowGivesEveryFieldBack) {
  ASSERT_EQ(Run({"issue", "--share", dir_.path(), "--name", "s", "--seconds", "120", "--type",
                 "daily", "--establishment", "Škola \"U lípy\"", "--rights", ""}),
            0);
  ASSERT_EQ(Run({"show", dir_.File("s.dat")}), 0) << err();
  const std::string json = out();
  // An empty --rights clears every right, so ctrlaltdel shows false, unlike the default set; the
  // quotes in the establishment come out escaped in the JSON.
  for (const char* expected :
       {"\"kind\": \"code\"", "\"ctrlaltdel\": false", "\"nowinkeys\": false",
        "\"reusable\": false", "\"active\": true", "\"secondsLeft\": 120",
        "\"establishment\": \"Škola \\\"U lípy\\\"\"", "\"validFromDate\": {",
        "\"local\": \"2026-12-09T00:00:00\"", "\"raw\": 46365",
        "\"local\": \"2026-12-08T14:30:00\"", "\"codeType\": 1", "\"dailySeconds\": 120",
        "\"loggedIn\": false", "\"validToDateText\": \"10.12.2026\"",
        "\"validToTimeText\": \"14:30:00\"", "\"bytes328to334\": [\n      1,",
        "\"bytes3172to5719AllZero\": true", "\"created\": {"}) {
    EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
  }
}

TEST_F(SentavoCodes, ShowRefusesAnythingButAWholeRecord) {
  WriteBytes(dir_.File("short.dat"), std::vector<std::uint8_t>(5727, 0));
  // A file one byte short is refused with exit 1, nothing on the output and a single error line
  // that names its size.
  EXPECT_EQ(Run({"show", dir_.File("short.dat")}), 1);
  EXPECT_EQ(out(), "");
  const std::string message = err();
  EXPECT_NE(message.find("not a whole code record (5727 bytes"), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

  WriteBytes(dir_.File("long.dat"), std::vector<std::uint8_t>(5729, 0));
  EXPECT_EQ(Run({"show", dir_.File("long.dat")}), 1);
  WriteBytes(dir_.File("Sentavo.cfg"), std::vector<std::uint8_t>(1000, 0));
  // A file of the wrong size is refused whatever its name; this message mentions the config record
  // along with the size.
  EXPECT_EQ(Run({"show", dir_.File("Sentavo.cfg")}), 1);
  EXPECT_NE(err().find("config record (1000 bytes"), std::string::npos) << err();
  // A missing file is refused with exit 1 as well.
  EXPECT_EQ(Run({"show", dir_.File("nothing.dat")}), 1);
}

TEST_F(SentavoCodes, ShowReadsConfigurationAndListFiles) {
  TConfigRecord c;
  c.asFrontApp = true;
  c.rights[RightIndex(Right::ctrlaltdel)] = true;
  c.adminPassword = "vamor";
  c.serverPath = "\\\\srv\\kódy\\";
  const auto bytes = EncodeConfigRecord(c);
  WriteBytes(dir_.File("settings.bin"), {bytes.begin(), bytes.end()});
  ASSERT_EQ(Run({"show", dir_.File("settings.bin")}), 0) << err();  // told apart by its size
  EXPECT_NE(out().find("\"kind\": \"config\""), std::string::npos);
  EXPECT_NE(out().find("\"asFrontApp\": true"), std::string::npos);
  EXPECT_NE(out().find("\"serverPath\": \"\\\\\\\\srv\\\\kódy\\\\\""), std::string::npos) << out();

  // The list is CRLF-separated text. The JSON keeps the empty line as an empty name and the last
  // line that has no terminator, and the non-ASCII byte comes out as UTF-8.
  const std::string list = "a\r\n\xE8\r\n\r\nz";
  WriteBytes(dir_.File("codes.dat"), {list.begin(), list.end()});
  ASSERT_EQ(Run({"show", dir_.File("codes.dat")}), 0);
  EXPECT_NE(out().find("\"a\",\n    \"č\",\n    \"\",\n    \"z\""), std::string::npos) << out();
  // --as code forces the kind, so the list file is refused as a code record.
  ASSERT_EQ(Run({"show", dir_.File("codes.dat"), "--as", "code"}), 1);
}

TEST_F(SentavoCodes, ShowReadsStationStatusAndCommandFilesAsTheProgramsDo) {
  // Status and command files are built with EncodeStatus and EncodeCommand in the "stav" and
  // "prikazy" subfolders, then read back through show.
  StationStatus s;
  s.pc = "PC-07";
  s.state = StationState::Guest;
  s.code = "4712";
  s.secondsLeft = 42;
  // The 60-minute offset given here is what yields the "+01:00" suffix in the expected text.
  s.since = s.updated = LocalTime{{2026, 12, 10, 14, 0, 0}, 60};
  s.lastCommand = CommandOutcome{"addTime", s.since, "refused: no guest period runs"};
  const std::string status = EncodeStatus(s);
  std::filesystem::create_directories(dir_.File("stav"));
  std::filesystem::create_directories(dir_.File("prikazy"));
  WriteBytes(dir_.File("stav/PC-07.json"), {status.begin(), status.end()});
  ASSERT_EQ(Run({"show", dir_.File("stav/PC-07.json")}), 0) << err();
  EXPECT_NE(out().find("\"kind\": \"status\""), std::string::npos) << out();
  EXPECT_NE(out().find("\"state\": \"guest\""), std::string::npos) << out();
  EXPECT_NE(out().find("\"secondsLeft\": 42"), std::string::npos) << out();
  EXPECT_NE(out().find("\"since\": \"2026-12-10T14:00:00+01:00\""), std::string::npos) << out();
  EXPECT_NE(out().find("\"result\": \"refused: no guest period runs\""), std::string::npos);

  const std::string command = EncodeCommand(AddTimeCommand{30});
  WriteBytes(dir_.File("prikazy/PC-07.json"), {command.begin(), command.end()});
  ASSERT_EQ(Run({"show", dir_.File("prikazy/PC-07.json")}), 0) << err();
  EXPECT_NE(out().find("\"command\": \"addTime\""), std::string::npos) << out();
  EXPECT_NE(out().find("\"minutes\": 30"), std::string::npos) << out();
  // Files the programs would not take are refused with the reason.
  const std::string tooMuch = R"({"command": "addTime", "minutes": 6000})";
  WriteBytes(dir_.File("prikazy/PC-08.json"), {tooMuch.begin(), tooMuch.end()});
  // A command asking for 6000 minutes fails with exit 1 and the reason on the error stream.
  EXPECT_EQ(Run({"show", dir_.File("prikazy/PC-08.json")}), 1);
  EXPECT_NE(err().find("minutes out of range"), std::string::npos) << err();
  EXPECT_EQ(Run({"show", dir_.File("prikazy/PC-07.json"), "--as", "status"}), 1);
}

TEST_F(SentavoCodes, VouchersIssueTheCodesAndWriteTheirSlipsAsAnHtmlPage) {
  ASSERT_EQ(Run({"vouchers", "--html", dir_.File("poukazky.html"), "--share", dir_.path(),
                 "--count", "12", "--seconds", "5400", "--type", "once", "--establishment",
                 "Kavárna", "--list", dir_.File("codes.dat")}),
            0)
      << err();
  // --list makes the batch's names readable back from codes.dat; each named code and its slip are
  // then checked.
  const auto names = List();
  ASSERT_EQ(names.size(), 12u);
  const auto bytes = ReadBytes(dir_.File("poukazky.html"));
  const std::string html(bytes.begin(), bytes.end());
  for (const auto& n : names) {
    EXPECT_EQ(Code(n)->secondsLeft, 5400) << n;
    EXPECT_NE(html.find("<span class=\"code\">" + n + "</span>"), std::string::npos) << n;
  }
  // 5400 seconds is printed on the slip as 1 h 30 min.
  EXPECT_NE(html.find("1 h 30 min"), std::string::npos);
  // With no --to, the slips show the default end, a day after the clock's time.
  EXPECT_NE(html.find("Platí do: 10.12.2026 14:30:00"), std::string::npos) << html.substr(0, 2000);
  const std::string printed = out();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'),
            12);  // the CSV lines, as issue prints
  // No page without codes to put on it, and none for more than a sheet can sensibly hold.
  EXPECT_EQ(Run({"vouchers", "--html", dir_.File("x.html"), "--share", dir_.path(), "--count", "0",
                 "--seconds", "60", "--type", "once"}),
            2);
  // This run has no --html, and it is refused with 2 as well.
  EXPECT_EQ(Run({"vouchers", "--share", dir_.path(), "--count", "3", "--seconds", "60", "--type",
                 "once"}),
            2);
  // Neither refused run added names to the list.
  EXPECT_EQ(List().size(), 12u);
}

TEST_F(SentavoCodes, ListGetsNewNamesOnlyAsSaveCodeAddsThem) {
  const std::string list = dir_.File("codes.dat");
  const std::vector<std::string> base = {"issue",  "--share", dir_.path(), "--seconds", "600",
                                         "--type", "once",    "--list",    list};
  auto with = [&](std::vector<std::string> extra) {
    auto args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  ASSERT_EQ(Run(with({"--name", "one"})), 0) << err();
  ASSERT_EQ(Run(with({"--name", "dva"})), 0);
  ASSERT_EQ(Run(with({"--name", "one"})), 0);
  // Issuing an existing name again replaces its file and prints "replaced"; the list keeps one
  // entry per name in first-issued order, each ending with CRLF.
  EXPECT_EQ(out(), "replaced " + dir_.File("one.dat") + "\n");
  EXPECT_EQ(List(), (std::vector<std::string>{"one", "dva"}));
  const auto raw = ReadBytes(list);
  EXPECT_EQ(std::string(raw.begin(), raw.end()), "one\r\ndva\r\n");
}

TEST_F(SentavoCodes, CountIssuesGeneratedNamesAndPrintsVoucherLines) {
  names_.batch = kDrawn;
  // The first scripted draw already has a file, so the batch skips it and takes the next three,
  // and the existing file keeps its bytes.
  WriteBytes(dir_.File("827533966.dat"),
             std::vector<std::uint8_t>(5728, 0));  // first draw is taken
  ASSERT_EQ(Run({"issue", "--share", dir_.path(), "--count", "3", "--seconds", "3600", "--type",
                 "daily", "--list", dir_.File("codes.dat")}),
            0)
      << err();
  // Each line is name, seconds, start, end and type, with the bounds in Czech date format.
  EXPECT_EQ(out(),
            "621383883,3600,9.12.2026 14:30:00,10.12.2026 14:30:00,daily\n"
            "171229689,3600,9.12.2026 14:30:00,10.12.2026 14:30:00,daily\n"
            "1188868577,3600,9.12.2026 14:30:00,10.12.2026 14:30:00,daily\n");
  const auto names = List();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "621383883");
  for (const auto& n : names) EXPECT_EQ(Code(n)->secondsLeft, 3600) << n;
  EXPECT_EQ(ReadBytes(dir_.File("827533966.dat")),
            std::vector<std::uint8_t>(5728, 0));  // untouched
}

TEST_F(SentavoCodes, ABatchWritesTheSameBytesAsCodesIssuedOneByOne) {
  const std::vector<std::string> common = {"--seconds",       "900",
                                           "--type",          "once",
                                           "--from",          "2026-12-24",
                                           "--establishment", "Kavárna",
                                           "--rights",        "alttab,ctrlaltdel"};
  auto args = [&](std::string share, std::vector<std::string> extra) {
    std::vector<std::string> a = {"issue", "--share", share};
    a.insert(a.end(), extra.begin(), extra.end());
    a.insert(a.end(), common.begin(), common.end());
    return a;
  };
  ASSERT_EQ(Run(args(dir_.path(), {"--count", "4", "--list", dir_.File("codes.dat")})), 0) << err();
  // Names come from the first field of each CSV line; each is then issued alone into a second
  // folder, and both routes must give identical files byte for byte, list included.
  std::vector<std::string> names;
  std::istringstream lines(out());
  for (std::string line; std::getline(lines, line);)
    names.push_back(line.substr(0, line.find(',')));
  ASSERT_EQ(names.size(), 4u);

  TempDir single;
  for (const std::string& name : names) {
    ASSERT_EQ(Run(args(single.path(), {"--name", name, "--list", single.File("codes.dat")})), 0)
        << err();
  }
  // Four codes and the list, nothing else.
  EXPECT_EQ(single.Names().size(), dir_.NamesBesideTheBatchFolder().size());
  for (const std::string& name : names) {
    EXPECT_EQ(ReadBytes(dir_.File(name + ".dat")), ReadBytes(single.File(name + ".dat"))) << name;
  }
  EXPECT_EQ(ReadBytes(dir_.File("codes.dat")), ReadBytes(single.File("codes.dat")));
}

TEST_F(SentavoCodes, OnlyABatchLeavesTheFlushToItsEndAndTheListComesAfterIt) {
  WatchedFiles files;
  ASSERT_EQ(RunWith(files, {"issue", "--share", dir_.path(), "--name", "one", "--seconds", "600",
                            "--type", "once", "--list", dir_.File("codes.dat")}),
            0)
      << err();
  // "Uložit kód" and --name: the code's own flushed replacement, never a batch.
  EXPECT_EQ(files.log, (std::vector<std::string>{"replace one.dat", "replace codes.dat"}));

  files.log.clear();
  ASSERT_EQ(RunWith(files, {"issue", "--share", dir_.path(), "--count", "2", "--seconds", "600",
                            "--type", "once", "--list", dir_.File("codes.dat")}),
            0)
      << err();
  // A batch logs "batch", one "add" per code, then "finish", and only after that replaces the
  // list, so the list is written after the batch is finished.
  ASSERT_EQ(files.log.size(), 5u);
  EXPECT_EQ(files.log[0], "batch");
  EXPECT_TRUE(files.log[1].starts_with("add ") && files.log[2].starts_with("add "));
  EXPECT_EQ(files.log[3], "finish");
  EXPECT_EQ(files.log[4], "replace codes.dat");
}

TEST_F(SentavoCodes, ANameTakenWhileTheBatchRunsIsDrawnAgainNotOverwritten) {
  names_.batch = kDrawn;
  WatchedFiles files;
  files.takenMeanwhile = {"827533966.dat"};  // the first draw, taken after the folder was read
  ASSERT_EQ(RunWith(files, {"issue", "--share", dir_.path(), "--count", "2", "--seconds", "3600",
                            "--type", "daily"}),
            0)
      << err();
  // The taken draw is skipped and the next two names are issued; the refused name leaves no file
  // behind.
  EXPECT_EQ(out(),
            "621383883,3600,9.12.2026 14:30:00,10.12.2026 14:30:00,daily\n"
            "171229689,3600,9.12.2026 14:30:00,10.12.2026 14:30:00,daily\n");
  EXPECT_FALSE(files.IsFile(dir_.File("827533966.dat")));
}

TEST_F(SentavoCodes, TheExtensionInAnotherLetterCaseTakesANameWhereTheFileSystemSaysSo) {
  names_.batch = kDrawn;
  // The existing file differs only in the letter case of its extension, and its bytes must stay as
  // written whichever way the name is judged.
  WriteBytes(dir_.File("827533966.DAT"), std::vector<std::uint8_t>(5728, 7));
  ASSERT_EQ(Run({"issue", "--share", dir_.path(), "--count", "1", "--seconds", "3600", "--type",
                 "daily"}),
            0)
      << err();
#ifdef _WIN32
  EXPECT_TRUE(out().starts_with("621383883,")) << out();  // one file to Windows: drawn again
#else
  EXPECT_TRUE(out().starts_with("827533966,")) << out();  // two names here: the code is issued
#endif
  EXPECT_EQ(ReadBytes(dir_.File("827533966.DAT")), std::vector<std::uint8_t>(5728, 7));
}

TEST_F(SentavoCodes, ABatchCutOffHalfWayLeavesWholeRecordsAndNoList) {
  WatchedFiles files;
  files.failingAdd = 3;
  EXPECT_EQ(RunWith(files, {"issue", "--share", dir_.path(), "--count", "5", "--seconds", "3600",
                            "--type", "once", "--list", dir_.File("codes.dat")}),
            1);
  // io::kDiskFull, the default failure of WatchedFiles, reaches the user as "Disk full".
  EXPECT_NE(err().find("Disk full"), std::string::npos) << err();
  // The two codes before the failure, each a whole record; no temporary file, no list.
  const std::vector<std::string> names = dir_.NamesBesideTheBatchFolder();
  const std::string printed = out();
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& name : names) {
    EXPECT_TRUE(name.ends_with(".dat") && name.find(".~") == std::string::npos) << name;
    EXPECT_TRUE(DecodeCodeRecord(ReadBytes(dir_.File(name)))) << name;
    // Each kept file's name without ".dat" must appear in the printed lines, so the output lists
    // exactly the codes that were kept.
    EXPECT_NE(printed.find(name.substr(0, name.size() - 4) + ","), std::string::npos) << printed;
  }
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);
}

TEST_F(SentavoCodes, ConfigWritesWhatTheAdministrationProgramSaves) {
  const std::string path = dir_.File("Sentavo.cfg");
  ASSERT_EQ(Run({"config", "--out", path, "--server-path", "\\\\srv\\kódy", "--establishment",
                 "Knihovna"}),
            0)
      << err();
  const auto bytes = ReadBytes(path);
  // A config record is 1040 bytes; its first 16 bytes are fixed to the values these default
  // settings produce.
  ASSERT_EQ(bytes.size(), 1040u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 16),
            (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  const auto config = DecodeConfigRecord(bytes);
  // With no --password, the stored default is a hash that matches "vamor".
  EXPECT_TRUE(IsPasswordHash(config->adminPassword)) << config->adminPassword;
  EXPECT_TRUE(PasswordMatches(config->adminPassword, "vamor"));
  EXPECT_EQ(config->establishment, "Knihovna");
  // A trailing backslash is added to a server path given without one.
  EXPECT_EQ(config->serverPath, "\\\\srv\\kódy\\");
  EXPECT_EQ(config->backgroundFile, "");
  // Values with ñ are refused although Czech letters pass, and so is an empty password; each run
  // exits with 2.
  EXPECT_EQ(Run({"config", "--out", path, "--establishment", "Niño"}), 2);
  EXPECT_EQ(Run({"config", "--out", path, "--password", "Niño"}), 2);
  EXPECT_EQ(Run({"config", "--out", path, "--password", ""}), 2);
  EXPECT_EQ(ReadBytes(path), bytes);  // refused before anything is written

  ASSERT_EQ(Run({"config", "--out", path, "--password", "Tajné-7"}), 0) << err();
  const std::string stored = DecodeConfigRecord(ReadBytes(path))->adminPassword;
  EXPECT_TRUE(PasswordMatches(stored, "Tajné-7"));
  // show prints the field as it is.
  ASSERT_EQ(Run({"show", path}), 0) << err();
  EXPECT_NE(out().find("\"adminPassword\": \"" + stored + "\""), std::string::npos) << out();
}

TEST_F(SentavoCodes, BadArgumentsWriteNothing) {
  // Each case breaks one rule: seconds outside 60 to 32767 or not an integer, an unknown type, a
  // missing share, a name with a path or a reserved device name, an establishment with ñ, an
  // unknown right, an impossible date, --name with --count, an unknown option, a missing value, an
  // unknown command, or no arguments.
  const std::vector<std::vector<std::string>> bad = {
      {"issue", "--share", dir_.path(), "--name", "a", "--seconds", "59", "--type", "once"},
      {"issue", "--share", dir_.path(), "--name", "a", "--seconds", "32768", "--type", "once"},
      {"issue", "--share", dir_.path(), "--name", "a", "--seconds", "1e3", "--type", "once"},
      {"issue", "--share", dir_.path(), "--name", "a", "--seconds", "60", "--type", "weekly"},
      {"issue", "--share", dir_.File("missing"), "--name", "a", "--seconds", "60", "--type",
       "once"},
      {"issue", "--share", dir_.path(), "--name", "../a", "--seconds", "60", "--type", "once"},
      {"issue", "--share", dir_.path(), "--name", "NUL", "--seconds", "60", "--type", "once"},
      {"issue", "--share", dir_.path(), "--name", "a", "--seconds", "60", "--type", "once",
       "--establishment", "Niño"},
      {"issue", "--share", dir_.path(), "--name", "a", "--seconds", "60", "--type", "once",
       "--rights", "alttab,nope"},
      {"issue", "--share", dir_.path(), "--name", "a", "--seconds", "60", "--type", "once",
       "--from", "2026-02-30"},
      {"issue", "--share", dir_.path(), "--name", "a", "--count", "2", "--seconds", "60", "--type",
       "once"},
      {"issue", "--share", dir_.path(), "--name", "a", "--seconds", "60", "--type", "once",
       "--colour", "red"},
      {"issue", "--share", dir_.path(), "--name", "a", "--seconds"},
      {"frobnicate"},
      {},
  };
  for (const auto& args : bad) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_EQ(Run(args), 2) << line;
    EXPECT_NE(err().find("sentavo-codes: "), std::string::npos) << line;
  }
  // Not one of the refused runs created a file in the share folder.
  EXPECT_TRUE(dir_.Names().empty());
  // --help is not an error: it exits with 0 and prints the usage on the output stream.
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out().find("usage: sentavo-codes show"), std::string::npos);
}

}  // namespace
}  // namespace sentavo
