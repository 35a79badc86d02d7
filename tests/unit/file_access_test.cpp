/*
 * Tests the platform file layer: replacing a whole file through a temporary neighbour and a move,
 * adding new files through a batch that never overwrites, and reading records whole or up to a
 * limit. ScriptedSteps and ScriptedBatch hold files in a map and log every step they are asked
 * for. With them, the tests push ReplaceWholeFile and AddToBatch through chosen failures, then
 * compare both the log and the map. The LocalFiles tests run the same operations against a real
 * temporary folder, with Windows-only and POSIX-only cases behind _WIN32 guards. ScriptedFile
 * hands ReadToEnd chunked reads, to check how it treats files that shrink, grow or fail part way.
 */
#include "platform/file_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>

#include "test_support.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/wide_win.h"
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace sentavo {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Files in memory, with each step able to fail on purpose.
class ScriptedSteps final : public ReplaceSteps {
 public:
  // Path to contents; every step reads and updates this map, so a test can compare the whole map
  // to see that no temporary file was left behind.
  std::map<std::string, Bytes> files;
  int newFileError = io::kOk;
  // When nonzero, WriteNewFile stores only the first 10 bytes and returns this code, as a file
  // that was created but cut short; data must then hold at least 10 bytes.
  int newFileErrorAfterCreate = io::kOk;  // created, then a write fails
  int moveError = io::kOk;
  int inPlaceError = io::kOk;
  // While positive, each WriteNewFile call counts it down and returns kFileExists before any other
  // failure is checked, storing nothing.
  int collisions = 0;  // how many suffixes are already taken
  // Each call is logged as it starts, before its failure is decided, so failed attempts show here
  // too.
  std::vector<std::string> log;

  int WriteNewFile(const std::string& path, std::span<const std::uint8_t> data) override {
    log.push_back("new " + path);
    // The comma operator counts the collision down and then returns kFileExists.
    if (collisions > 0) return --collisions, io::kFileExists;
    if (newFileError) return newFileError;
    files[path] = newFileErrorAfterCreate ? Bytes(data.begin(), data.begin() + 10)
                                          : Bytes(data.begin(), data.end());
    return newFileErrorAfterCreate;
  }
  int MoveOver(const std::string& from, const std::string& to) override {
    log.push_back("move " + from + " " + to);
    if (moveError) return moveError;
    // Copies and then erases, so the source name is gone after a move, as with a real rename.
    files[to] = files[from];
    files.erase(from);
    return io::kOk;
  }
  int WriteInPlace(const std::string& path, std::span<const std::uint8_t> data) override {
    log.push_back("inplace " + path);
    if (inPlaceError) return inPlaceError;
    files[path] = Bytes(data.begin(), data.end());
    return io::kOk;
  }
  void RemoveQuietly(const std::string& path) override {
    log.push_back("remove " + path);
    files.erase(path);
  }
  // Counts from 1, so the first temporary name ends in ".~1.tmp" and each retry takes the next
  // number.
  std::string UniqueSuffix() override { return std::to_string(++suffix_); }

 private:
  int suffix_ = 0;
};

const Bytes kOld(100, 0x11);
const Bytes kNew(100, 0x22);

// The temporary name is the target plus ".~", the suffix and ".tmp", in the target's own folder; a
// successful move needs exactly two steps and no removal.
TEST(ReplaceWholeFile, WritesATemporaryFileBesideTheTargetAndMovesItOver) {
  ScriptedSteps steps;
  steps.files["S/a.dat"] = kOld;
  EXPECT_EQ(ReplaceWholeFile(steps, "S/a.dat", kNew), io::kOk);
  EXPECT_EQ(steps.log,
            (std::vector<std::string>{"new S/a.dat.~1.tmp", "move S/a.dat.~1.tmp S/a.dat"}));
  EXPECT_EQ(steps.files, (std::map<std::string, Bytes>{{"S/a.dat", kNew}}));
}

// The failed move ends in a WriteInPlace on the target; the map holding only the target shows the
// temporary file was removed along the way.
TEST(ReplaceWholeFile, ARefusedMoveFallsBackToTruncateAndWrite) {
  ScriptedSteps steps;
  steps.files["S/a.dat"] = kOld;
  steps.moveError = 32;  // the target is held open on the share
  EXPECT_EQ(ReplaceWholeFile(steps, "S/a.dat", kNew), io::kOk);
  EXPECT_EQ(steps.files, (std::map<std::string, Bytes>{{"S/a.dat", kNew}}));
  EXPECT_EQ(steps.log.back(), "inplace S/a.dat");
}

// A refused new file is not an error to report: the target is written in place and the call
// returns kOk.
TEST(ReplaceWholeFile, AFolderThatAllowsChangesButNoNewFilesIsWrittenInPlace) {
  ScriptedSteps steps;
  steps.files["S/a.dat"] = kOld;
  steps.newFileError = io::kAccessDenied;
  EXPECT_EQ(ReplaceWholeFile(steps, "S/a.dat", kNew), io::kOk);
  EXPECT_EQ(steps.files["S/a.dat"], kNew);
}

// A write that fails after creating the file is reported as is, with no in-place fallback, and the
// 10-byte temporary is removed, so the old contents stay.
TEST(ReplaceWholeFile, AFullDiskLeavesTheOldRecordWhole) {
  ScriptedSteps steps;
  steps.files["S/a.dat"] = kOld;
  steps.newFileErrorAfterCreate = io::kDiskFull;
  EXPECT_EQ(ReplaceWholeFile(steps, "S/a.dat", kNew), io::kDiskFull);
  EXPECT_EQ(steps.files, (std::map<std::string, Bytes>{{"S/a.dat", kOld}}));  // no short temp left
}

// A missing folder gets no in-place fallback either: the two logged steps are the new-file attempt
// and one removal.
TEST(ReplaceWholeFile, AMissingFolderIsReportedAndNothingIsWritten) {
  ScriptedSteps steps;
  steps.newFileError = io::kPathNotFound;
  EXPECT_EQ(ReplaceWholeFile(steps, "X/a.dat", kNew), io::kPathNotFound);
  EXPECT_TRUE(steps.files.empty());
  EXPECT_EQ(steps.log.size(), 2u);  // the attempt, and removing whatever it may have left
}

// With two collisions, suffixes 1 and 2 are refused and log[2] is the third attempt with ~3; a
// taken name may be another's file, so no remove step appears.
TEST(ReplaceWholeFile, ATakenTemporaryNameIsNeverRemovedButRetried) {
  ScriptedSteps steps;
  steps.collisions = 2;
  EXPECT_EQ(ReplaceWholeFile(steps, "S/a.dat", kNew), io::kOk);
  EXPECT_EQ(steps.log[2], "new S/a.dat.~3.tmp");
  for (const auto& line : steps.log) EXPECT_FALSE(line.starts_with("remove")) << line;
}

// A batch's steps on files in memory, each able to fail on purpose.
class ScriptedBatch final : public BatchSteps {
 public:
  std::map<std::string, Bytes> files;
  int writeError = io::kOk;
  // Only matters when writeError is set: false fails before storing anything, true stores 10 bytes
  // and then fails.
  bool writeErrorAfterCreate = false;  // created and part written, then the write fails
  int nameError = io::kOk;             // other than a taken name, which the files tell
  int collisions = 0;
  std::vector<std::string> log;

  int WriteTemporary(const std::string& path, std::span<const std::uint8_t> data) override {
    log.push_back("temp " + path);
    if (collisions > 0) return --collisions, io::kFileExists;
    if (writeError && !writeErrorAfterCreate) return writeError;
    files[path] =
        writeError ? Bytes(data.begin(), data.begin() + 10) : Bytes(data.begin(), data.end());
    return writeError;
  }
  int NameNew(const std::string& from, const std::string& to) override {
    log.push_back("name " + from + " " + to);
    // A taken target is decided by the map itself and checked before nameError, so an existing
    // file always gives kFileExists.
    if (files.contains(to)) return io::kFileExists;
    if (nameError) return nameError;
    files[to] = files[from];
    files.erase(from);
    return io::kOk;
  }
  void Discard(const std::string& path) override {
    log.push_back("discard " + path);
    files.erase(path);
  }
  std::string UniqueSuffix() override { return std::to_string(++suffix_); }
  // The folder comes in with its trailing slash: "S/" plus "~davka/" gives "S/~davka/", the folder
  // the second case expects.
  std::string TemporaryFolder(const std::string& folder) override { return folder + ownFolder; }
  std::string ownFolder;  // the batch's own folder in each folder; none: beside the targets

 private:
  int suffix_ = 0;
};

// Both cases check that the temporary file is named into place and that nothing else is left in
// the map.
TEST(AddToBatch, WritesATemporaryFileAndGivesItTheFreeName) {
  const struct {
    std::string ownFolder, temp;
  } cases[] = {
      {"", "S/a.dat.~1.tmp"},               // no folder of its own could be made
      {"~davka/", "S/~davka/a.dat.~1.tmp"}  // in the batch's own folder
  };
  for (const auto& c : cases) {
    ScriptedBatch steps;
    steps.ownFolder = c.ownFolder;
    EXPECT_EQ(AddToBatch(steps, "S/a.dat", kNew), io::kOk);
    EXPECT_EQ(steps.log,
              (std::vector<std::string>{"temp " + c.temp, "name " + c.temp + " S/a.dat"}));
    EXPECT_EQ(steps.files, (std::map<std::string, Bytes>{{"S/a.dat", kNew}}));
  }
}

// NameNew refuses because the target exists, and the temporary file has to be discarded, since the
// map holds only the old target.
TEST(AddToBatch, NeverTakesANameThatIsThereAndLeavesNothingOfItsOwn) {
  ScriptedBatch steps;
  steps.files["S/a.dat"] = kOld;
  EXPECT_EQ(AddToBatch(steps, "S/a.dat", kNew), io::kFileExists);
  EXPECT_EQ(steps.files, (std::map<std::string, Bytes>{{"S/a.dat", kOld}}));
}

// Both ways a write can fail end with no file at all and no naming attempt; a refused rename
// discards the written temporary file too.
TEST(AddToBatch, AWriteOrANameThatFailsLeavesNoFileAtAll) {
  for (const bool afterCreate : {false, true}) {
    ScriptedBatch steps;
    steps.writeError = io::kDiskFull;
    steps.writeErrorAfterCreate = afterCreate;
    EXPECT_EQ(AddToBatch(steps, "S/a.dat", kNew), io::kDiskFull);
    EXPECT_TRUE(steps.files.empty()) << afterCreate;  // the short temporary file went
    for (const auto& line : steps.log) EXPECT_FALSE(line.starts_with("name")) << line;
  }
  ScriptedBatch refused;
  refused.nameError = io::kAccessDenied;
  EXPECT_EQ(AddToBatch(refused, "S/a.dat", kNew), io::kAccessDenied);
  EXPECT_TRUE(refused.files.empty());
}

// As in ReplaceWholeFile, suffixes 1 and 2 are taken and log[2] tries ~3; a taken name is never
// discarded, since it is not the batch's own.
TEST(AddToBatch, ATakenTemporaryNameIsRetriedAndNeverRemoved) {
  ScriptedBatch steps;
  steps.collisions = 2;
  EXPECT_EQ(AddToBatch(steps, "S/a.dat", kNew), io::kOk);
  EXPECT_EQ(steps.log[2], "temp S/a.dat.~3.tmp");
  for (const auto& line : steps.log) EXPECT_FALSE(line.starts_with("discard")) << line;
}

// Runs a real batch in a temporary folder: every name it was refused keeps its old contents, and
// Finish leaves no temporary file.
TEST(LocalFiles, ABatchWritesWholeNewFilesAndRefusesTakenNames) {
  TempDir dir;
  LocalFiles files;
  WriteBytes(dir.File("taken.dat"), kOld);
  {
    const auto batch = files.StartBatch();
    // More files than a batch keeps open on Windows, so that some are put on disk on the way.
    for (int i = 0; i < 600; ++i)
      ASSERT_EQ(batch->Add(dir.File(std::to_string(i) + ".dat"), kNew), io::kOk) << i;
    EXPECT_EQ(batch->Add(dir.File("taken.dat"), kNew), io::kFileExists);
    // A name the batch itself gave earlier counts as taken, just like a file that was already
    // there.
    EXPECT_EQ(batch->Add(dir.File("0.dat"), kOld), io::kFileExists);  // taken by the batch itself
#ifdef _WIN32
    EXPECT_EQ(batch->Add(dir.File("TAKEN.DAT"), kNew), io::kFileExists);  // in any letter case
#endif
    // A target in a missing folder fails with kPathNotFound and does not spoil the batch, since
    // Finish still returns kOk.
    EXPECT_EQ(batch->Add(dir.File("no-such-folder") + "/x.dat", kNew), io::kPathNotFound);
    EXPECT_EQ(batch->Finish(), io::kOk);
  }
  EXPECT_EQ(ReadBytes(dir.File("taken.dat")), kOld);
  const std::vector<std::string> names = dir.NamesBesideTheBatchFolder();
  EXPECT_EQ(names.size(), 601u);  // the 600 and the taken one: no temporary file
  for (const std::string& name : names) {
    if (name != "taken.dat") {
      EXPECT_EQ(ReadBytes(dir.File(name)), kNew) << name;
    }
  }
}

// A file under the batch's folder's name (left by someone who can write the share) is not taken
// for the folder: the batch writes beside its targets instead.
TEST(LocalFiles, ABatchWhoseFolderNameIsAFileWritesBesideItsTargets) {
  TempDir dir;
  LocalFiles files;
  // Puts a plain file where the batch would make its own folder.
  WriteBytes(dir.File(std::string(kBatchFolder)), kOld);
  const auto batch = files.StartBatch();
  ASSERT_EQ(batch->Add(dir.File("a.dat"), kNew), io::kOk);
  EXPECT_EQ(batch->Finish(), io::kOk);
  EXPECT_EQ(ReadBytes(dir.File("a.dat")), kNew);
  EXPECT_EQ(ReadBytes(dir.File(std::string(kBatchFolder))), kOld);
  // Only a.dat and the file under the folder's name remain: no folder was made over it and no
  // temporary file was left.
  EXPECT_EQ(dir.Names().size(), 2u);
}

// Dropping the batch without Finish still leaves both files whole, each with the contents given to
// it.
TEST(LocalFiles, ABatchLeftUnfinishedKeepsWhatItNamedWhole) {
  TempDir dir;
  LocalFiles files;
  {
    const auto batch = files.StartBatch();
    ASSERT_EQ(batch->Add(dir.File("a.dat"), kNew), io::kOk);
    ASSERT_EQ(batch->Add(dir.File("b.dat"), kOld), io::kOk);
  }  // gone without Finish, as when an exception unwinds the issuing
  // Two names and no leftovers: what was named before the batch went away stays, and nothing
  // temporary does.
  EXPECT_EQ(dir.NamesBesideTheBatchFolder().size(), 2u);
  EXPECT_EQ(ReadBytes(dir.File("a.dat")), kNew);
  EXPECT_EQ(ReadBytes(dir.File("b.dat")), kOld);
}

#ifndef _WIN32
// A disk that fills up in the middle of a record: the file-size limit makes the write stop part
// way, as a full disk would.
TEST(LocalFiles, ABatchCutOffInTheMiddleOfARecordLeavesNoPartOfIt) {
  TempDir dir;
  LocalFiles files;
  const auto batch = files.StartBatch();
  ASSERT_EQ(batch->Add(dir.File("whole.dat"), kNew), io::kOk);
  const Bytes record(5728, 0x33);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
  // test process.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 3000 bytes is below the 5728-byte record, so the write stops part way through it.
  small.rlim_cur = 3000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit and the handler are restored right after this one call, before any check, so the
  // rest of the test writes under the saved limit.
  const int error = batch->Add(dir.File("cut.dat"), record);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(error, io::kOk);
  // A failed Add does not fail Finish; the earlier whole.dat stays, and nothing of cut.dat is
  // left.
  EXPECT_EQ(batch->Finish(), io::kOk);
  EXPECT_EQ(dir.NamesBesideTheBatchFolder(), std::vector<std::string>{"whole.dat"});
  EXPECT_EQ(ReadBytes(dir.File("whole.dat")), kNew);
}
#endif

// Replace creates a missing file and replaces an existing one; only kod.dat remains afterwards, so
// no temporary file is left.
TEST(LocalFiles, ReplaceCreatesAndReplacesAndLeavesNoTemporaryFile) {
  TempDir dir;
  LocalFiles files;
  const std::string path = dir.File("kod.dat");
  EXPECT_FALSE(files.IsFile(path));
  EXPECT_EQ(files.Replace(path, kOld), io::kOk);
  EXPECT_TRUE(files.IsFile(path));
  EXPECT_EQ(files.Replace(path, kNew), io::kOk);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"kod.dat"});
  EXPECT_TRUE(files.IsFolder(dir.path()));
  EXPECT_FALSE(files.IsFile(dir.path()));
  EXPECT_FALSE(files.IsFolder(path));
}

