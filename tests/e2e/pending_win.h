// An action on a program's window that may open a modal box there (a click, Enter), run on a
// thread of its own while the test answers the box: the action returns only once the box is
// closed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "driver_win.h"

namespace sentavo::e2e {

// Waiting for the action (also by leaving the scope) is bounded: if it has not returned `bound`
// (60 s) after it began, that is a failure, the program's boxes are answered with OK, and the
// program is ended if even that does not free the action. So a test that stopped before answering
// its box (a failed assertion) fails instead of waiting for ever.
class Pending {
 public:
  Pending(Program& program, std::function<void()> action,
          std::chrono::seconds bound = std::chrono::seconds(60))
      : program_(&program),
        bound_(bound),
        began_(std::chrono::steady_clock::now()),
        done_(std::async(std::launch::async, std::move(action))) {}
  ~Pending() { wait(); }
  Pending(Pending&&) = default;
  Pending& operator=(Pending&&) = delete;

  void wait() {
    if (!done_.valid()) return;
    if (done_.wait_until(began_ + bound_) != std::future_status::ready) {
      ADD_FAILURE() << "the action on the program's window had not returned after "
                    << bound_.count() << " s: a box of the program was left open";
      for (int i = 0; i < 20 && done_.wait_for(0s) != std::future_status::ready; ++i) {
        AnswerBoxesOf(program_->pid());
        done_.wait_for(500ms);
      }
      if (done_.wait_for(0s) != std::future_status::ready) program_->Kill();
    }
    done_.get();
  }

 private:
  Program* program_;
  std::chrono::seconds bound_;
  std::chrono::steady_clock::time_point began_;
  std::future<void> done_;
};

}  // namespace sentavo::e2e
