/*
 * Reads the stations' status files from the share into rows of the overview table, and writes
 * commands into a station's command file. ReadOverview lists the status folder and keeps the first
 * kMaxStations names in case-insensitive order. It reads each file with a size cap and makes it a
 * row, or an unavailable row when the file gives no matching status. KeepRecentlyRead then swaps
 * such rows for a reading made within kRowKeptMs. It also adds back stations of a complete listing
 * whose files have vanished. Station times are shown in the reader's zone, using the offsets both
 * sides record.
 */
#include "administration/overview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "administration/admin_texts.h"
#include "formats/station_settings.h"

namespace sentavo::admin {
namespace {

constexpr std::string_view kJson = ".json";

char Lower(char c) {
  // This folds ASCII only: UTF-8 bytes lie above 'Z' and pass unchanged, so accented letters are
  // compared exactly.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool LessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The bytes compare as unsigned, so UTF-8 bytes sort after ASCII rather than before it, as
    // signed char would put them.
    return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
  });
}

// A hostile text made fit to show in one cell: control characters (a line break, a bell) become
// "?", and it is cut after kMaxShownChars characters. The JSON reader has checked it is UTF-8.
std::string Shown(std::string_view utf8) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // A byte of the form 10xxxxxx continues a character, and any other byte starts one. Were the
    // limit 3, "abcd" would give "abc…", because the fourth start exceeds it. Continuation bytes
    // are at least 0x80 and are copied, so multibyte characters stay whole.
    const bool starts = (c & 0xC0) != 0x80;
    if (starts && ++chars > kMaxShownChars) {
      out += "…";
      break;
    }
    out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  return out;
}

DateTime Shifted(const DateTime& t, int minutes) {
  // An OLE date counts days, so minutes are divided by 1440: 90 minutes add 0.0625 day. A result
  // that does not convert back leaves the time unshifted.
  const auto shifted = FromOleDate(ToOleDate(t) + minutes / 1440.0);
  DateTime out = shifted.value_or(t);
  out.millisecond = 0;
  // An OLE date rounds to the millisecond; a second that came back as 59.999 is the next one.
  return out;
}

std::string CommandCaption(std::string_view name) {
  if (name == "lock") return std::string(text::kZamknout);
  if (name == "addTime") return std::string(text::kAddTimeCaption);
  if (name == "message") return std::string(text::kMessageCaption);
  if (name == "maintenance") return std::string(text::kUdrzba);
  if (name == "restart") return std::string(text::kRestartovat);
  if (name == "shutdown") return std::string(text::kVypnout);
  // A command with no caption here is shown as written, made fit by Shown.
  return Shown(name);
}

std::string OutcomeLine(const CommandOutcome& c, const LocalTime& now,
                        const DateTimeFormats& formats) {
  std::string line = "Poslední příkaz: " + CommandCaption(c.command) + " (" +
                     FormatMoment(c.at, now, formats) + ") – ";
  // Any result other than kResultOk is the station's refusal reason and is shown after the
  // caption.
  if (c.result == kResultOk) return line + std::string(text::kResultDone);
  return line + std::string(text::kResultRefused) + ": " + Shown(c.result);
}

OverviewRow RowOf(const StationStatus& s, std::string pc, const LocalTime& now,
                  const DateTimeFormats& formats) {
  OverviewRow row;
  row.pocitac = Shown(pc);
  row.station = std::move(pc);
  const bool stale = IsStale(s, now);
  switch (s.state) {
    case StationState::Locked: row.stav = text::kStateLocked; break;
    case StationState::Guest: row.stav = text::kStateGuest; break;
    case StationState::Admin: row.stav = text::kStateAdmin; break;
    case StationState::Break: row.stav = text::kStateBreak; break;
    case StationState::Maintenance: row.stav = text::kStateMaintenance; break;
  }
  // A stale report keeps its other fields and its maintenance flag, but its state reads
  // unavailable.
  row.maintenance = s.state == StationState::Maintenance;
  row.macs = s.macs;
  if (stale) row.stav = text::kStateUnavailable;
  row.kod = Shown(s.code);
  // The time left of a PC that stopped reporting is no longer known.
  if (s.secondsLeft && !stale) row.zbyva = FormatRemaining(*s.secondsLeft);
  row.od = FormatMoment(s.since, now, formats);
  row.posledniHlaseni = FormatMoment(s.updated, now, formats);
  row.ochrana = s.guarded ? text::kGuardedYes : text::kGuardedNo;
  if (s.lastCommand) row.lastCommand = OutcomeLine(*s.lastCommand, now, formats);
  return row;
}