// ReplaceExisting on a missing file returns kFileNotFound and leaves the folder empty; once the
// file exists, it replaces it.
TEST(LocalFiles, ReplaceExistingNeverCreatesTheFile) {
  TempDir dir;
  LocalFiles files;
  const std::string path = dir.File("kod.dat");
  EXPECT_EQ(files.ReplaceExisting(path, kNew), io::kFileNotFound);
  EXPECT_FALSE(files.IsFile(path));
  EXPECT_TRUE(dir.Names().empty());
  WriteBytes(path, kOld);
  EXPECT_EQ(files.ReplaceExisting(path, kNew), io::kOk);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"kod.dat"});
}

// A file one byte short of the 5728 asked for fails with kReadBeyondEnd and gives no bytes; a
// longer file gives exactly the first 5728.
TEST(LocalFiles, ReadingARecordNeedsEveryByte) {
  TempDir dir;
  LocalFiles files;
  const std::string path = dir.File("short.dat");
  WriteBytes(path, Bytes(5727, 7));
  const ReadResult shortRead = ReadRecordFile(files, path, 5728);
  EXPECT_EQ(shortRead.error, io::kReadBeyondEnd);
  EXPECT_TRUE(shortRead.bytes.empty());
  WriteBytes(path, Bytes(6000, 7));
  const ReadResult longRead = ReadRecordFile(files, path, 5728);
  EXPECT_EQ(longRead.error, io::kOk);
  EXPECT_EQ(longRead.bytes.size(), 5728u);
}

