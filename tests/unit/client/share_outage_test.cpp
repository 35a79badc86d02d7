// A shared folder that stops answering, behind the gate the hosts put between it and the model.
#include <optional>
#include <thread>

#include "client_fakes.h"
#include "platform/share_gate.h"

namespace sentavo::client::test {
namespace {

using namespace std::chrono_literals;

class ShareOutage : public ClientTest {
 protected:
  sentavo::test::HoldableFiles server{files, "S:\\"};
  ShareGate gate{
      std::shared_ptr<FileAccess>(&server, [](FileAccess*) {}), {"C:\\Sentavo\\"}, {}, [this] {
        return clock.MonotonicMilliseconds();
      }};
  LockScreenServices gated{clock,    formats,  gate,       policies, sysLock, pointer, environment,
                           identity, &station, &masterKey, nullptr,  {},      &gate};
  LockScreen lock{gated};

  void SetUp() override {
    files.folders.insert("C:\\");
    files.folders.insert(kServer);
    lock.Start();
    lock.OnFirstShow();
    lock.OnServercestaChanged(kServer);
    lock.OnProvozChanged(kEstablishment);
  }
  void TearDown() override { Release(); }
  // The server answers again; back once the gate has had an answer (nothing runs on after it).
  void Release() {
    server.Hold(false);
    for (;;) {
      clock.Advance(1);
      gate.IsFile(CodePath("none"));
      if (gate.Answering()) return;
      std::this_thread::sleep_for(5ms);
    }
  }
  void Tick() {
    clock.Advance(1);
    lock.OnTimer1();
  }
  void Enter(const std::string& code) {
    lock.OnKodChanged(code);
    lock.OnKodEnter();
  }
};

// The lock comes on the second the time runs out, whatever the share does (it hangs, its server
// is gone, or its server is gone and the mount shows no folder); the code file's last write
// (nothing left, no longer in use) goes when the share answers again.
TEST_F(ShareOutage, APeriodThatRunsOutDuringAnOutageLocksOnTimeAndItsFileCatchesUp) {
  const struct {
    const char* what;
    std::optional<int> error;  // none: the server hangs
  } cases[] = {{"the server hangs", std::nullopt},
               {"the server is gone", sentavo::test::HoldableFiles::kServerGone},
               {"the mount shows no folder", io::kPathNotFound}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutCode("7001", IssuedCode(5));
    Enter("7001");
    ASSERT_EQ(lock.countdown(), 5);
    Tick();
    c.error ? server.Down(true, *c.error) : server.Hold(true);
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_EQ(lock.countdown(), -1);
    EXPECT_TRUE(lock.view().stayOnTop);
    EXPECT_EQ(lock.view().infoLabel.text, GuestString(Language::Czech, GuestText::TimeUp));
    EXPECT_EQ(files.Record(CodePath("7001")).secondsLeft, 4);  // as the share last took it

    server.Down(false);
    Release();
    Tick();
    const TCodeRecord after = files.Record(CodePath("7001"));
    EXPECT_FALSE(after.loggedIn);
    EXPECT_FALSE(after.active);
    EXPECT_EQ(after.secondsLeft, 0);
  }
}

// A code typed while the share does not answer is neither used up nor counted as a refusal:
// however often the guest tries, the entry never closes, and the code stays typed for another go.
// The same when the share's folder is not there at all (a mount whose server died): the code is
// not said to be missing.
TEST_F(ShareOutage, ACodeTheShareCannotCheckUsesNothingAndCountsNoRefusal) {
  PutCode("7002", IssuedCode(600));
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "no folder");
    if (held) {
      server.Hold(true);
      gate.IsFile(CodePath("7002"));  // another call found the share held: the worker waits on it
    } else {
      server.Down(true, io::kPathNotFound);
    }
    for (std::size_t i = 0; i <= kRefusalsAllowed; ++i) Enter("7002");
    EXPECT_EQ(lock.view().infoLabel.text,
              GuestString(Language::Czech, GuestText::ShareNotAnswering));
    EXPECT_EQ(lock.view().kod.text, "7002");
    EXPECT_TRUE(lock.view().kod.enabled);
    EXPECT_EQ(lock.countdown(), -1);
    server.Down(false);
    Release();
  }
  Enter("7002");
  EXPECT_EQ(lock.countdown(), 600);
  EXPECT_TRUE(files.Record(CodePath("7002")).loggedIn);
}

}  // namespace
}  // namespace sentavo::client::test
