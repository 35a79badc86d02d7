// A shared folder that stops answering, behind the gate the hosts put between it and the model.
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

// The lock comes on the second the time runs out, whatever the share does (it hangs, or its server
// is gone); the code file's last write (nothing left, no longer in use) goes when the share
// answers again.
TEST_F(ShareOutage, APeriodThatRunsOutDuringAnOutageLocksOnTimeAndItsFileCatchesUp) {
  for (const bool hangs : {true, false}) {
    SCOPED_TRACE(hangs ? "the server hangs" : "the server is gone");
    PutCode("7001", IssuedCode(5));
    Enter("7001");
    ASSERT_EQ(lock.countdown(), 5);
    Tick();
    hangs ? server.Hold(true) : server.Down(true);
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
TEST_F(ShareOutage, ACodeTheShareCannotCheckUsesNothingAndCountsNoRefusal) {
  PutCode("7002", IssuedCode(600));
  server.Hold(true);
  gate.IsFile(CodePath("7002"));  // another call found the share held: the worker waits on it
  for (std::size_t i = 0; i <= kRefusalsAllowed; ++i) Enter("7002");
  EXPECT_EQ(lock.view().infoLabel.text, GuestString(Language::Czech, GuestText::ShareNotAnswering));
  EXPECT_EQ(lock.view().kod.text, "7002");
  EXPECT_TRUE(lock.view().kod.enabled);
  EXPECT_EQ(lock.countdown(), -1);

  Release();
  Enter("7002");
  EXPECT_EQ(lock.countdown(), 600);
  EXPECT_TRUE(files.Record(CodePath("7002")).loggedIn);
}

}  // namespace
}  // namespace sentavo::client::test
