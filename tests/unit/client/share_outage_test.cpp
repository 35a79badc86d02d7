// A shared folder that stops answering, behind the gate the hosts put between it and the model.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "client_fakes.h"
#include "platform/share_gate.h"

namespace sentavo::client::test {
namespace {

using namespace std::chrono_literals;

// The files in memory behind a server the test can hold: a call on the share waits until the
// server is released; the program's own folder always answers.
class HoldableFiles final : public FileAccess {
 public:
  explicit HoldableFiles(MemoryFiles& files) : files_(files) {}
  void Hold(bool held) {
    const std::lock_guard lock(m_);
    held_ = held;
    cv_.notify_all();
  }

  bool IsFile(const std::string& p) const override { return Enter(p), files_.IsFile(p); }
  bool IsFolder(const std::string& p) const override { return Enter(p), files_.IsFolder(p); }
  ReadResult Read(const std::string& p, std::size_t n) const override {
    return Enter(p), files_.Read(p, n);
  }
  int Replace(const std::string& p, std::span<const std::uint8_t> d) override {
    return Enter(p), files_.Replace(p, d);
  }
  int Remove(const std::string& p) override { return Enter(p), files_.Remove(p); }
  std::optional<std::string> RealName(const std::string& p) const override {
    return Enter(p), files_.RealName(p);
  }
  std::vector<FolderFile> ListFiles(const std::string& p) const override {
    return Enter(p), files_.ListFiles(p);
  }

 private:
  // Held for the whole call: the files in memory are touched by one thread at a time.
  std::unique_lock<std::mutex> Enter(const std::string& path) const {
    std::unique_lock lock(m_);
    if (path.starts_with("S:\\")) cv_.wait(lock, [&] { return !held_; });
    return lock;
  }

  MemoryFiles& files_;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  bool held_ = false;
};

class ShareOutage : public ClientTest {
 protected:
  HoldableFiles server{files};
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

// The lock comes on the second the time runs out, whatever the share does; the code file's last
// write (nothing left, no longer in use) goes when the share answers again.
TEST_F(ShareOutage, APeriodThatRunsOutWhileTheShareIsHeldLocksOnTimeAndItsFileCatchesUp) {
  PutCode("7001", IssuedCode(5));
  Enter("7001");
  ASSERT_EQ(lock.countdown(), 5);
  server.Hold(true);
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(lock.countdown(), -1);
  EXPECT_TRUE(lock.view().stayOnTop);
  EXPECT_EQ(lock.view().infoLabel.text, GuestString(Language::Czech, GuestText::TimeUp));
  EXPECT_TRUE(files.Record(CodePath("7001")).loggedIn);  // as the share last took it

  Release();
  Tick();
  const TCodeRecord after = files.Record(CodePath("7001"));
  EXPECT_FALSE(after.loggedIn);
  EXPECT_FALSE(after.active);
  EXPECT_EQ(after.secondsLeft, 0);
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
