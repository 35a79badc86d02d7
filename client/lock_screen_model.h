// What the lock window binds to: the lock screen's events in (as data, client/lock_events.h), its
// view and requests out. The model itself (LockScreen) is one implementation, run in the window's
// own process; a proxy that carries the same events to the guard service over its pipe is the
// other. The window does not know which one it has.
#pragma once

#include "client/lock_events.h"
#include "client/lock_screen_view.h"
#include "ui/requests.h"

namespace sentavo::client {

class LockScreenModel {
 public:
  virtual ~LockScreenModel() = default;

  // Window creation: locks at once, installs the logon component if missing, reads Sentavo.cfg.
  virtual void Start() = 0;
  virtual void OnTimer1() = 0;  // once a second
  virtual void OnTimer2() = 0;  // every 100 ms, and when the guard has news
  // What the user did, or the window's first showing.
  virtual void Handle(const LockEvent& event) = 0;

  virtual const LockScreenView& view() const = 0;
  // The requests made since the last call, in order.
  virtual ui::Requests TakeRequests() = 0;
  // After an EndProgramRequest the model takes no further events.
  virtual bool ended() const = 0;
};

}  // namespace sentavo::client