// The one status file of a station, if `name` is one: "<PC>.json", any letter case.
std::optional<std::string> StationOfFile(const std::string& name) {
  // The name must be longer than ".json" itself, so a file named just ".json" is no station;
  // "PC01.JSON" gives "PC01".
  if (name.size() <= kJson.size() ||
      !EqualsIgnoringCase(std::string_view(name).substr(name.size() - kJson.size()), kJson))
    return std::nullopt;
  return name.substr(0, name.size() - kJson.size());
}

std::string CzechIoReason(int error) {
  switch (error) {
    case io::kFileNotFound:
    case io::kPathNotFound: return "sdílená složka nebyla nalezena";
    case io::kAccessDenied: return "přístup byl odepřen";
    case io::kDiskFull: return "disk je plný";
    case io::kTooManyOpenFiles: return "příliš mnoho otevřených souborů";
    case io::kShareNotAnswering: return "sdílená složka neodpovídá ani po 10 s";
    default: return "chyba " + std::to_string(error);
  }
}

}  // namespace

LocalTime LocalNowWithOffset(const Clock& clock) {
  LocalTime now;
  now.local = clock.LocalNow();
  // The local time of day in milliseconds is compared with the UTC one to find the zone offset;
  // the date plays no part.
  constexpr std::int64_t kDay = 86'400'000;
  const std::int64_t local =
      ((now.local.hour * 60 + now.local.minute) * 60 + now.local.second) * 1000LL +
      now.local.millisecond;
  // The remainder keeps its sign, so diff stays within a day either way. Local 01:00 against UTC
  // 23:00 gives -22 h, which the check below turns into +2 h.
  std::int64_t diff = (local - clock.UtcMillisecondsOfDay()) % kDay;
  // Zones run from 12 hours west to 14 east; a difference outside that crossed midnight.
  if (diff > 14 * 3'600'000LL) diff -= kDay;
  if (diff < -12 * 3'600'000LL) diff += kDay;
  constexpr double kQuarter = 15 * 60'000.0;
  // The offset is rounded to whole quarter hours, which absorbs the gap between the two clock
  // reads: 119 min 59 s becomes 120.
  now.offsetMinutes = static_cast<int>(std::lround(static_cast<double>(diff) / kQuarter) * 15);
  return now;
}

