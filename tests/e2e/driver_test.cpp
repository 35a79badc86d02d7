// The driver against a program of known behaviour, so that an end-to-end failure means the
// programs, not the driver.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "driver_win.h"
#include "pending_win.h"

namespace sentavo::e2e {
namespace {

std::string Beside(const char* name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return (std::filesystem::path(self).parent_path() / name).string();
}

TEST(Driver, TypesClicksReadsAnswersAndWatchesTheExit) {
  Program fixture(Beside("e2e_fixture.exe"), {}, std::filesystem::current_path().string());
  ASSERT_TRUE(fixture.started());
  HWND top = fixture.WaitForTopWindow(L"Driver fixture");
  ASSERT_NE(top, nullptr);
  HWND edit = FindControl(top, 100);
  ASSERT_NE(edit, nullptr);
  SetText(edit, L"Kód přijat");
  EXPECT_EQ(TextUtf8(edit), "Kód přijat");
  PostMessageW(top, WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), 0);
  const auto box = WaitForMessageBox(fixture);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Information");
  EXPECT_EQ(box->text, "Kód přijat");
  EXPECT_TRUE(SaveScreenshot("driver-fixture.png"));
  EXPECT_TRUE(Answer(*box));
  EXPECT_EQ(fixture.WaitForExit(), 7u);
}

// A click whose box the test never answers (it stopped at a failed check) ends as a failure, not
// as a wait for ever: the box is answered so that the click returns.
TEST(Driver, AClickWhoseBoxIsLeftOpenFailsInsteadOfWaiting) {
  Program fixture(Beside("e2e_fixture.exe"), {}, std::filesystem::current_path().string());
  ASSERT_TRUE(fixture.started());
  const HWND show = FindControl(fixture.WaitForTopWindow(L"Driver fixture"), 101);
  ASSERT_NE(show, nullptr);
  EXPECT_NONFATAL_FAILURE(
      {
        Pending click(
            fixture, [show] { Click(show); }, 2s);
        EXPECT_TRUE(WaitForMessageBox(fixture));
      },
      "a box of the program was left open");
  EXPECT_EQ(fixture.WaitForExit(), 7u);
}

}  // namespace
}  // namespace sentavo::e2e