// The limit is 256u << 20, that is 256 MiB; a capacity under twice the 20000 bytes shows the
// buffer grows with the file, not with the limit.
TEST(LocalFiles, AFileUnderALargeLimitTakesOnlyItsOwnSize) {
  TempDir dir;
  LocalFiles files;
  const std::string path = dir.File("codes.dat");
  Bytes list;
  for (int i = 0; i < 20000; ++i) list.push_back(static_cast<std::uint8_t>('0' + i % 10));
  WriteBytes(path, list);
  const ReadResult read = files.Read(path, 256u << 20);
  EXPECT_EQ(read.error, io::kOk);
  EXPECT_EQ(read.bytes, list);
  EXPECT_LT(read.bytes.capacity(), 2 * list.size());
  EXPECT_EQ(files.Read(path, 7000).bytes, Bytes(list.begin(), list.begin() + 7000));
}

// A file as the platform's read calls see it: `content`, at most `chunk` bytes a call, failing
// with `error` once `failAt` bytes are read.
struct ScriptedFile {
  // The returned function captures this, so the ScriptedFile must outlive it. Each call copies the
  // smallest of the size asked, chunk, what is left and what is left before failAt; at the end of
  // content it returns zero bytes with no error. For example, 5000 bytes in chunks of 1000 take
  // five reads of 1000, then a read of 0.
  ReadSome Reader() {
    return [this](std::uint8_t* into, std::size_t size) {
      if (done >= failAt) return ReadStep{0, error};
      const std::size_t n = std::min({size, chunk, content.size() - done, failAt - done});
      std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(done), n, into);
      done += n;
      return ReadStep{n};
    };
  }
  Bytes content;
  std::size_t chunk = 1000;
  // SIZE_MAX means the reads never fail.
  std::size_t failAt = SIZE_MAX;
  int error = io::kOk;
  std::size_t done = 0;
};