std::string FormatRemaining(std::int32_t seconds) {
  // A negative count shows as 0:00:00, and hours do not wrap at 24, so 90061 seconds gives
  // "25:01:01".
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

std::string FormatMoment(const LocalTime& t, const LocalTime& now, const DateTimeFormats& formats) {
  // The moment moves from the zone it was recorded in to the reader's: recorded at +60 and read at
  // +120, it shows 60 minutes later.
  const DateTime here = Shifted(t.local, now.offsetMinutes - t.offsetMinutes);
  const std::string time = formats.LongTime(here);
  // A moment of today shows only its time; any other day gets the short date too.
  if (DateKey(here) == DateKey(now.local)) return time;
  return formats.ShortDate(here) + " " + time;
}

StationRows ReadOverview(const FileAccess& files, const std::string& share, const LocalTime& now,
                         const DateTimeFormats& formats) {
  const std::string folder = share + std::string(kStatusFolder) + "\\";
  struct Found {
    std::string pc, file;
  };
  std::vector<Found> stations;
  for (FolderFile& f : files.ListFiles(folder)) {
    if (auto pc = StationOfFile(f.name)) stations.push_back({std::move(*pc), std::move(f.name)});
  }
  const auto byName = [](const Found& a, const Found& b) { return LessIgnoringCase(a.pc, b.pc); };
  StationRows out;
  // cut records that station files were left out, which KeepRecentlyRead needs to know.
  out.cut = stations.size() > kMaxStations;
  // A flood is only ever sorted as far as the rows shown.
  const auto shown =
      stations.begin() + static_cast<std::ptrdiff_t>(std::min(stations.size(), kMaxStations));
  // Only the first kMaxStations names in case-insensitive order are sorted and kept; the rest are
  // dropped before any file is read.
  std::partial_sort(stations.begin(), shown, stations.end(), byName);
  stations.erase(shown, stations.end());

  std::vector<OverviewRow>& rows = out.rows;
  rows.reserve(stations.size());
  for (auto& [pc, file] : stations) {
    // One byte over the limit tells an oversized file from one that just fits.
    const ReadResult read = files.Read(folder + file, kMaxStationFileBytes + 1);
    std::optional<StationStatus> status;
    if (read.error == io::kOk && read.bytes.size() <= kMaxStationFileBytes) {
      status = DecodeStatus(
          std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    }
    // A status under another PC's file name is no report of this PC: each file has one writer.
    if (status && !EqualsIgnoringCase(StationFile("", kStatusFolder, status->pc),
                                      StationFile("", kStatusFolder, pc)))
      status.reset();
    if (status) {
      rows.push_back(RowOf(*status, std::move(pc), now, formats));
    } else {
      // An unread file still gets a row, marked unread so that KeepRecentlyRead may put a recent
      // reading in its place.
      OverviewRow row;
      row.pocitac = Shown(pc);
      row.station = std::move(pc);
      row.stav = text::kStateUnavailable;
      row.unread = true;
      rows.push_back(std::move(row));
    }
  }
  return out;
}

void KeepRecentlyRead(StationRows& read, std::map<std::string, RecentRow>& recent,
                      std::uint64_t nowMs) {
  std::vector<OverviewRow>& rows = read.rows;
  std::set<std::string> listed;
  for (OverviewRow& row : rows) {
    listed.insert(row.station);
    if (!row.unread) {
      recent[row.station] = {row, nowMs};
    } else if (const auto it = recent.find(row.station);
               it != recent.end() && nowMs - it->second.readMs < kRowKeptMs) {
      // An unreadable file within kRowKeptMs of the last good reading shows that reading instead;
      // after that it stays unavailable.
      row = it->second.row;
    }
  }
  for (auto it = recent.begin(); it != recent.end();) {
    if (nowMs - it->second.readMs >= kRowKeptMs) {
      it = recent.erase(it);
      continue;
    }
    // A folder cut at kMaxStations lists only some of its files: one not listed is not missing.
    if (!read.cut && !listed.contains(it->first)) {
      // The rows are in case-insensitive station order, so the kept row goes in where it sorts and
      // the order holds.
      const auto at = std::lower_bound(rows.begin(), rows.end(), it->second.row,
                                       [](const OverviewRow& a, const OverviewRow& b) {
                                         return LessIgnoringCase(a.station, b.station);
                                       });
      rows.insert(at, it->second.row);
    }
    ++it;
  }
}

std::optional<int> ParseMinutes(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Blanks and tabs around the number are ignored. A value outside kMinAddMinutes to
  // kMaxAddMinutes counts as no value.
  const std::optional<int> value = sentavo::ParseMinutes(text);
  if (!value || *value < kMinAddMinutes || *value > kMaxAddMinutes) return std::nullopt;
  return value;
}

std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // This counts the bytes that start a character, by the same rule Shown uses.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

int SendStationCommand(FileAccess& files, const std::string& share, const std::string& pc,
                       const StationCommand& command) {
  const std::string folder = share + std::string(kCommandFolder);
  // The command folder is made on first use.
  if (!files.IsFolder(folder)) {
    const int error = files.CreateFolder(folder);
    // Another operator's program may have made it meanwhile.
    if (error != io::kOk && !files.IsFolder(folder)) return error;
  }
  const std::string json = EncodeCommand(command);
  // There is one command file per station, so a command the station has not yet taken gives way to
  // the newer one.
  return files.Replace(StationFile(share, kCommandFolder, pc),
                       {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
}

std::string CommandErrorText(const std::string& pc, int error) {
  // The error code becomes a Czech reason in the message text, and a code not listed there appears
  // as its number.
  return text::CommandNotWritten(pc, CzechIoReason(error));
}

}  // namespace sentavo::admin
