#include "platform/share_gate.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace sentavo {
namespace {

// How long a patient call waits for a worker held by a call that went unanswered: time enough
// for a share that was only slow to finish it.
constexpr std::chrono::milliseconds kBriefly{250};

}  // namespace

struct ShareGate::Worker {
  std::mutex m;
  std::condition_variable cv;
  std::function<void()> job;  // handed over, not yet begun
  bool busy = false;          // a call handed over and not finished
  bool stop = false;
  std::uint64_t handed = 0, finished = 0;

  static void Run(const std::shared_ptr<Worker>& w) {
    std::unique_lock lock(w->m);
    for (;;) {
      w->cv.wait(lock, [&] { return w->stop || w->job; });
      if (!w->job) return;
      std::function<void()> job = std::exchange(w->job, nullptr);
      lock.unlock();
      job();
      lock.lock();
      ++w->finished;
      w->busy = false;
      w->cv.notify_all();
    }
  }
};

ShareGate::ShareGate(std::shared_ptr<FileAccess> inner, std::vector<std::string> localRoots,
                     Timing timing, std::function<std::uint64_t()> monotonicMs)
    : inner_(std::move(inner)),
      localRoots_(std::move(localRoots)),
      timing_(timing),
      monotonicMs_(std::move(monotonicMs)),
      worker_(std::make_shared<Worker>()) {
  std::erase_if(localRoots_, [](const std::string& root) { return root.empty(); });
  // The thread keeps the worker (and through its call the inner files) alive: a call the share
  // holds at the gate's end finishes alone, and the process may end without waiting for it.
  std::thread(Worker::Run, worker_).detach();
}

ShareGate::~ShareGate() {
  const std::lock_guard lock(worker_->m);
  worker_->stop = true;
  worker_->cv.notify_all();
}

