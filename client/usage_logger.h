// The usage log's station side: a line at the end of every guest's period, appended to the
// station's file of the month in the shared folder with one write. A share that cannot take it
// keeps the line in a queue beside Sentavo.cfg (Sentavo.logq), written with the next period's
// line, so that no line is lost. While a period runs, Sentavo.run beside Sentavo.cfg names its code
// file, its start and the seconds it began with, so that a start after a crash, a kill or a power
// cut can hand the code back and log the period.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/ports.h"
#include "formats/code_record.h"
#include "formats/usage_log.h"
#include "platform/clock.h"
#include "platform/file_access.h"

namespace sentavo::client {

inline constexpr std::string_view kRunFileName = "Sentavo.run";
inline constexpr std::string_view kLogQueueFileName = "Sentavo.logq";
inline constexpr std::size_t kMaxLogQueueSize = 1 << 20;
inline constexpr std::size_t kMaxRunFileSize = 4096;
// A station's log of a month is read, to leave out lines it holds already, up to this size.
inline constexpr std::size_t kMaxStationLogBytes = 4u << 20;
inline constexpr std::uint64_t kLogRetrySeconds = 10;

// The code as its file is named in the shared folder: "4712" for "...\kody\4712.dat".
std::string CodeNameOfFile(const std::string& path);

class UsageLogger {
 public:
  UsageLogger(const Clock& clock, FileAccess& files, ClientEnvironment& environment)
      : clock_(clock), files_(files), environment_(environment) {}

  // The program's folder, with its final backslash: where Sentavo.run and Sentavo.logq lie.
  void SetFolder(std::string folder) {
    folder_ = std::move(folder);
    queued_ = files_.IsFile(folder_ + std::string(kLogQueueFileName));
  }
  std::string RunFile() const { return folder_ + std::string(kRunFileName); }

  // A guest's period begins with `seconds` left, on the code of `codePath`.
  void Began(const std::string& codePath, std::int32_t seconds);
  void Used(std::int64_t seconds) { usedSeconds_ += seconds; }
  // How the period that ends next ends (a log-off unless said otherwise).
  void EndsAs(PeriodEnding ending) { ending_ = ending; }
  // The period ends: its line is kept for WriteEnded (none when `pc` is empty: no station to
  // log for), and Sentavo.run goes.
  void Ended(const std::string& pc, const std::string& codePath);
  // Once the lock is in force: the ended period's line goes to `share`'s log.
  void WriteEnded(const std::string& share);
  // Lines the share could not take are tried again every kLogRetrySeconds, not only with the
  // next period's line: a share that answered slowly for a moment has them within seconds.
  void RetryQueued(const std::string& share);
  // A period that a crash ended, from its Sentavo.run and its code file as last written.
  void LogStranded(const std::string& share, const std::string& pc, const std::string& runFile,
                   const std::string& codePath, const TCodeRecord& record);

 private:
  // The queued lines and `line`, if any.
  void Write(const std::string& share, const std::optional<UsageLine>& line);

  const Clock& clock_;
  FileAccess& files_;
  ClientEnvironment& environment_;
  std::string folder_;
  bool running_ = false;
  DateTime start_;
  std::int64_t usedSeconds_ = 0;
  PeriodEnding ending_ = PeriodEnding::LogOff;
  std::optional<UsageLine> ended_;  // the line of the period that just ended
  bool queued_ = false;             // whether Sentavo.logq holds lines
  std::optional<std::uint64_t> lastRetryMs_;
};

}  // namespace sentavo::client
