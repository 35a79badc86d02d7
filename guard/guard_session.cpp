/*
 * Hosts the lock-screen model for the whole logon and relays it to whichever lock window is
 * connected over the pipe. The model reaches the machine through Switches and Pointer, which
 * record state locally and forward it with Send. Send delivers only once a transport exists and
 * the window has said Hello. Flush runs after every model step: it sends the view when it changed
 * and sends the model's requests in chunks, keeping the non-window-action ones in `kept_` while no
 * window listens. A Hello triggers SendAll, which replays the switches and forces a full view. The
 * Ping/Pong heartbeat and LogOffDue then judge whether the window is alive and whether the session
 * must be logged off.
 */
#include "guard/guard_session.h"

#include <type_traits>
#include <utility>

namespace sentavo::guard {

using namespace sentavo::pipe;

// The sixteen switches as the model last set them: sent as they are set, and all of them again to
// every window that connects, so that a window started after a kill locks what the model locked.
class GuardSession::Switches final : public client::SystemLockPort {
 public:
  Switches(GuardSession& session, MachineLibrary& library) : session_(session), library_(library) {}
  void SetSwitch(std::size_t index, bool value) override {
    if (index >= kSwitchCount) return;
    // The value is recorded even when Send drops the message, so SendAll can replay it to the next
    // window.
    state_[index] = value;
    session_.Send(SwitchMessage{static_cast<std::uint8_t>(index), value});
  }
  void RestoreAll() override {
    // Clearing to nullopt means a later window is sent none of the old switches.
    state_.fill(std::nullopt);
    session_.Send(RestoreAllMessage{});
  }
  bool IsGinaInstalled() override { return library_.IsGinaInstalled(); }
  bool InstallGina() override { return library_.InstallGina(); }
  bool TrialMode() override { return library_.TrialMode(); }
  void SendAll() {
    for (std::size_t i = 0; i < kSwitchCount; ++i) {
      // Switches never set since the last restore are skipped, not sent as false.
      if (state_[i]) session_.Send(SwitchMessage{static_cast<std::uint8_t>(i), *state_[i]});
    }
  }

 private:
  GuardSession& session_;
  MachineLibrary& library_;
  std::array<std::optional<bool>, kSwitchCount> state_{};
};

// The pointer as the window last reported it; a move goes back to the window.
class GuardSession::Pointer final : public client::PointerPort {
 public:
  explicit Pointer(GuardSession& session) : session_(session) {}
  client::ScreenPoint CursorPos() override { return at_; }
  void ExecuteEx(client::ScreenPoint target, int steps, int delayMs) override {
    session_.Send(MovePointerMessage{target, steps, delayMs});
    // The new position counts at once, without waiting for the window's report.
    at_ = target;
  }
  void Report(client::ScreenPoint at) { at_ = at; }

