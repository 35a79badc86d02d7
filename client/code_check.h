// What is typed on the lock screen and whether a guest's code may open the PC now: the master
// administrator's password (drawn for this installation), or a code whose file exists under
// exactly its name and passes the tests in their order. Refusals are counted: too many close the
// entry for a while (client/guess_throttle.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/guess_throttle.h"
#include "client/guest_texts.h"
#include "formats/code_record.h"
#include "platform/clock.h"
#include "platform/file_access.h"

namespace sentavo::client {

// A live client rewrites a claimed code's lastUse every second; a claim left untouched longer than
// this was left by a client that is gone.
inline constexpr int kStaleClaimSeconds = 5 * 60;

class CodeCheck {
 public:
  // `machine`: the refusals as something longer-lived than the lock screen counts them (the
  // guard); with none this check counts its own.
  CodeCheck(const Clock& clock, FileAccess& files, GuessThrottle* machine)
      : clock_(clock), files_(files), throttle_(machine ? *machine : own_) {}
  CodeCheck(const CodeCheck&) = delete;
  CodeCheck& operator=(const CodeCheck&) = delete;

  // The master password's drawn part; none: no master password works.
  void SetMasterKey(std::optional<std::string> key) { masterKey_ = std::move(key); }
  bool IsMasterPassword(std::string_view entered, std::string_view uid) const;

  // The code file of a typed name in the shared folder `server`, when one exists under exactly
  // that name (in any letter case) and the name can be a code's at all.
  std::optional<std::string> Find(const std::string& server, const std::string& code) const;
  // The record of `path` read whole, or none: a record not read whole is never used.
  std::optional<TCodeRecord> Read(const std::string& path) const;
  // The tests in their order on `record`, read at `now` on a PC of establishment `provoz`: the
  // message of the first that fails, or none. A daily code used first on a later day is renewed
  // (its time, its activity, its last use) and `renewed` is told at once, before the last test.
  std::optional<GuestText> Refusal(TCodeRecord& record, const DateTime& now,
                                   std::string_view provoz,
                                   const std::function<void()>& renewed) const;

  // A refusal: the length of the pause it begins, if it begins one.
  std::optional<std::uint64_t> CountRefusal() {
    return throttle_.Refuse(clock_.MonotonicMilliseconds());
  }
  bool Paused() const { return throttle_.Paused(clock_.MonotonicMilliseconds()); }
  std::uint64_t PauseLeftMs() const {
    const std::uint64_t now = clock_.MonotonicMilliseconds();
    return throttle_.PauseEndMs() > now ? throttle_.PauseEndMs() - now : 0;
  }

 private:
  bool ClaimedElsewhere(const TCodeRecord& record, const DateTime& now) const;

  const Clock& clock_;
  FileAccess& files_;
  GuessThrottle own_;
  GuessThrottle& throttle_;
  std::optional<std::string> masterKey_;
};

}  // namespace sentavo::client
