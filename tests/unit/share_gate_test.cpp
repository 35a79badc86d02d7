// The gate between a program's deciding thread and a shared folder that may stop answering.
#include "platform/share_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace sentavo {
namespace {

using namespace std::chrono_literals;

// Files in memory behind a server the test can hold: a call on the share waits until released.
class HeldShare final : public FileAccess {
 public:
  mutable std::atomic<int> calls = 0;  // share calls begun
  // Each share call takes this long on `clock`, when set.
  std::atomic<std::uint64_t>* clock = nullptr;
  std::uint64_t costMs = 0;

  void Hold() {
    const std::lock_guard lock(m_);
    held_ = true;
  }
  void Release() {
    const std::lock_guard lock(m_);
    held_ = false;
    cv_.notify_all();
  }
  std::map<std::string, std::string> Files() {
    const std::lock_guard lock(m_);
    return files_;
  }

  bool IsFile(const std::string& path) const override { return Read(path, 1).error == io::kOk; }
  bool IsFolder(const std::string&) const override { return true; }
  ReadResult Read(const std::string& path, std::size_t) const override {
    std::unique_lock lock = Enter(path);
    const auto it = files_.find(path);
    if (it == files_.end()) return {io::kFileNotFound, {}};
    return {io::kOk, {it->second.begin(), it->second.end()}};
  }
  int Replace(const std::string& path, std::span<const std::uint8_t> data) override {
    std::unique_lock lock = Enter(path);
    files_[path] = std::string(data.begin(), data.end());
    return io::kOk;
  }
  int Remove(const std::string& path) override {
    std::unique_lock lock = Enter(path);
    return files_.erase(path) ? io::kOk : io::kFileNotFound;
  }
  std::optional<std::string> RealName(const std::string&) const override { return std::nullopt; }
  std::vector<FolderFile> ListFiles(const std::string&) const override { return {}; }

 private:
  std::unique_lock<std::mutex> Enter(const std::string& path) const {
    std::unique_lock lock(m_);
    if (path.starts_with("\\\\srv\\")) {
      ++calls;
      cv_.wait(lock, [&] { return !held_; });
      if (clock) *clock += costMs;
    }
    return lock;
  }

  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  bool held_ = false;
  std::map<std::string, std::string> files_;
};

std::span<const std::uint8_t> Text(const char* s) {
  return {reinterpret_cast<const std::uint8_t*>(s), std::strlen(s)};
}

struct GateTest : ::testing::Test {
  std::shared_ptr<HeldShare> share = std::make_shared<HeldShare>();
  std::atomic<std::uint64_t> nowMs = 1000;
  ShareGate gate{share, {"C:\\Sentavo\\"}, {50ms, 1000ms}, [this] { return nowMs.load(); }};
};

// A held share costs the caller one wait: the call fails, every share call after it fails without
// reaching the server while it is held, and the program's own folder works throughout. The call
// that timed out lands when the server answers, before anything newer.
TEST_F(GateTest, AHeldShareCostsOneWaitAndTheTimedOutWriteLandsFirst) {
  share->Hold();
  EXPECT_EQ(gate.Replace("\\\\srv\\kody\\1.dat", Text("old")), io::kShareNotAnswering);
  EXPECT_FALSE(gate.Answering());
  EXPECT_EQ(gate.NotAnsweringSinceMs(), 1000u);
  nowMs += 5000;  // past the cool-off: the worker, still held, refuses by itself
  EXPECT_FALSE(gate.IsFile("\\\\srv\\kody\\1.dat"));
  EXPECT_EQ(gate.Read("\\\\srv\\kody\\1.dat", 10).error, io::kShareNotAnswering);
  EXPECT_EQ(gate.Remove("\\\\srv\\kody\\1.dat"), io::kShareNotAnswering);
  EXPECT_EQ(share->calls, 1);
  EXPECT_EQ(gate.NotAnsweringSinceMs(), 1000u);
  EXPECT_EQ(gate.Replace("c:\\sentavo\\Sentavo.run", Text("run")), io::kOk);

  share->Release();
  for (int i = 0; i < 200 && gate.Replace("\\\\srv\\kody\\1.dat", Text("new")) != io::kOk; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(gate.Answering());
  EXPECT_EQ(share->Files()["\\\\srv\\kody\\1.dat"], "new");
  EXPECT_EQ(share->calls, 2);
}

// A share that answers, but later than the wait, is tried once per cool-off, not at every call.
TEST_F(GateTest, AfterATimeOutTheShareIsNotTriedAgainUntilTheCoolOffEnds) {
  share->Hold();
  EXPECT_EQ(gate.Read("\\\\srv\\a", 1).error, io::kShareNotAnswering);
  share->Release();
  std::this_thread::sleep_for(100ms);  // the worker is free again
  nowMs += 999;
  EXPECT_EQ(gate.Replace("\\\\srv\\a", Text("x")), io::kShareNotAnswering);
  EXPECT_EQ(share->calls, 1);
  nowMs += 1;
  EXPECT_EQ(gate.Replace("\\\\srv\\a", Text("x")), io::kOk);
  EXPECT_EQ(share->calls, 2);
}

// A share that answers every call, but slowly, costs the caller one wait per round however many
// calls it makes: a call that finds the round's wait used by those before it is refused without
// reaching the share, which is not said to be silent; the next round tries the share again.
TEST_F(GateTest, ASlowShareCostsOneWaitPerRoundHoweverManyCalls) {
  ShareGate slow{share, {}, {1000ms, 5000ms}, [this] { return nowMs.load(); }};
  share->clock = &nowMs;
  share->costMs = 600;
  EXPECT_EQ(slow.Replace("\\\\srv\\a", Text("1")), io::kOk);
  EXPECT_EQ(slow.Replace("\\\\srv\\a", Text("2")), io::kOk);
  EXPECT_EQ(slow.Replace("\\\\srv\\a", Text("3")), io::kShareNotAnswering);
  EXPECT_EQ(share->calls, 2);
  EXPECT_TRUE(slow.Answering());
  nowMs += 5000;
  EXPECT_EQ(slow.Replace("\\\\srv\\a", Text("4")), io::kOk);
  EXPECT_EQ(share->Files()["\\\\srv\\a"], "4");
}

// A caller given patience waits for a slow answer instead of being refused.
TEST_F(GateTest, PatienceWaitsForAnAnswerThatComesLate) {
  share->Hold();
  std::thread server([this] {
    std::this_thread::sleep_for(200ms);
    share->Release();
  });
  {
    const ShareGate::Patience patience(gate, 5000ms);
    EXPECT_EQ(gate.Replace("\\\\srv\\b", Text("y")), io::kOk);
  }
  server.join();
  EXPECT_TRUE(gate.Answering());
}

}  // namespace
}  // namespace sentavo