// Byte i is i*7 cut to 8 bits (i = 37 gives 259, stored as 3), so bytes out of order or in the
// wrong place show up in comparisons.
Bytes Counting(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7);
  return b;
}

TEST(ReadToEnd, ReadsTheFileAsItIsWhenReadWhateverItsSizeWasWhenOpened) {
  constexpr std::size_t kLimit = 256u << 20;
  // Aggregate initialization sets only content; chunk, failAt, error and done keep their defaults.
  ScriptedFile same{Counting(5000)};
  const ReadResult r = ReadToEnd(5000, kLimit, same.Reader());
  EXPECT_EQ(r.error, io::kOk);
  EXPECT_EQ(r.bytes, same.content);
  // The capacity stays under twice the 5000 bytes, so an opened size that matches is used to size
  // the buffer.
  EXPECT_LT(r.bytes.capacity(), 10000u);

  // The opened size says 5000, but reading stops at the first zero-byte read and gives the 3000
  // bytes that are there.
  ScriptedFile cut{Counting(3000)};  // shortened since it was opened
  EXPECT_EQ(ReadToEnd(5000, kLimit, cut.Reader()).bytes, cut.content);

  // Reading continues past the opened size in 700-byte steps, up to all 50000 bytes.
  ScriptedFile grown{Counting(50000)};
  grown.chunk = 700;
  EXPECT_EQ(ReadToEnd(5000, kLimit, grown.Reader()).bytes, grown.content);

  // An opened size of 0 still reads to the end of the file.
  ScriptedFile unknown{Counting(9000)};  // a size the system could not tell
  EXPECT_EQ(ReadToEnd(0, kLimit, unknown.Reader()).bytes, unknown.content);

  ScriptedFile empty;
  const ReadResult none = ReadToEnd(0, kLimit, empty.Reader());
  EXPECT_EQ(none.error, io::kOk);
  EXPECT_TRUE(none.bytes.empty());
}

