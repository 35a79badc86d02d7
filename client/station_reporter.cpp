#include "client/station_reporter.h"

#include "client/lock_screen_texts.h"
#include "formats/config_record.h"

namespace sentavo::client {
namespace {

constexpr std::string_view kNotDeleted = "refused: the command file cannot be deleted";
// What a command file may name about itself in the report: a hostile file gets no further room.
constexpr std::size_t kMaxReportedName = 32;

std::string CutName(std::string name) {
  if (name.size() <= kMaxReportedName) return name;
  std::size_t end = kMaxReportedName;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  name.resize(end);
  return name;
}

}  // namespace

bool StationReporter::Reporting(const std::string& share) const {
  return station_ && !station_->computerName.empty() && !share.empty();
}

const std::string& StationReporter::ComputerName() const {
  static const std::string kNone;
  return station_ ? station_->computerName : kNone;
}

LocalTime StationReporter::Now() const {
  return LocalTime{clock_.LocalNow(), clock_.UtcOffsetMinutes()};
}

std::optional<StationCommand> StationReporter::TakeCommand(const std::string& share) {
  if (!Reporting(share)) return std::nullopt;
  const std::string path =
      StationFile(WithTrailingBackslash(share), kCommandFolder, ComputerName());
  if (!files_.IsFile(path)) return std::nullopt;
  const ReadResult read = files_.Read(path, kMaxStationFileBytes + 1);
  if (read.error == io::kShareNotAnswering) return std::nullopt;  // the next round reads it
  // A command carried out whose removal the share did not confirm: it is not carried out again.
  const bool doneAlready = unconfirmed_ && *unconfirmed_ == read.bytes;
  const int removed = files_.Remove(path);
  if (doneAlready) {
    if (removed == io::kOk) unconfirmed_.reset();
    return std::nullopt;
  }
  if (removed == io::kShareNotAnswering) {
    unconfirmed_ = read.bytes;
  } else if (removed != io::kOk) {
    if (!lastCommand_ || lastCommand_->result != kNotDeleted) {
      lastCommand_ = CommandOutcome{"", Now(), std::string(kNotDeleted)};
      lastReportMs_.reset();
    }
    return std::nullopt;
  }
  const DecodedCommand decoded =
      read.error == io::kOk
          ? DecodeCommand(std::string_view(reinterpret_cast<const char*>(read.bytes.data()),
                                           read.bytes.size()))
          : DecodedCommand{std::nullopt, "", "unreadable"};
  takenName_ = CutName(decoded.name);
  if (!decoded.command) Answer("refused: " + decoded.error);
  return decoded.command;
}

void StationReporter::Answer(std::string result) {
  lastCommand_ = CommandOutcome{takenName_, Now(), std::move(result)};
  lastReportMs_.reset();  // the outcome is reported in this same second
}

void StationReporter::Report(const std::string& share, const State& now) {
  if (!Reporting(share)) return;
  const LocalTime at = Now();
  const std::uint64_t ms = clock_.MonotonicMilliseconds();
  if (reportedState_ != now.state) {
    stateSince_ = at;
    reportedState_ = now.state;
  } else if (lastReportMs_ && ms - *lastReportMs_ < kStatusEverySeconds * 1000u) {
    return;
  }
  lastReportMs_ = ms;

  StationStatus status;
  status.pc = ComputerName();
  status.uid = now.uid;
  status.state = now.state;
  status.code = now.code;
  status.secondsLeft = now.secondsLeft;
  status.since = stateSince_;
  status.updated = at;
  status.guarded = Guarded();
  status.version = std::string(texts::kVersion);
  status.macs = station_->macs;
  status.lastCommand = lastCommand_;

  const std::string folderPath = WithTrailingBackslash(share);
  if (const std::string folder = folderPath + std::string(kStatusFolder);
      !files_.IsFolder(folder)) {
    environment_.CreateFolder(folder);
  }
  const std::string json = EncodeStatus(status);
  files_.Replace(StationFile(folderPath, kStatusFolder, status.pc),
                 std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
}

}  // namespace sentavo::client
