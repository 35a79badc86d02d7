// The shared folder's file calls on a thread of their own. When an SMB server stops answering,
// Windows holds a file call for tens of seconds before it fails; a lock screen that made such a
// call on its deciding thread would lock late and stop painting. Through the gate a caller waits
// for the share at most a short while: a call not answered by then fails with
// io::kShareNotAnswering and goes on alone in the worker, and while the worker is still held
// every further share call fails at once. Files under a local root (the program's own folder)
// never go through the worker, so Sentavo.run and the settings are written whatever the share
// does.
//
// A call that timed out may still take effect when the server answers. The worker runs one call
// at a time and takes no other until it is free, so such a late write is never overtaken by a
// newer one; a caller that must not repeat what may have landed (the usage log) checks the file.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_access.h"

namespace sentavo {

class ShareGate final : public FileAccess {
 public:
  // How long the caller waits for the share in all per `coolOff` (a call waits for what is left,
  // a call with nothing left is refused without a try), and how long after a call that gave up
  // every share call is refused: a share that answers slowly, or not at all, costs the caller at
  // most `wait` per `coolOff`, however many calls it makes.
  struct Timing {
    std::chrono::milliseconds wait{60};
    std::chrono::milliseconds coolOff{1000};
  };

  // `inner` does the work; paths that begin with one of `localRoots` (compared without regard
  // to letter case) go to it directly. `monotonicMs` is the clock of the cool-off.
  ShareGate(std::shared_ptr<FileAccess> inner, std::vector<std::string> localRoots, Timing timing,
            std::function<std::uint64_t()> monotonicMs);
  // Does not wait for a call the share holds: the worker finishes it alone and then ends.
  ~ShareGate() override;
  ShareGate(const ShareGate&) = delete;
  ShareGate& operator=(const ShareGate&) = delete;

  // Whether the last share call on this gate was answered; when not, since when (monotonic ms).
  bool Answering() const { return !notAnsweringSinceMs_; }
  std::optional<std::uint64_t> NotAnsweringSinceMs() const { return notAnsweringSinceMs_; }

  // A longer wait for the calls made while it lives: a guest who typed a code waits for its
  // file a few seconds rather than be told at once that the share does not answer. A patient
  // call tries the share also during a cool-off, and waits for the worker to be free.
  class Patience {
   public:
    Patience(ShareGate& gate, std::chrono::milliseconds wait)
        : gate_(gate), before_(std::exchange(gate.timing_.wait, wait)) {
      gate_.patient_ = true;
    }
    ~Patience() {
      gate_.timing_.wait = before_;
      gate_.patient_ = false;
    }
    Patience(const Patience&) = delete;
    Patience& operator=(const Patience&) = delete;

   private:
    ShareGate& gate_;
    std::chrono::milliseconds before_;
  };

  // Work on the share that the caller does not wait for: begun in the worker when it is free (its
  // number; none while the worker is held), its results kept by `job` itself. Done says, waiting at
  // most `wait`, whether it has finished.
  std::optional<std::uint64_t> Begin(std::function<void(FileAccess&)> job);
  bool Done(std::uint64_t job, std::chrono::milliseconds wait = {}) const;

  bool IsFile(const std::string& path) const override;
  bool IsFolder(const std::string& path) const override;
  ReadResult Read(const std::string& path, std::size_t maxBytes) const override;
  int Replace(const std::string& path, std::span<const std::uint8_t> data) override;
  int ReplaceExisting(const std::string& path, std::span<const std::uint8_t> data) override;
  int Remove(const std::string& path) override;
  int Append(const std::string& path, std::span<const std::uint8_t> data) override;
  int CreateFolder(const std::string& path) override;
  std::optional<std::string> RealName(const std::string& path) const override;
  std::vector<FolderFile> ListFiles(const std::string& folder) const override;

 private:
  struct Worker;
  bool IsLocal(const std::string& path) const;
  // Runs `call` in the worker and gives its result, or `failed` when the share does not answer.
  template <class T>
  T Through(std::function<T(FileAccess&)> call, T failed) const;

  std::shared_ptr<FileAccess> inner_;
  std::vector<std::string> localRoots_;
  Timing timing_;
  std::function<std::uint64_t()> monotonicMs_;
  std::shared_ptr<Worker> worker_;
  // Only the calling thread reads and writes these.
  mutable std::optional<std::uint64_t> notAnsweringSinceMs_;
  mutable std::uint64_t refuseUntilMs_ = 0;
  mutable std::uint64_t roundEndsMs_ = 0;  // the round whose waits are counted
  mutable std::uint64_t waitedMs_ = 0;     // in that round, on the monotonic clock
  bool patient_ = false;
};

}  // namespace sentavo