// The limit caps the result whatever the opened size says: 2500 of 50000, and 20001 from a file
// opened at 100 bytes.
TEST(ReadToEnd, StopsAtTheLimitAndGivesNothingOnAnError) {
  ScriptedFile large{Counting(50000)};
  EXPECT_EQ(ReadToEnd(50000, 2500, large.Reader()).bytes,
            Bytes(large.content.begin(), large.content.begin() + 2500));
  ScriptedFile growing{Counting(50000)};
  EXPECT_EQ(ReadToEnd(100, 20001, growing.Reader()).bytes,
            Bytes(growing.content.begin(), growing.content.begin() + 20001));

  // The failure comes on the first call (0), in the middle (2500), right at the opened size (5000)
  // and after it (7000); every case returns the error and no partial bytes.
  for (const std::size_t failAt : {0u, 2500u, 5000u, 7000u}) {
    ScriptedFile failing{Counting(9000)};
    failing.failAt = failAt;
    failing.error = 23;
    const ReadResult r = ReadToEnd(5000, 1u << 20, failing.Reader());
    EXPECT_EQ(r.error, 23) << failAt;
    EXPECT_TRUE(r.bytes.empty()) << failAt;
  }
}

// Checks which io codes the real calls report, and how IoErrorText words them.
TEST(LocalFiles, ErrorsCarryTheNumbersTheProgramsReport) {
  TempDir dir;
  LocalFiles files;
  EXPECT_EQ(files.Read(dir.File("missing.dat"), 10).error, io::kFileNotFound);
  const std::string inMissingFolder = dir.File("no-such-folder") + "/x.dat";
  EXPECT_EQ(files.Read(inMissingFolder, 10).error, io::kPathNotFound);
  EXPECT_EQ(files.Replace(inMissingFolder, kNew), io::kPathNotFound);
  EXPECT_EQ(files.Remove(dir.File("missing.dat")), io::kFileNotFound);
  EXPECT_NE(files.Read(dir.path(), 10).error, io::kOk);  // a folder is not a record
  EXPECT_EQ(IoErrorText(io::kPathNotFound), "Invalid filename");
  EXPECT_EQ(IoErrorText(io::kReadBeyondEnd), "Read beyond end of file");
  // A code without a text of its own is written as "I/O error" followed by its number.
  EXPECT_EQ(IoErrorText(32), "I/O error 32");
}

