#include "administration/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sentavo::admin {

namespace {

constexpr ui::TColor kBar = ui::MakeColor(0, 100, 0);  // the program's dark green
constexpr ui::TColor kAxis = ui::clWhite;

// The names come from the guests' PCs: one that opens like a formula ("=HYPERLINK(…)", "@SUM(…)")
// would be run by the spreadsheet, so it is kept as text by an apostrophe before it.
std::string CsvField(const std::string& name) {
  const bool formula =
      !name.empty() && std::string_view("=+-@\t\r").find(name[0]) != std::string_view::npos;
  const std::string s = formula ? "'" + name : name;
  if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (const char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// A station counts the seconds used while its period runs: never more than the period lasted.
bool Believable(const UsageLine& line) {
  const std::int64_t lasted =
      std::llround((ToOleDate(line.end) - ToOleDate(line.start)) * 86'400.0);
  return line.seconds <= kMaxPeriodSeconds && line.seconds <= lasted + kPeriodSlackSeconds;
}

// The chart's minutes' axis is cut into at most this many steps.
constexpr std::int64_t kAxisSteps = 4;
// Above this the axis would overflow its top; no month of real use comes near it.
constexpr std::int64_t kMostChartMinutes = std::numeric_limits<std::int64_t>::max() / 16;

// The least round step (1, 2 or 5 times a power of ten) that reaches `most` within kAxisSteps.
std::int64_t AxisStep(std::int64_t most) {
  for (std::int64_t power = 1;; power *= 10) {
    for (const std::int64_t step : {power, 2 * power, 5 * power}) {
      if (most / step + (most % step != 0 ? 1 : 0) <= kAxisSteps) return step;
    }
  }
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

void Add(MonthStatistics& stats, const UsageLine& line) {
  if (line.end.year != stats.year || line.end.month != stats.month) return;
  if (stats.secondsPerDay.empty())
    stats.secondsPerDay.assign(DaysInMonth(stats.year, stats.month), 0);
  const std::size_t day = static_cast<std::size_t>(line.end.day - 1);
  if (day >= stats.secondsPerDay.size()) return;
  stats.secondsPerDay[day] += line.seconds;
  for (UsageTotals* t : {&stats.byStation[line.pc], &stats.byCode[line.code]}) {
    ++t->periods;
    t->seconds += line.seconds;
  }
}

MonthStatistics ReadMonth(const FileAccess& files, const std::string& share, int year, int month) {
  MonthStatistics stats;
  stats.year = year;
  stats.month = month;
  stats.secondsPerDay.assign(DaysInMonth(year, month), 0);
  char tail[16];
  std::snprintf(tail, sizeof tail, "-%04d-%02d.csv", year, month);
  const std::string folder = share + std::string(kUsageLogFolder) + "\\";
  for (const FolderFile& f : files.ListFiles(folder)) {
    if (f.name.size() <= std::string_view(tail).size() || !f.name.ends_with(tail)) continue;
    // One byte over the limit tells a file that is too large from one that just fits.
    const ReadResult read = files.Read(folder + f.name, kMaxUsageLogBytes + 1);
    if (read.error != io::kOk || read.bytes.size() > kMaxUsageLogBytes) {
      ++stats.unreadable;
      continue;
    }
    ++stats.files;
    ForEachUsageLine(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()),
        [&](const std::optional<UsageLine>& line) {
          if (line && Believable(*line)) {
            Add(stats, *line);
          } else {
            ++stats.unreadable;
          }
        });
  }
  return stats;
}

std::int64_t Minutes(std::int64_t seconds) {
  return seconds / 60 + (seconds % 60 >= 30 ? 1 : 0);  // no overflow near the largest seconds
}

std::string StatisticsCsv(const MonthStatistics& stats) {
  std::string out(UsageLogHeader().substr(0, 3));  // the byte-order mark
  out += "Počítač;Období;Minut\r\n";
  for (const auto& [pc, t] : stats.byStation) {
    out += CsvField(pc) + ";" + std::to_string(t.periods) + ";" +
           std::to_string(Minutes(t.seconds)) + "\r\n";
  }
  out += "\r\nKód;Období;Minut\r\n";
  for (const auto& [code, t] : stats.byCode) {
    out += CsvField(code) + ";" + std::to_string(t.periods) + ";" +
           std::to_string(Minutes(t.seconds)) + "\r\n";
  }
  return out;
}

void DrawUsageChart(ui::Canvas& canvas, const ui::Rect& box, const MonthStatistics& stats,
                    const ui::Scale& s) {
  canvas.SetBrush(ui::clBlack);
  canvas.FillRect(box);
  const ui::FontSpec font{"Verdana", 10, false, false, false, kAxis};
  canvas.SetFont(s(font));
  const int labelWidth = canvas.TextExtent("00000").cx + s(6);
  const int labelHeight = s(font.height + 6);
  const ui::Rect plot{box.left + labelWidth, box.top + labelHeight / 2, box.right - s(4),
                      box.bottom - labelHeight};
  const std::size_t days =
      std::min(stats.secondsPerDay.size(),
               static_cast<std::size_t>(std::max(DaysInMonth(stats.year, stats.month), 0)));
  if (days == 0 || plot.Width() <= 0 || plot.bottom <= plot.top) return;
  auto minutesOf = [&](std::size_t day) {
    return std::clamp<std::int64_t>(Minutes(stats.secondsPerDay[day]), 0, kMostChartMinutes);
  };
  std::int64_t most = 0;
  for (std::size_t d = 0; d < days; ++d) most = std::max(most, minutesOf(d));
  const std::int64_t step = AxisStep(most);
  const std::int64_t top = std::max(step, (most / step + (most % step != 0 ? 1 : 0)) * step);
  const int height = plot.bottom - plot.top;
  auto y = [&](std::int64_t minutes) {
    return plot.bottom -
           static_cast<int>(static_cast<double>(minutes) / static_cast<double>(top) * height);
  };
  // The minutes' axis: a line and a label at each step.
  canvas.SetPen(ui::clGray);
  for (std::int64_t m = 0; m <= top; m += step) {
    const ui::Point line[] = {{plot.left, y(m)}, {plot.right, y(m)}};
    canvas.Polyline(line);
    canvas.DrawCaption({box.left, y(m) - labelHeight / 2, plot.left - s(2), y(m) + labelHeight / 2},
                       std::to_string(m), kAxis);
  }
  // A bar a day; the day's number under every bar there is room for.
  const int slot = plot.Width() / static_cast<int>(days);
  const int every = slot >= canvas.TextExtent("31").cx + s(2) ? 1 : 5;
  canvas.SetBrush(kBar);
  for (std::size_t d = 0; d < days; ++d) {
    const int left = plot.left + static_cast<int>(d) * slot;
    const std::int64_t minutes = minutesOf(d);
    if (minutes > 0)
      canvas.FillRect({left + s(1), y(minutes), left + std::max(slot - s(1), s(2)), plot.bottom});
    if ((d + 1) % every == 0 || d == 0) {
      canvas.DrawCaption({left, plot.bottom + s(2), left + slot, box.bottom}, std::to_string(d + 1),
                         kAxis);
    }
  }
}

}  // namespace sentavo::admin
