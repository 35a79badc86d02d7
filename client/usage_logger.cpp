#include "client/usage_logger.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "formats/config_record.h"

namespace sentavo::client {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// The second line of Sentavo.run: "YYYY-MM-DDTHH:MM:SS N", the start and the seconds it began
// with. The guest may have written it: it is taken only as far as it makes sense for one line.
struct RunStart {
  DateTime start;
  std::int64_t seconds = 0;
};
std::optional<RunStart> ParseRunStart(const std::string& runFile) {
  const std::size_t newline = runFile.find('\n');
  if (newline == std::string::npos) return std::nullopt;
  const std::string line = runFile.substr(newline + 1);
  const std::size_t space = line.find(' ');
  if (space == std::string::npos) return std::nullopt;
  const auto start = ParseIso(line.substr(0, space));
  const std::string seconds = line.substr(space + 1);
  if (!start || !start->hasTime || seconds.empty() || seconds.size() > 10 ||
      seconds.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return RunStart{start->value, std::stoll(seconds)};
}

}  // namespace

std::string CodeNameOfFile(const std::string& path) {
  std::string name = path.substr(path.find_last_of('\\') + 1);
  if (name.size() > 4) {
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (tail == ".dat") name.resize(name.size() - 4);
  }
  return name;
}

void UsageLogger::Began(const std::string& codePath, std::int32_t seconds) {
  start_ = clock_.LocalNow();
  start_.millisecond = 0;
  usedSeconds_ = 0;
  ending_ = PeriodEnding::LogOff;
  const std::string run =
      codePath + "\n" + FormatIso(start_) + " " + std::to_string(std::max(seconds, 0));
  files_.Replace(RunFile(), Bytes(run));
  running_ = true;
}

void UsageLogger::Ended(const std::string& pc, const std::string& codePath) {
  if (!running_) return;
  if (!pc.empty()) {
    DateTime end = clock_.LocalNow();
    end.millisecond = 0;
    ended_ = UsageLine{pc, CodeNameOfFile(codePath), start_, end, usedSeconds_, ending_};
  }
  ending_ = PeriodEnding::LogOff;
  files_.Remove(RunFile());
  running_ = false;
}

void UsageLogger::WriteEnded(const std::string& share) {
  if (const std::optional<UsageLine> line = std::exchange(ended_, std::nullopt)) {
    Write(share, *line);
  }
}

void UsageLogger::LogStranded(const std::string& share, const std::string& pc,
                              const std::string& runFile, const std::string& codePath,
                              const TCodeRecord& record) {
  // The period ended with its last write-back: the code file's lastUse, to the second.
  DateTime end = clock_.LocalNow();
  if (const auto lastUse = FromOleDate(record.lastUse)) end = *lastUse;
  end.millisecond = 0;
  UsageLine line{pc, CodeNameOfFile(codePath), end, end, 0, PeriodEnding::Recovery};
  if (const auto begun = ParseRunStart(runFile); begun && begun->start <= end) {
    line.start = begun->start;
    line.seconds = std::clamp<std::int64_t>(begun->seconds - record.secondsLeft, 0, begun->seconds);
  }
  Write(share, line);
}

void UsageLogger::RetryQueued(const std::string& share) {
  const std::uint64_t now = clock_.MonotonicMilliseconds();
  if (!queued_ || share.empty() || (lastRetryMs_ && now - *lastRetryMs_ < kLogRetrySeconds * 1000))
    return;
  lastRetryMs_ = now;
  Write(share, std::nullopt);
}

void UsageLogger::Write(const std::string& shareText, const std::optional<UsageLine>& line) {
  const std::string share = WithTrailingBackslash(shareText);
  const std::string queuePath = folder_ + std::string(kLogQueueFileName);
  std::vector<UsageLine> lines;
  const bool queued = files_.IsFile(queuePath);
  if (queued) {
    const ReadResult q = files_.Read(queuePath, kMaxLogQueueSize);
    if (q.error == io::kOk) {
      lines = DecodeUsageLines(
          std::string_view(reinterpret_cast<const char*>(q.bytes.data()), q.bytes.size()));
    }
  }
  if (line) lines.push_back(*line);

  if (const std::string folder = share + std::string(kUsageLogFolder); !files_.IsFolder(folder)) {
    environment_.CreateFolder(folder);
  }
  // One append per file: a line that ended in another month goes to that month's file.
  std::map<std::string, std::vector<UsageLine>> byFile;
  for (const UsageLine& l : lines) byFile[UsageLogFile(share, l.pc, l.end)].push_back(l);
  std::vector<UsageLine> left;
  for (const auto& [path, group] : byFile) {
    const bool exists = files_.IsFile(path);
    // A queued line may be there already: an append that the share did not answer in time can
    // still have landed. Such a line is not written twice.
    std::string there;
    if (queued && exists) {
      const ReadResult r = files_.Read(path, kMaxStationLogBytes);
      if (r.error == io::kOk) there.assign(r.bytes.begin(), r.bytes.end());
    }
    std::string data = exists ? std::string() : std::string(UsageLogHeader());
    for (const UsageLine& l : group) {
      const std::string encoded = EncodeUsageLine(l);
      if (there.find("\n" + encoded) == std::string::npos) data += encoded;
    }
    if (data.empty()) continue;
    if (files_.Append(path, Bytes(data)) != io::kOk)
      left.insert(left.end(), group.begin(), group.end());
  }
  queued_ = !left.empty();
  if (left.empty()) {
    if (queued) files_.Remove(queuePath);
    return;
  }
  std::string text;
  for (const UsageLine& l : left) text += EncodeUsageLine(l);
  files_.Replace(queuePath, Bytes(text));
}

}  // namespace sentavo::client