#ifndef _WIN32
// A FIFO is not a file to IsFile, and Read refuses it with kAccessDenied instead of blocking on
// it.
TEST(LocalFiles, AFifoInPlaceOfARecordDoesNotHangTheReader) {
  TempDir dir;
  LocalFiles files;
  const std::string path = dir.File("pipe.dat");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(files.IsFile(path));
  EXPECT_EQ(files.Read(path, 5728).error, io::kAccessDenied);
}

TEST(LocalFiles, AReadOnlyTargetInAWritableFolderIsStillReplacedWhole) {
  // Moving over a file needs only the folder's permission, as on a share where the old file is
  // read-only but the folder accepts changes.
  TempDir dir;
  LocalFiles files;
  const std::string path = dir.File("ro.dat");
  WriteBytes(path, kOld);
  ::chmod(path.c_str(), 0444);
  // The replace succeeds even though the file itself cannot be written to.
  EXPECT_EQ(files.Replace(path, kNew), io::kOk);
  EXPECT_EQ(ReadBytes(path), kNew);
}
#endif

// RealName gives the stored name, and nullopt for a missing file or for a name with wildcards.
TEST(LocalFiles, RealNameIsTheNameTheFileIsStoredUnder) {
  TempDir dir;
  LocalFiles files;
  const std::string path = dir.File("1234567890.dat");
  WriteBytes(path, kOld);
  EXPECT_EQ(files.RealName(path), "1234567890.dat");
  EXPECT_EQ(files.RealName(dir.File("missing.dat")), std::nullopt);
  EXPECT_EQ(files.RealName(dir.File("*.dat")), std::nullopt);  // a pattern names no file
  EXPECT_EQ(files.RealName(dir.File("12345678?0.dat")), std::nullopt);
#ifdef _WIN32
  // Reached by another letter case or by the short alias, it still tells the stored name.
  EXPECT_EQ(files.RealName(dir.File("1234567890.DAT")), "1234567890.dat");
  // GetShortPathNameW returns 0 on failure, which the assertion below turns into a test failure.
  wchar_t shortPath[MAX_PATH];
  ASSERT_NE(GetShortPathNameW(Widen(path).c_str(), shortPath, MAX_PATH), 0u);
  // The short path must differ from the long one, so the next check really goes through the alias.
  ASSERT_NE(Narrow(shortPath), path);
  EXPECT_EQ(files.RealName(Narrow(shortPath)), "1234567890.dat");
#endif
}

// After Remove returns kOk, IsFile must no longer see the file.
TEST(LocalFiles, RemoveDeletesTheFile) {
  TempDir dir;
  LocalFiles files;
  const std::string path = dir.File("gone.dat");
  WriteBytes(path, kOld);
  EXPECT_EQ(files.Remove(path), io::kOk);
  EXPECT_FALSE(files.IsFile(path));
}

}  // namespace
}  // namespace sentavo
