// The "Statistika" figures of one month, from the stations' usage logs in the shared folder:
// minutes used per day, and periods and minutes per station and per code.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/usage_log.h"
#include "platform/file_access.h"
#include "ui/canvas.h"
#include "ui/dpi.h"

namespace sentavo::admin {

struct UsageTotals {
  int periods = 0;
  std::int64_t seconds = 0;
  bool operator==(const UsageTotals&) const = default;
};

struct MonthStatistics {
  int year = 0;
  int month = 0;
  std::vector<std::int64_t> secondsPerDay;  // one a day of the month, the 1st first
  std::map<std::string, UsageTotals> byStation;
  std::map<std::string, UsageTotals> byCode;
  int files = 0;  // the log files read
  // The month's log files that could not be read or were too large, and the damaged lines of
  // those read.
  int unreadable = 0;
};

// A station logs a few dozen bytes a period, so a month's file stays far below this; a larger
// one is no station's log and is not read at all.
inline constexpr std::size_t kMaxUsageLogBytes = 16u << 20;
// A line whose seconds exceed its own end minus start by more than this, or exceed
// kMaxPeriodSeconds, is damaged: a station counts a period's seconds while it lasts.
inline constexpr std::int64_t kPeriodSlackSeconds = 5;
inline constexpr std::int64_t kMaxPeriodSeconds = 31 * 86'400;

int DaysInMonth(int year, int month);
// Adds one period, to the day and month it ended in; a line of another month is left out.
void Add(MonthStatistics& stats, const UsageLine& line);
// Every station's file of the month in <share>log\ ("<PC>-YYYY-MM.csv"); `share` ends with a
// backslash. Damaged lines are skipped and counted with the unreadable files.
MonthStatistics ReadMonth(const FileAccess& files, const std::string& share, int year, int month);
// Whole minutes, rounded to the nearest.
std::int64_t Minutes(std::int64_t seconds);
// The table as a Czech spreadsheet opens it: the stations, then the codes. A name that a
// spreadsheet would take for a formula is written with a leading apostrophe.
std::string StatisticsCsv(const MonthStatistics& stats);
// The bar chart of minutes per day in `box`, with the minutes up the left and the days along the
// bottom: at most a bar a day of the month, and at most five lines up the axis whatever the
// minutes. Its text, margins and gaps are in design units, drawn at `scale`.
void DrawUsageChart(ui::Canvas& canvas, const ui::Rect& box, const MonthStatistics& stats,
                    const ui::Scale& scale = {});

}  // namespace sentavo::admin