 private:
  GuardSession& session_;
  // Until a window reports, the pointer counts as where the model puts it.
  client::ScreenPoint at_ = client::kPointerHome;
};

// `switches_` and `pointer_` are declared before `model_`, so they already exist when
// LockScreenServices takes references to them.
GuardSession::GuardSession(const GuardServices& services)
    : s_(services),
      switches_(std::make_unique<Switches>(*this, services.library)),
      pointer_(std::make_unique<Pointer>(*this)),
      model_(std::make_unique<client::LockScreen>(client::LockScreenServices{
          s_.clock, s_.formats, s_.files, s_.policies, *switches_, *pointer_, s_.environment,
          s_.identity, s_.station, s_.masterKey, s_.throttle, s_.log, s_.share})) {}

GuardSession::~GuardSession() = default;

void GuardSession::Start() {
  // The no-window time starts at logon, so a window that never connects still leads to a log-off.
  windowGoneMs_ = s_.clock.MonotonicMilliseconds();
  model_->Start();
  Flush();
}

void GuardSession::OnTimer1() {
  model_->OnTimer1();
  Flush();
  // Pings start only after Hello. Each carries a new number, so only the matching Pong refreshes
  // `answeredMs_`.
  if (hello_) Send(Ping{++ping_});
}

client::GuardDuties GuardSession::TakeGuardDuties() {
  client::GuardDuties duties = model_->TakeGuardDuties();
  // std::exchange returns the old flag, so the clean-up is added at most once per session, and
  // only when the view's uklidPoHostovi is set.
  if (!std::exchange(cleanedSinceLogon_, true) && model_->view().uklidPoHostovi) {
    duties.cleanUpFiles = true;
  }
  return duties;
}

void GuardSession::SetCleaning(bool cleaning) {
  model_->SetCleaning(cleaning);
  Flush();
}

void GuardSession::OnConnected(Transport& transport) {
  transport_ = &transport;
  hello_ = false;
  // Forgetting the sent view makes the next Flush after Hello send it whole.
  sent_.reset();
  answeredMs_ = s_.clock.MonotonicMilliseconds();
}

std::uint64_t GuardSession::WindowSilentForMs() const {
  if (!transport_) return 0;
  const std::uint64_t now = s_.clock.MonotonicMilliseconds();
  // A clock reading not past `answeredMs_` counts as 0 rather than wrapping around.
  return now > answeredMs_ ? now - answeredMs_ : 0;
}

void GuardSession::Log(std::string_view cause) {
  if (!s_.log) return;
  if (const auto line = limiter_.Line(cause, cause, s_.clock.MonotonicMilliseconds())) {
    s_.log(*line);
  }
}

void GuardSession::OnDisconnected() {
  transport_ = nullptr;
  hello_ = false;
  sent_.reset();
  windowGoneMs_ = s_.clock.MonotonicMilliseconds();
}

std::optional<std::string_view> GuardSession::LogOffDue() {
  // A connected window or an ended model clears any pending log-off caused by a period that ran
  // without a window.
  if (transport_ || model_->ended()) {
    periodWithoutWindow_ = false;
    return std::nullopt;
  }
  if (periodRunning()) {
    periodWithoutWindow_ = true;
    return std::nullopt;
  }
  const std::uint64_t now = s_.clock.MonotonicMilliseconds();
  std::string_view why;
  if (periodWithoutWindow_) {
    why = "a period ended while no lock window answered";
  } else if (now - windowGoneMs_ >= kNoWindowLogOffMs) {
    why = "no lock window for 10 seconds while locked";
  } else {
    return std::nullopt;
  }
  if (lastLogOffMs_ && now - *lastLogOffMs_ < kLogOffEveryMs) return std::nullopt;
  lastLogOffMs_ = now;
  return why;
}

bool GuardSession::OnFrame(std::span<const std::uint8_t> body) {
  const std::optional<ToGuard> message = DecodeToGuard(body);
  if (!message) {
    Log("a malformed message from the lock window");
    return false;
  }
  if (std::holds_alternative<Hello>(*message)) {
    if (hello_) {
      Log("a second Hello from the lock window");
      return false;
    }
    hello_ = true;
    SendAll();
    return true;
  }
  if (!hello_) {
    Log("a message from the lock window before its Hello");
    return false;
  }
  if (const auto* pong = std::get_if<Pong>(&*message)) {
    // Only the answer to the latest Ping counts: an old one proves nothing about now.
    if (pong->number == ping_) answeredMs_ = s_.clock.MonotonicMilliseconds();
    return true;
  }
  const auto& event = std::get<client::LockEvent>(*message);
  // A window's edit may still report a change just as its control goes: ignored, not dropped.
  if (!client::WindowCouldRaise(model_->view(), event)) {
    Log("an event the lock window could not have raised, ignored");
    return true;
  }
  if (event.kind == client::LockEventKind::Pointer) {
    pointer_->Report(event.point);
    // Pointer events update the reported position and run the model's second timer instead of
    // Handle.
    model_->OnTimer2();
  } else {
    model_->Handle(event);
  }
  Flush();
  return true;
}

void GuardSession::Send(const ToClient& message) {
  if (transport_ && hello_) transport_->Send(EncodeFrame(message));
}

void GuardSession::SendAll() {
  switches_->SendAll();
  sent_.reset();
  Flush();
}

void GuardSession::Flush() {
  ui::Requests requests = model_->TakeRequests();
  if (!transport_ || !hello_) {
    for (ui::Request& r : requests) {
      // While no window listens, window actions are dropped. Other requests are kept only up to
      // kMaxRequests, and the rest are lost.
      if (!std::holds_alternative<ui::WindowAction>(r) && kept_.size() < kMaxRequests) {
        kept_.push_back(std::move(r));
      }
    }
    return;
  }
  client::LockScreenView view = ViewForWindow(model_->view());
  // The view goes out only when it differs from the last one sent, or when `sent_` was reset.
  if (!sent_ || *sent_ != view) {
    Send(ViewMessage{view});
    sent_ = std::move(view);
  }
  if (!kept_.empty()) {
    // Kept requests go before the new ones, so the window sees them in the order they were made.
    requests.insert(requests.begin(), std::make_move_iterator(kept_.begin()),
                    std::make_move_iterator(kept_.end()));
    kept_.clear();
  }
  // n requests go out in ceil(n / kMaxRequests) messages, all full except possibly the last.
  for (std::size_t first = 0; first < requests.size(); first += kMaxRequests) {
    const std::size_t last = std::min(requests.size(), first + kMaxRequests);
    Send(RequestsMessage{ui::Requests(requests.begin() + static_cast<std::ptrdiff_t>(first),
                                      requests.begin() + static_cast<std::ptrdiff_t>(last))});
  }
}

client::LockScreenView ViewForWindow(const client::LockScreenView& view) {
  // The fields are cleared on a copy; the model's own view keeps them.
  client::LockScreenView shown = view;
  if (!shown.tabSheet2Visible) {
    shown.adminheslo.clear();
    shown.servercesta.clear();
    shown.provoz.clear();
  }
  return shown;
}

}  // namespace sentavo::guard
