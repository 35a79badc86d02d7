// Changes on the shared folder that the operator waits for: saving a code, deleting one. They are
// made in the share gate's worker while the window keeps painting, for at most kShareWorkLimit.
// When the share has not finished by then the operator is told that nothing was changed, and it
// stays so: the work checks before its change whether it was given up, and undoes a change that
// the share made only after that.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "administration/admin_state.h"
#include "formats/station.h"
#include "platform/oledate.h"

namespace sentavo::admin {

inline constexpr std::chrono::seconds kShareWorkLimit{10};

// The readings of the share (the overview, the statistics) are not waited for as long: a refresh
// waits kReadingWait for its reading and otherwise takes it later, and a reading unfinished for
// kSilentAfterSeconds makes the window say that the share does not answer.
inline constexpr std::chrono::milliseconds kReadingWait{100};
inline constexpr int kSilentAfterSeconds = 3;

// One such reading: begun in the gate's worker as soon as the worker is free (an earlier call the
// share has not answered may hold it), asked after at each refresh, its result kept by the
// reading itself so that one given up on may end alone.
template <typename T>
class PendingReading {
 public:
  PendingReading(std::function<T(FileAccess&)> read, LocalTime began)
      : read_(std::move(read)), began_(began) {}

  // The result once the reading has ended, waiting for it at most `wait`.
  std::optional<T> Take(ShareGate& gate, std::chrono::milliseconds wait) {
    if (!job_) {
      job_ = gate.Begin([read = read_, result = result_](FileAccess& f) { *result = read(f); });
    }
    if (!job_ || !gate.Done(*job_, wait)) return std::nullopt;
    return std::move(*result_);
  }
  const LocalTime& began() const { return began_; }
  // Whether the share has been silent for long enough to say so.
  bool Silent(const LocalTime& now) const {
    return ToOleDate(now.local) - ToOleDate(began_.local) >= kSilentAfterSeconds / 86400.0;
  }

 private:
  std::function<T(FileAccess&)> read_;
  std::shared_ptr<T> result_ = std::make_shared<T>();
  std::optional<std::uint64_t> job_;  // none yet while the worker is held
  LocalTime began_;
};

// Shared by the window, which may give the work up, and the worker, which finishes it.
class ShareWorkState {
 public:
  bool GivenUp() const { return state_.load() == kGivenUp; }
  // The work's last step after its change: false when the window gave up meanwhile, and the work
  // must then undo what it did.
  bool Finish() { return Move(kFinished); }
  // The window's side: false when the work finished first.
  bool GiveUp() { return Move(kGivenUp); }

 private:
  static constexpr int kRunning = 0, kFinished = 1, kGivenUp = 2;
  bool Move(int to) {
    int from = kRunning;
    return state_.compare_exchange_strong(from, to);
  }
  std::atomic<int> state_{kRunning};
};

using ShareWork = std::function<void(FileAccess& files, ShareWorkState& state)>;

// Runs `work` on the share and says whether it ran to its end. Without a gate it runs here; with
// one, in the gate's worker, waited for through `services.waitForShare` (the window's thread keeps
// its messages going). False: the share did not answer, and the work changed nothing.
bool RunOnShare(const AdminServices& services, ShareWork work);

}  // namespace sentavo::admin
