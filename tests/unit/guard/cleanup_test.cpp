// The clean-up between two guests: which programs end, which files go, and what is never touched.
#include "guard/cleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace sentavo::guard {
namespace {

namespace fs = std::filesystem;

// Names are UTF-8 here and in the clean-up; the file system's own names, whatever it takes.
fs::path Utf8Path(std::string_view s) {
  // Building the path from a u8string makes it read the bytes as UTF-8 on every platform, not in
  // the narrow encoding the platform would otherwise use for a plain std::string.
  return fs::path(std::u8string(s.begin(), s.end()));
}
// Turns a file-system name back into UTF-8 bytes, matching the names the cleanup works with.
std::string Utf8Name(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// The profile as a real folder on this disk, with real symbolic links; a file may be "held open".
class DiskProfile final : public ProfileFiles {
 public:
  // Every path the cleanup passes is taken relative to root.
  explicit DiskProfile(fs::path root) : root_(std::move(root)) {}

  // symlink_status reports a link as a Link instead of following it; any error or a missing entry
  // gives nullopt.
  std::optional<EntryKind> KindOf(const std::string& path) override {
    std::error_code ec;
    const auto status = fs::symlink_status(At(path), ec);
    if (ec || !fs::exists(status)) return std::nullopt;
    return KindOfStatus(status);
  }
  // Nothing under the root counts as outside, so only the cleanup's own handling of links keeps it
  // within the profile.
  bool OutsideProfile(const std::string&) override { return false; }
  // If the folder cannot be opened, ec is set, the loop does not run, and the result is nullopt.
  // Only files carry a size; folders and links give 0.
  std::optional<std::vector<ProfileEntry>> List(const std::string& folder) override {
    std::error_code ec;
    std::vector<ProfileEntry> out;
    for (const auto& e : fs::directory_iterator(At(folder), ec)) {
      const EntryKind kind = KindOfStatus(e.symlink_status());
      out.push_back({Utf8Name(e.path().filename()), kind,
                     kind == EntryKind::File ? static_cast<std::uint64_t>(e.file_size()) : 0});
    }
    if (ec) return std::nullopt;
    return out;
  }
  // A path in held returns InUse without touching the disk; it must be spelled exactly as the
  // cleanup passes it, backslashes included. fs::remove removes only a file, an empty folder or
  // the link itself, and returns false if nothing was there, which gives Failed.
  RemoveOutcome Remove(const std::string& path, EntryKind) override {
    if (held.contains(path)) return RemoveOutcome::InUse;
    std::error_code ec;
    return fs::remove(At(path), ec) ? RemoveOutcome::Removed : RemoveOutcome::Failed;
  }

  // Backslashes become slashes, so the Windows-style profile paths in these tests resolve under
  // the root on POSIX too.
  fs::path At(const std::string& path) const {
    std::string p = path;
    for (char& c : p) c = c == '\\' ? '/' : c;
    return root_ / Utf8Path(p);
  }
  std::set<std::string> held;

 private:
  // Whatever is neither a link nor a folder counts as a File.
  static EntryKind KindOfStatus(const fs::file_status& s) {
    if (fs::is_symlink(s)) return EntryKind::Link;
    return fs::is_directory(s) ? EntryKind::Folder : EntryKind::File;
  }
  fs::path root_;
};

// A folder named after the running test, so tests do not share one.
fs::path TestFolder() {
  return fs::temp_directory_path() /
         ("sentavo-cleanup-" +
          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

class ProfileCleanup : public ::testing::Test {
 protected:
  // Clears anything left from an earlier run. The file in elsewhere stands outside the profile,
  // for links to point at.
  void SetUp() override {
    fs::remove_all(base_);
    fs::create_directories(base_ / "profile");
    Write(base_ / "elsewhere" / "keep.txt", "not the guest's");
  }
  void TearDown() override { fs::remove_all(base_); }

  static void Write(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Creates the missing parent folders as it writes, so a test names only the file.
  void Put(const std::string& path, std::string_view text = "x") { Write(profile_.At(path), text); }
  // Uses symlink_status, so a link counts as present even when its target does not exist.
  bool Has(const std::string& path) const {
    return fs::exists(fs::symlink_status(profile_.At(path)));
  }

  // base_ is declared before profile_ and so is initialized first, which profile_ needs, since it
  // is built from base_.
  const fs::path base_ = TestFolder();
  DiskProfile profile_{base_ / "profile"};
};

// By these cases, 1000 is the limit at or before which a process counts as started with the
// session and is kept, and 77 is the kept lock-window process id. Shell and session names are
// matched in any letter case, but only in their own system folder; an empty image is ended.
TEST(Cleanup, ProcessesStartedAfterTheLogonAreEndedButTheSessionsOwnAndTheLockWindow) {
  const ProcessRules rules{"C:\\Windows", 1000, 77};
  struct Case {
    const char* what;
    SessionProcess process;
    bool ended;
  } cases[] = {
      {"the guest's program", {1, "C:\\Users\\host\\Downloads\\klavesy.exe", 2000}, true},
      {"a program of the system", {2, "C:\\Windows\\System32\\notepad.exe", 2000}, true},
      {"the shell", {3, "C:\\WINDOWS\\explorer.exe", 2000}, false},
      {"the session's own, in its folder", {4, "c:\\windows\\system32\\DWM.EXE", 2000}, false},
      {"a guest's program named as the shell", {5, "C:\\Users\\host\\explorer.exe", 2000}, true},
      {"a system name in the wrong system folder",
       {6, "C:\\Windows\\explorer\\dwm.exe", 2000},
       true},
      {"the lock window", {77, "C:\\Program Files\\Sentavo\\SentavoClient.exe", 2000}, false},
      {"started with the session", {8, "C:\\Windows\\System32\\csrss.exe", 900}, false},
      {"started with the session, whatever it is", {9, "C:\\Tools\\agent.exe", 1000}, false},
      {"an image that cannot be read", {10, "", 2000}, true},
  };
  for (const auto& c : cases) {
    // Each case is passed on its own as a one-element span; one result means it was chosen to end.
    const auto ended = ProcessesToEnd(std::span(&c.process, 1), rules);
    EXPECT_EQ(ended.size() == 1, c.ended) << c.what;
  }
}

// A file the guest replaced with another size no longer matches the baseline and goes. Downloads
// and Temp stay, only emptied. The ten files are heslo.txt, poznámky.txt, tisk.pdf, a.bin, the
// three media files, x.tmp, Cookies and profiles.ini.
TEST_F(ProfileCleanup, WhatIsNotInTheBaselineGoesAndTheOperatorsEntriesStay) {
  Put("Desktop\\Internet.lnk", "shortcut");
  Put("Documents\\Návody\\tisk.pdf", "manual");
  const Baseline baseline = Baseline::Take(profile_);
  EXPECT_EQ(baseline.size(), 3u);

  Put("Desktop\\heslo.txt");
  Put("Documents\\Návody\\poznámky.txt");
  Put("Documents\\Návody\\tisk.pdf", "replaced by the guest");  // another size
  Put("Downloads\\hra\\data\\a.bin", "12345");
  Put("Pictures\\a.jpg");
  Put("Music\\a.mp3");
  Put("Videos\\a.mp4");
  Put("AppData\\Local\\Temp\\x.tmp");
  Put("AppData\\Local\\Google\\Chrome\\User Data\\Default\\Cookies", "signed in");
  Put("AppData\\Roaming\\Mozilla\\Firefox\\profiles.ini");
  Put("AppData\\Roaming\\Microsoft\\Windows\\settings.dat");  // not a folder the clean-up reaches

  const FileCleanup result = CleanProfile(profile_, baseline);

  EXPECT_TRUE(Has("Desktop\\Internet.lnk"));
  EXPECT_TRUE(Has("Documents\\Návody"));
  EXPECT_TRUE(Has("AppData\\Roaming\\Microsoft\\Windows\\settings.dat"));
  EXPECT_TRUE(Has("Downloads"));
  EXPECT_TRUE(Has("AppData\\Local\\Temp"));
  for (const char* gone :
       {"Desktop\\heslo.txt", "Documents\\Návody\\poznámky.txt", "Documents\\Návody\\tisk.pdf",
        "Downloads\\hra", "Pictures\\a.jpg", "Music\\a.mp3", "Videos\\a.mp4",
        "AppData\\Local\\Temp\\x.tmp", "AppData\\Local\\Google\\Chrome\\User Data",
        "AppData\\Roaming\\Mozilla\\Firefox"}) {
    EXPECT_FALSE(Has(gone)) << gone;
  }
  EXPECT_EQ(result.files, 10);
  EXPECT_EQ(result.folders, 5);  // hra, its data, User Data, its Default, Firefox
  EXPECT_TRUE(result.skipped.empty());
}

// A PC may keep the shared folder, or the programs, in the guest's profile: neither is touched, nor
// the folders on the way to them, while what else stands beside them goes.
TEST_F(ProfileCleanup, TheSharedFolderAndTheProgramsInTheProfileAreNeverTouched) {
  Put("Documents\\Sdílená\\kody\\4711.dat");
  Put("Documents\\Sdílená\\hostův.txt");
  Put("AppData\\Local\\Temp\\Sentavo\\SentavoClient.exe");
  // The first path differs from the disk in letter case, and is still recognized.
  const std::string untouchable[] = {"documents\\sdílená\\kody", "AppData\\Local\\Temp\\Sentavo"};

  // An empty baseline would remove everything, so only hostův.txt goes, leaving a file count of 1.
  const FileCleanup result = CleanProfile(profile_, Baseline{}, untouchable);

  EXPECT_TRUE(Has("Documents\\Sdílená\\kody\\4711.dat"));
  EXPECT_TRUE(Has("AppData\\Local\\Temp\\Sentavo\\SentavoClient.exe"));
  EXPECT_FALSE(Has("Documents\\Sdílená\\hostův.txt"));
  EXPECT_EQ(result.files, 1);
  EXPECT_TRUE(result.skipped.empty());
}

// Links made by the standard library exist where the system makes them: Wine makes none (the
// Windows build's links are tested under Wine by ProfileFilesWin and GuardE2E).
#ifndef _WIN32
TEST_F(ProfileCleanup, ALinkIsRemovedAndWhatItPointsAtIsNeverTouched) {
  // The link inside Downloads is removed as a link, counted once, and keep.txt behind it stays.
  fs::create_directories(profile_.At("Downloads"));
  fs::create_directory_symlink(base_ / "elsewhere", profile_.At("Downloads\\odkaz"));
  // A root that is itself a link: the guest swapped their Documents for the way out.
  fs::create_directory_symlink(base_ / "elsewhere", profile_.At("Documents"));

  const FileCleanup result = CleanProfile(profile_, Baseline{});

  EXPECT_FALSE(Has("Downloads\\odkaz"));
  EXPECT_TRUE(fs::exists(base_ / "elsewhere" / "keep.txt"));
  // Documents, a root that is itself a link, is not followed: it is listed as skipped instead.
  EXPECT_EQ(result.links, 1);
  ASSERT_EQ(result.skipped.size(), 1u);
  EXPECT_EQ(result.skipped[0].path, "Documents");
  EXPECT_EQ(result.skipped[0].reason, "a link, not followed");
}

#endif

// The held file stays along with its folders, while its neighbour goes. The log line gives the
// image's file name for an ended process and the process number when there is no image. "x" adds 1
// byte, from dalsi.txt.
TEST_F(ProfileCleanup, AFileInUseStaysWithItsFoldersGoesNextTimeAndTheLogLineSaysSo) {
  Put("Downloads\\hra\\otevreny.txt");
  Put("Downloads\\hra\\dalsi.txt");
  profile_.held = {"Downloads\\hra\\otevreny.txt"};

  FileCleanup first = CleanProfile(profile_, Baseline{});
  EXPECT_TRUE(Has("Downloads\\hra\\otevreny.txt"));
  EXPECT_FALSE(Has("Downloads\\hra\\dalsi.txt"));
  const SessionProcess ended[] = {{4, "C:\\Windows\\System32\\notepad.exe", 2}};
  const SessionProcess notEnded[] = {{5, "", 2}};
  EXPECT_EQ(CleanupLogLine(ended, notEnded, first),
            "clean-up after the guest: ended 1 processes (notepad.exe), could not end 1 (process "
            "5); removed 1 files, 0 folders, 0 links (1 bytes); skipped 1: "
            "Downloads\\hra\\otevreny.txt (in use)");

  profile_.held.clear();
  // With nothing held, the next run removes the file and then the folders that are now empty.
  const FileCleanup second = CleanProfile(profile_, Baseline{});
  EXPECT_FALSE(Has("Downloads\\hra"));
  EXPECT_EQ(second.files, 1);
  EXPECT_TRUE(second.skipped.empty());
}

// Each line holds a kind letter, a tab, a size, a tab and the path. The five bad lines are
// dropped, leaving 3, and Text parses back to itself. Keeps matches path and name in any letter
// case, but the size (13 against 12) and the kind (L recorded, Folder asked) must both match.
TEST(Baseline, ReadsBackWhatItWroteAndLeavesOutLinesThatDoNotRead) {
  const std::string text =
      "F\t12\tDesktop\\Internet.lnk\n"
      "D\t0\tDocuments\\Návody\n"
      "L\t0\tDesktop\\Sdílené\n";
  const Baseline b = Baseline::Parse(text +
                                     "F\tx\tDesktop\\a.txt\n"            // a size that is no number
                                     "F\t1\tDesktop\\..\\..\\Windows\n"  // climbs out
                                     "Q\t1\tDesktop\\b.txt\n"            // no such kind
                                     "F\t1\t\n"                          // no path
                                     "F\t5\tDesktop\\c:stream\n");       // a stream
  EXPECT_EQ(b.size(), 3u);
  EXPECT_EQ(Baseline::Parse(b.Text()).Text(), b.Text());
  EXPECT_TRUE(b.Keeps("desktop\\INTERNET.LNK", {"INTERNET.LNK", EntryKind::File, 12}));
  EXPECT_FALSE(b.Keeps("Desktop\\Internet.lnk", {"Internet.lnk", EntryKind::File, 13}));
  EXPECT_FALSE(b.Keeps("Desktop\\Sdílené", {"Sdílené", EntryKind::Folder, 0}));
}

}  // namespace
}  // namespace sentavo::guard
