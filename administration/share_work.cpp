#include "administration/share_work.h"

#include <memory>
#include <utility>

namespace sentavo::admin {

bool RunOnShare(const AdminServices& services, ShareWork work) {
  ShareGate* gate = services.share;
  if (!gate) {
    ShareWorkState state;
    work(services.files, state);
    return true;
  }
  auto state = std::make_shared<ShareWorkState>();
  const auto job = gate->Begin([work = std::move(work), state](FileAccess& f) { work(f, *state); });
  // The worker is still held by an earlier call the share has not answered.
  if (!job) return false;
  const auto done = [gate, id = *job](std::chrono::milliseconds wait) {
    return gate->Done(id, wait);
  };
  // A share that answers as shares do is waited for plainly, so that the window does not go grey
  // for a moment at every save; only a slow one is waited for with the window's messages going.
  constexpr std::chrono::milliseconds kPlainWait{50};
  const bool finished = done(kPlainWait) ||
                        (services.waitForShare ? services.waitForShare([&] { return done({}); },
                                                                       kShareWorkLimit - kPlainWait)
                                               : done(kShareWorkLimit - kPlainWait));
  if (finished || !state->GiveUp()) {
    // The work finished just as the wait ended: its last step follows at once.
    done(kShareWorkLimit);
    return true;
  }
  return false;
}

}  // namespace sentavo::admin
