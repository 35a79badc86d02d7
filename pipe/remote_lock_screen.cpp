/*
 * Runs the lock window's model by forwarding events to the guard over a GuardLink and applying
 * what comes back. Start and each reconnection send Hello first; TakeIn, run from both timers,
 * drains the link, decodes each body and applies it to the view, the queued requests, the
 * session's lock switches or the pointer, and answers a Ping with a Pong. After an EndProgram
 * request nothing more is posted or taken in.
 */
#include "pipe/remote_lock_screen.h"

#include <type_traits>
#include <utility>

namespace sentavo::pipe {

RemoteLockScreen::RemoteLockScreen(GuardLink& link, client::SystemLockPort& lock,
                                   client::PointerPort& pointer)
    : link_(link), lock_(lock), pointer_(pointer) {}

void RemoteLockScreen::Start() {
  link_.Send(EncodeFrame(ToGuard{Hello{}}));
}

void RemoteLockScreen::OnTimer2() {
  TakeIn();
  if (ended_) return;
  const client::ScreenPoint at = pointer_.CursorPos();
  // Only a change of the cursor position is reported; reported_ is cleared after a reconnect or a
  // guard-driven move, so the next tick reports again.
  if (reported_ == at) return;
  reported_ = at;
  client::LockEvent e = client::MakeEvent(client::LockEventKind::Pointer);
  e.point = at;
  Post(e);
}

void RemoteLockScreen::Post(const client::LockEvent& event) {
  if (ended_) return;
  link_.Send(EncodeFrame(ToGuard{event}));
}

ui::Requests RemoteLockScreen::TakeRequests() {
  return std::exchange(requests_, {});
}

void RemoteLockScreen::TakeIn() {
  if (link_.Reconnected()) {
    // The new guard has not seen the pointer, so clearing reported_ makes the next tick send it.
    reported_.reset();
    link_.Send(EncodeFrame(ToGuard{Hello{}}));
  }
  while (!ended_) {
    std::optional<std::vector<std::uint8_t>> body = link_.Receive();
    if (!body) return;
    const std::optional<ToClient> message = DecodeToClient(*body);
    if (!message) {
      link_.Drop();
      return;
    }
    Apply(*message);
  }
}

void RemoteLockScreen::Apply(const ToClient& message) {
  if (const auto* v = std::get_if<ViewMessage>(&message)) {
    view_ = v->view;
  } else if (const auto* r = std::get_if<RequestsMessage>(&message)) {
    for (const ui::Request& request : r->requests) {
      requests_.push_back(request);
      // Requests after an EndProgram in the same message are still queued; ended_ stops TakeIn's
      // loop once this message is applied.
      if (std::holds_alternative<ui::EndProgramRequest>(request)) ended_ = true;
    }
  } else if (const auto* s = std::get_if<SwitchMessage>(&message)) {
    lock_.SetSwitch(s->index, s->value);
  } else if (std::holds_alternative<RestoreAllMessage>(message)) {
    lock_.RestoreAll();
  } else if (const auto* m = std::get_if<MovePointerMessage>(&message)) {
    pointer_.ExecuteEx(m->target, m->steps, m->delayMs);
    reported_.reset();
  } else if (const auto* ping = std::get_if<Ping>(&message)) {
    link_.Send(EncodeFrame(ToGuard{Pong{ping->number}}));
  }
}

}  // namespace sentavo::pipe
