// The guard's side of the lock screen: the model runs here for the whole logon, whatever becomes of
// the window that shows it. A window connects, says Hello, and gets the whole state (the switches,
// the view, the requests kept for it); after that it sends the guest's events and gets what
// changed. A window that goes away takes nothing with it: the countdown and the lock go on, and
// the next window is shown the same state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/lock_screen.h"
#include "guard/log_limiter.h"
#include "pipe/protocol.h"

namespace sentavo::guard {

// Where the guard's frames go: the connected window's end of the pipe.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual void Send(std::vector<std::uint8_t> frame) = 0;
};

// The parts of the key-blocking library that act on the whole machine, answered by the guard's
// own copy of it: the window in the session applies only the switches.
class MachineLibrary {
 public:
  virtual ~MachineLibrary() = default;
  virtual bool IsGinaInstalled() = 0;
  virtual bool InstallGina() = 0;
  virtual bool TrialMode() = 0;
};

// The model's outside world in the guard; each must outlive the session.
struct GuardServices {
  const Clock& clock;
  const DateTimeFormats& formats;
  FileAccess& files;
  Registry& policies;  // the logged-on user's policy values
  client::ClientEnvironment& environment;
  client::MachineIdentity& identity;
  MachineLibrary& library;
  std::function<void(std::string_view)> log;
  const client::StationInfo* station = nullptr;  // reports and commands; none without
  // The master password's drawn part, readable by SYSTEM and the administrators only.
  client::MasterKeyStore* masterKey = nullptr;
  // The machine's refusals, kept by the guard across windows and logons.
  client::GuessThrottle* throttle = nullptr;
  ShareGate* share = nullptr;  // the gate `files` sends the shared folder's calls through
};

// A window that has not answered the guard's heartbeat for this long is hung or suspended: it is
// ended and another started.
inline constexpr std::uint64_t kWindowSilentMs = 3000;
// Locked with no window for this long, the session is logged off (a window just started again after
// a kill comes back well within it).
inline constexpr std::uint64_t kNoWindowLogOffMs = 10'000;
inline constexpr std::uint64_t kLogOffEveryMs = 1000;

class GuardSession {
 public:
  explicit GuardSession(const GuardServices& services);
  GuardSession(const GuardSession&) = delete;
  GuardSession& operator=(const GuardSession&) = delete;
  ~GuardSession();

  // The logon: the model starts, locked.
  void Start();
  void OnTimer1();

  // A window connected; `transport` stays valid until OnDisconnected.
  void OnConnected(Transport& transport);
  // How long the connected window has not answered a heartbeat (counted from its connection
  // before its first answer); 0 when none is connected.
  std::uint64_t WindowSilentForMs() const;
  // Asked every round of the guard: why the session must be logged off now, if it must. A period
  // that ended while no window was connected is due at once, a locked PC without a window after
  // kNoWindowLogOffMs; either again every second while it stays so. A PC must never stay open
  // without its lock, and a session only disconnected would come back open.
  std::optional<std::string_view> LogOffDue();
  // One frame body from the window. False: the frame was malformed, out of order or not for this
  // end; the model was not touched and the connection must be dropped.
  bool OnFrame(std::span<const std::uint8_t> body);
  void OnDisconnected();
  bool connected() const { return transport_ != nullptr; }

  // The model ended the program (the master password, "Zrušit ochranu", "Konec"): the guard stays
  // idle until the next logon.
  bool ended() const { return model_->ended(); }
  // A guest's or the administrator's period runs: the PC is open.
  bool periodRunning() const { return model_->countdown() > 0; }
  // What the guard is to do for the model now, each once. A logon starts with a clean-up of the
  // files (when it is on): the last guest may have left by logging off, their files still there.
  client::GuardDuties TakeGuardDuties();
  // The clean-up runs: the window says so and takes no code until it is done.
  void SetCleaning(bool cleaning);
  const client::LockScreen& model() const { return *model_; }

 private:
  class Switches;
  class Pointer;

  void Flush();
  void SendAll();
  void Send(const pipe::ToClient& message);
  void Log(std::string_view cause);

  GuardServices s_;
  std::unique_ptr<Switches> switches_;
  std::unique_ptr<Pointer> pointer_;
  std::unique_ptr<client::LockScreen> model_;
  Transport* transport_ = nullptr;
  bool hello_ = false;
  std::uint32_t ping_ = 0;
  std::uint64_t answeredMs_ = 0;    // the window's last sign of life: its connection or a Pong
  std::uint64_t windowGoneMs_ = 0;  // since when no window is connected
  bool periodWithoutWindow_ = false;
  bool cleanedSinceLogon_ = false;
  std::optional<std::uint64_t> lastLogOffMs_;
  LogLimiter limiter_;
  std::optional<client::LockScreenView> sent_;
  // Requests made while no window listens, for the next one: messages and the end of the program,
  // not the window actions of every second.
  ui::Requests kept_;
};

// The view as the window, which runs as the guest, may see it: the administrator's password, the
// shared folder and the establishment only while the settings page, where the administrator edits
// them, is shown.
client::LockScreenView ViewForWindow(const client::LockScreenView& view);

}  // namespace sentavo::guard