bool ShareGate::IsLocal(const std::string& path) const {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::any_of(localRoots_.begin(), localRoots_.end(), [&](const std::string& root) {
    return path.size() >= root.size() &&
           std::equal(root.begin(), root.end(), path.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
  });
}

template <class T>
T ShareGate::Through(std::function<T(FileAccess&)> call, T failed) const {
  const std::uint64_t now = monotonicMs_();
  const auto refuse = [&] {
    if (!notAnsweringSinceMs_) notAnsweringSinceMs_ = now;
    return failed;
  };
  if (now < refuseUntilMs_ && !patient_) return refuse();
  // The round's wait is spent by calls the share answered slowly: this one waits for the next
  // round. The share did answer, so it is not said to be silent.
  if (now >= roundEndsMs_) {
    roundEndsMs_ = now + static_cast<std::uint64_t>(timing_.coolOff.count());
    waitedMs_ = 0;
  }
  const auto wait = static_cast<std::uint64_t>(timing_.wait.count());
  if (!patient_ && waitedMs_ >= wait) return failed;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(patient_ ? wait : wait - waitedMs_);
  auto result = std::make_shared<std::optional<T>>();
  std::unique_lock lock(worker_->m);
  // A patient call waits for the worker to be free, but for a worker held by a call that already
  // went unanswered only briefly: the share is known to hang, and the caller is told so at once.
  if (patient_) {
    const auto free = notAnsweringSinceMs_
                          ? std::min(deadline, std::chrono::steady_clock::now() + kBriefly)
                          : deadline;
    worker_->cv.wait_until(lock, free, [&] { return !worker_->busy; });
  }
  if (worker_->busy) return refuse();
  worker_->busy = true;
  const std::uint64_t serial = ++worker_->handed;
  worker_->job = [inner = inner_, call = std::move(call), result] { *result = call(*inner); };
  worker_->cv.notify_all();
  const bool answered =
      worker_->cv.wait_until(lock, deadline, [&] { return worker_->finished >= serial; });
  if (!patient_) waitedMs_ += monotonicMs_() - now;
  if (!answered) {
    refuseUntilMs_ = now + static_cast<std::uint64_t>(timing_.coolOff.count());
    return refuse();
  }
  notAnsweringSinceMs_.reset();
  return std::move(**result);
}

std::optional<std::uint64_t> ShareGate::Begin(std::function<void(FileAccess&)> job) {
  const std::lock_guard lock(worker_->m);
  if (worker_->busy) return std::nullopt;
  worker_->busy = true;
  worker_->job = [inner = inner_, job = std::move(job)] { job(*inner); };
  worker_->cv.notify_all();
  return ++worker_->handed;
}

bool ShareGate::Done(std::uint64_t job, std::chrono::milliseconds wait) const {
  std::unique_lock lock(worker_->m);
  return worker_->cv.wait_for(lock, wait, [&] { return worker_->finished >= job; });
}

namespace {

std::vector<std::uint8_t> Copy(std::span<const std::uint8_t> data) {
  return {data.begin(), data.end()};
}

}  // namespace

// Each call takes its own copies of the path and the data: a call that times out runs on after
// its caller has gone.
bool ShareGate::IsFile(const std::string& path) const {
  if (IsLocal(path)) return inner_->IsFile(path);
  return Through<bool>([path](FileAccess& f) { return f.IsFile(path); }, false);
}

bool ShareGate::IsFolder(const std::string& path) const {
  if (IsLocal(path)) return inner_->IsFolder(path);
  return Through<bool>([path](FileAccess& f) { return f.IsFolder(path); }, false);
}

ReadResult ShareGate::Read(const std::string& path, std::size_t maxBytes) const {
  if (IsLocal(path)) return inner_->Read(path, maxBytes);
  return Through<ReadResult>([path, maxBytes](FileAccess& f) { return f.Read(path, maxBytes); },
                             ReadResult{io::kShareNotAnswering, {}});
}

int ShareGate::Replace(const std::string& path, std::span<const std::uint8_t> data) {
  if (IsLocal(path)) return inner_->Replace(path, data);
  return Through<int>([path, bytes = Copy(data)](FileAccess& f) { return f.Replace(path, bytes); },
                      io::kShareNotAnswering);
}

int ShareGate::ReplaceExisting(const std::string& path, std::span<const std::uint8_t> data) {
  if (IsLocal(path)) return inner_->ReplaceExisting(path, data);
  return Through<int>(
      [path, bytes = Copy(data)](FileAccess& f) { return f.ReplaceExisting(path, bytes); },
      io::kShareNotAnswering);
}

int ShareGate::Remove(const std::string& path) {
  if (IsLocal(path)) return inner_->Remove(path);
  return Through<int>([path](FileAccess& f) { return f.Remove(path); }, io::kShareNotAnswering);
}

int ShareGate::Append(const std::string& path, std::span<const std::uint8_t> data) {
  if (IsLocal(path)) return inner_->Append(path, data);
  return Through<int>([path, bytes = Copy(data)](FileAccess& f) { return f.Append(path, bytes); },
                      io::kShareNotAnswering);
}

int ShareGate::CreateFolder(const std::string& path) {
  if (IsLocal(path)) return inner_->CreateFolder(path);
  return Through<int>([path](FileAccess& f) { return f.CreateFolder(path); },
                      io::kShareNotAnswering);
}

std::optional<std::string> ShareGate::RealName(const std::string& path) const {
  if (IsLocal(path)) return inner_->RealName(path);
  return Through<std::optional<std::string>>([path](FileAccess& f) { return f.RealName(path); },
                                             std::nullopt);
}

std::vector<FolderFile> ShareGate::ListFiles(const std::string& folder) const {
  if (IsLocal(folder)) return inner_->ListFiles(folder);
  return Through<std::vector<FolderFile>>([folder](FileAccess& f) { return f.ListFiles(folder); },
                                          {});
}

}  // namespace sentavo
