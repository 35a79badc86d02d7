// The station's side of the shared folder beside the code files: its state in stav\<PC>.json,
// written whole at every change and every few seconds, and the operator's command taken from
// prikazy\<PC>.json once a second, at most once each. Neither may disturb the lock: a share that
// cannot be written skips the report, and the next round writes it again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/ports.h"
#include "formats/station.h"
#include "platform/clock.h"
#include "platform/file_access.h"

namespace sentavo::client {

class StationReporter {
 public:
  // With no station (or no computer name) nothing is reported and no command taken.
  StationReporter(const Clock& clock, FileAccess& files, ClientEnvironment& environment,
                  const StationInfo* station)
      : clock_(clock), files_(files), environment_(environment), station_(station) {}

  // Whether the station reports into `share` (with its final backslash, or empty: none).
  bool Reporting(const std::string& share) const;
  // Whether the guard runs the lock screen: only then may a command give time.
  bool Guarded() const { return station_ && station_->guarded; }
  const std::string& ComputerName() const;

  // The operator's command waiting for this PC, taken away so that it is carried out once. A file
  // that cannot be deleted is never carried out (it would be every second); one that is no command
  // is refused. Either is answered in this second's report.
  std::optional<StationCommand> TakeCommand(const std::string& share);
  // What became of the command taken last, reported in this same second.
  void Answer(std::string result);

  struct State {
    StationState state = StationState::Locked;
    std::string code;                         // the code of a guest's period
    std::optional<std::int32_t> secondsLeft;  // while a period runs
    std::string uid;
  };
  // Written at every change of state and otherwise every kStatusEverySeconds.
  void Report(const std::string& share, const State& now);

 private:
  LocalTime Now() const;

  const Clock& clock_;
  FileAccess& files_;
  ClientEnvironment& environment_;
  const StationInfo* station_;
  std::optional<StationState> reportedState_;
  LocalTime stateSince_;
  std::optional<std::uint64_t> lastReportMs_;  // none: the next round reports
  std::string takenName_;                      // the name the last command gave itself
  // The command carried out last when the share did not answer its removal.
  std::optional<std::vector<std::uint8_t>> unconfirmed_;
  std::optional<CommandOutcome> lastCommand_;
};

}  // namespace sentavo::client
