// A guest can make the guard refuse something many times a second (open its pipe, send it
// garbage): each cause is recorded at most once a minute, with the count of what was left out, so
// that the event log stays readable and cannot be flooded.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sentavo::guard {

inline constexpr std::uint64_t kLogEveryMs = 60'000;

class LogLimiter {
 public:
  // The line to record for `cause` at `nowMs`, or none within a minute of the cause's last one.
  std::optional<std::string> Line(std::string_view cause, std::string_view text,
                                  std::uint64_t nowMs) {
    Cause& c = causes_[std::string(cause)];
    if (c.logged && nowMs - c.lastMs < kLogEveryMs) {
      ++c.leftOut;
      return std::nullopt;
    }
    std::string line(text);
    if (c.leftOut > 0) line += " (" + std::to_string(c.leftOut) + " more since the last record)";
    c = Cause{true, nowMs, 0};
    return line;
  }

 private:
  struct Cause {
    bool logged = false;
    std::uint64_t lastMs = 0;
    std::uint64_t leftOut = 0;
  };
  std::map<std::string, Cause> causes_;
};

}  // namespace sentavo::guard
