// The month's statistics from the stations' usage logs: what is added to which day, station and
// code, which files and lines count, the exported table, and the chart.
#include "administration/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

#include "admin_fixture.h"
#include "memory_files.h"
#include "ui/recording_canvas.h"

namespace sentavo::admin {
namespace {

// Builds a logged period from 9:00 to 10:00 on the given day of 2026; the seconds are passed apart
// from that span, so tests can set any total.
UsageLine Line(std::string pc, std::string code, int day, std::int64_t seconds, int month = 12) {
  return UsageLine{
      std::move(pc), std::move(code),     {2026, month, day, 9, 0, 0}, {2026, month, day, 10, 0, 0},
      seconds,       PeriodEnding::LogOff};
}

TEST(Statistics, PeriodsCountToTheDayStationAndCodeOfTheirMonth) {
  MonthStatistics s{2026, 12, {}, {}, {}, 0};
  Add(s, Line("PC-01", "4712", 1, 3600));
  Add(s, Line("PC-01", "4713", 1, 1800));
  Add(s, Line("PC-02", "4712", 31, 90));
  // A line from November is ignored by December's statistics.
  Add(s, Line("PC-02", "4712", 5, 60, 11));  // another month
  ASSERT_EQ(s.secondsPerDay.size(), 31u);
  // Day 1 sums both PC-01 periods: 3600 + 1800 = 5400 seconds.
  EXPECT_EQ(s.secondsPerDay[0], 5400);
  EXPECT_EQ(s.secondsPerDay[30], 90);
  EXPECT_EQ(s.byStation["PC-01"], (UsageTotals{2, 5400}));
  EXPECT_EQ(s.byStation["PC-02"], (UsageTotals{1, 90}));
  // Code 4712 was used on two stations: 3600 + 90 = 3690 seconds in 2 periods.
  EXPECT_EQ(s.byCode["4712"], (UsageTotals{2, 3690}));
  // Minutes rounds to the nearest minute, with half a minute rounding up: 89 s gives 1, 90 s gives
  // 2.
  EXPECT_EQ(Minutes(89), 1);
  EXPECT_EQ(Minutes(90), 2);
  // 2028 is a leap year; 2100 is not, being divisible by 100 but not by 400.
  EXPECT_EQ(DaysInMonth(2028, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
}

TEST(Statistics, AMonthIsReadFromEveryStationsFileOfThatMonthOnly) {
  sentavo::test::MemoryFiles files;
  files.AddFolder("S:\\kody\\log\\");
  // A log file is the header followed by each line in its encoded form.
  auto file = [](std::initializer_list<UsageLine> lines) {
    std::string text(UsageLogHeader());
    for (const UsageLine& l : lines) text += EncodeUsageLine(l);
    return text;
  };
  files.Put("S:\\kody\\log\\PC-01-2026-12.csv",
            file({Line("PC-01", "a", 2, 600), Line("PC-01", "b", 3, 60)}));
  files.Put("S:\\kody\\log\\PC-02-2026-12.csv",
            file({Line("PC-02", "a", 2, 1200)}) + "damaged;line\r\n");
  // Other months' files and files not named like a log are passed over, not counted as unreadable.
  files.Put("S:\\kody\\log\\PC-01-2026-11.csv", file({Line("PC-01", "c", 2, 600, 11)}));
  files.Put("S:\\kody\\log\\poznamky.txt", "PC-01;x;...");
  files.Put("S:\\kody\\log\\PC-03-2026-12.csv", file({Line("PC-03", "d", 4, 60)}));
  // The read of PC-03's file fails, so none of its lines count and the file is counted unreadable.
  files.FailRead("S:\\kody\\log\\PC-03-2026-12.csv", 32);
  const MonthStatistics s = ReadMonth(files, "S:\\kody\\", 2026, 12);
  EXPECT_EQ(s.files, 2);
  // Day 2 (index 1) adds PC-01's 600 s and PC-02's 1200 s.
  EXPECT_EQ(s.secondsPerDay[1], 1800);
  EXPECT_EQ(s.secondsPerDay[2], 60);
  EXPECT_EQ(s.byCode.size(), 2u);
  EXPECT_EQ(s.byCode.at("a"), (UsageTotals{2, 1800}));
  EXPECT_FALSE(s.byStation.contains("PC-03"));
  EXPECT_EQ(s.unreadable, 2);  // PC-03's file and PC-02's damaged line

  const std::string csv = StatisticsCsv(s);
  // A UTF-8 byte-order mark, then the station table, an empty line and the code table, with
  // semicolons and CRLF; minutes go through Minutes, so PC-01's 660 s shows as 11.
  EXPECT_EQ(csv,
            "\xEF\xBB\xBFPočítač;Období;Minut\r\nPC-01;2;11\r\nPC-02;1;20\r\n\r\n"
            "Kód;Období;Minut\r\na;2;30\r\nb;1;1\r\n");
}

TEST(Statistics, TheChartHasABarForEachDayUsedAsTallAsItsMinutes) {
  MonthStatistics s{2026, 12, {}, {}, {}, 0};
  Add(s, Line("PC-01", "a", 1, 60 * 60));
  Add(s, Line("PC-01", "a", 15, 30 * 60));
  ui::RecordingCanvas canvas;
  const ui::Rect box{0, 0, 640, 240};
  DrawUsageChart(canvas, box, s);
  std::vector<ui::Rect> bars;
  std::vector<std::string> labels;
  for (const ui::CanvasOp& op : canvas.ops) {
    // Bars are the rectangles filled in this green; the axes and grid are drawn otherwise.
    if (op.kind == ui::CanvasOp::Kind::FillRect && op.brush == ui::MakeColor(0, 100, 0))
      bars.push_back(op.rect);
    if (op.kind == ui::CanvasOp::Kind::Caption) labels.push_back(op.text);
  }
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_LT(bars[0].left, bars[1].left);
  EXPECT_EQ(bars[0].bottom, bars[1].bottom);
  const int tall = bars[0].bottom - bars[0].top, half = bars[1].bottom - bars[1].top;
  // 60 minutes against 30, so one bar is twice as tall as the other, give or take rounding to
  // whole pixels.
  EXPECT_NEAR(tall, 2 * half, 2);
  for (const ui::Rect& b : bars) {
    EXPECT_GE(b.top, box.top);
    EXPECT_LE(b.right, box.right);
  }
  // The days along the bottom, the minutes up the side.
  EXPECT_NE(std::find(labels.begin(), labels.end(), "1"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "31"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "60"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "0"), labels.end());
  // A month without use draws the axes and no bar.
  ui::RecordingCanvas empty;
  // All 28 February days at zero seconds.
  DrawUsageChart(empty, box, MonthStatistics{2026, 2, std::vector<std::int64_t>(28, 0), {}, {}, 0});
  EXPECT_TRUE(std::none_of(empty.ops.begin(), empty.ops.end(), [](const ui::CanvasOp& op) {
    return op.kind == ui::CanvasOp::Kind::FillRect && op.brush == ui::MakeColor(0, 100, 0);
  }));
}

TEST(Statistics, ANameThatOpensLikeAFormulaIsExportedAsText) {
  const struct {
    std::string name, cell;
  } cases[] = {
      {"=HYPERLINK(\"http://x\";\"zde\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"zde\"\")\""},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"+420", "'+420"},
      {"-1+1", "'-1+1"},
      {"\t=1", "'\t=1"},
      {"\r=1", "\"'\r=1\""},
      {"a=1", "a=1"},
      {"4712", "4712"},
  };
  for (const auto& c : cases) {
    MonthStatistics s{2026, 12, {}, {}, {}, 0};
    // The same text serves as both station and code, so both tables must escape it alike.
    Add(s, Line(c.name, c.name, 1, 60));
    // A cell starting with =, @, +, - or a tab gets a leading apostrophe; one that holds a quote
    // or a CR is also wrapped in quotes with inner quotes doubled; text with the sign further in
    // stays as it is.
    EXPECT_EQ(StatisticsCsv(s), "\xEF\xBB\xBFPočítač;Období;Minut\r\n" + c.cell +
                                    ";1;1\r\n\r\nKód;Období;Minut\r\n" + c.cell + ";1;1\r\n")
        << c.name;
  }
}

TEST(Statistics, ALineClaimingMoreSecondsThanItLastedOrAMonthIsDamagedAndCounted) {
  // Every line ends at 10:00 on 31 December; only the start and the claimed seconds vary.
  auto line = [](const std::string& code, DateTime start, std::int64_t seconds) {
    return EncodeUsageLine(
        {"PC-01", code, start, {2026, 12, 31, 10, 0, 0}, seconds, PeriodEnding::LogOff});
  };
  // One start lies an hour before the end; the other lies about two months before it, so only the
  // 31-day limit can refuse its line.
  const DateTime hourBefore{2026, 12, 31, 9, 0, 0}, monthsBefore{2026, 10, 1, 10, 0, 0};
  const struct {
    std::string line;
    bool counted;
  } cases[] = {
      {line("whole", hourBefore, 3600), true},
      {line("ticks", hourBefore, 3605), true},
      {line("over", hourBefore, 3606), false},
      {line("huge", hourBefore, 999'999'999'999), false},
      {line("month", monthsBefore, 31 * 86'400), true},
      {line("more", monthsBefore, 31 * 86'400 + 1), false},
      {"PC-01;cut;2026-12-31 09:00:00;2026-12-31 10", false},
      {"", false},
  };
  std::string text(UsageLogHeader());
  int damaged = 0;
  std::map<std::string, UsageTotals> counted;
  for (const auto& c : cases) {
    // Adds CRLF to lines that lack one, so the damaged and empty lines are separate lines in the
    // file.
    text += c.line + (c.line.ends_with("\r\n") ? "" : "\r\n");
    if (!c.counted) ++damaged;
    // The counted totals are built by decoding the case lines themselves, each code appearing once
    // in one period.
    if (const auto l = DecodeUsageLine(c.line.substr(0, c.line.find('\r'))); l && c.counted)
      counted[l->code] = {1, l->seconds};
  }
  sentavo::test::MemoryFiles files;
  files.Put("S:\\kody\\log\\PC-01-2026-12.csv", text);
  const MonthStatistics s = ReadMonth(files, "S:\\kody\\", 2026, 12);
  EXPECT_EQ(s.files, 1);
  // The truncated and the empty lines count as damaged too, like the lines with too many seconds.
  EXPECT_EQ(s.unreadable, damaged);
  EXPECT_EQ(s.byCode, counted);
}

TEST(Statistics, TheChartDrawsABarADayAndAFewRoundLinesWhateverTheMinutes) {
  const ui::Rect box{0, 0, 640, 240};
  // From no use at all up to seconds whose minutes cannot be multiplied into pixels without
  // overflow.
  for (const std::int64_t most : std::initializer_list<std::int64_t>{
           0, 60, 4 * 60, 49 * 60, 61 * 60, 31 * 86'400, 999'999'999'999 * 40,
           std::numeric_limits<std::int64_t>::max()}) {
    // More days of data than February has, each as full as the most.
    MonthStatistics s{2026, 2, std::vector<std::int64_t>(40, most), {}, {}, 0};
    // Day 1 gets half the most, so it is not the tallest bar.
    s.secondsPerDay[0] = most / 2;
    ui::RecordingCanvas canvas;
    DrawUsageChart(canvas, box, s);
    int bars = 0, lines = 0;
    std::vector<std::int64_t> axis;  // the labels at the left edge
    for (const ui::CanvasOp& op : canvas.ops) {
      if (op.kind == ui::CanvasOp::Kind::FillRect && op.brush == ui::MakeColor(0, 100, 0)) {
        ++bars;
        // Even for the largest values, no bar reaches above the box.
        EXPECT_GE(op.rect.top, box.top) << most;
      }
      if (op.kind == ui::CanvasOp::Kind::Polyline) ++lines;
      // Captions at the left edge are the minute labels, one for each horizontal grid line.
      if (op.kind == ui::CanvasOp::Kind::Caption && op.rect.left == box.left)
        axis.push_back(std::stoll(op.text));
    }
    // February has 28 days, so the extra days in the vector draw nothing; a month with no whole
    // minute draws no bar.
    EXPECT_EQ(bars, Minutes(most) > 0 ? 28 : 0) << most;
    EXPECT_GE(lines, 2) << most;
    EXPECT_LE(lines, 5) << most;
    ASSERT_EQ(axis.size(), static_cast<std::size_t>(lines)) << most;
    // The first label is 0, so the second is the step between lines.
    const std::int64_t step = axis[1];
    std::int64_t mantissa = step;
    while (mantissa % 10 == 0) mantissa /= 10;
    // The step is 1, 2 or 5 times a power of ten, so every label is a round number.
    EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << most << ": " << step;
    for (std::size_t i = 0; i < axis.size(); ++i)
      EXPECT_EQ(axis[i], static_cast<std::int64_t>(i) * step) << most;
    // The top line is at or above the most minutes and the line below it is not; for 61 minutes,
    // labels 0, 20, 40, 60, 80 would pass.
    EXPECT_GE(axis.back(), Minutes(most)) << most;
    // max with 1 lets an empty month pass with its top label one step above 0.
    EXPECT_LT(axis.back() - step, std::max<std::int64_t>(Minutes(most), 1)) << most;
  }
}

TEST(Statistics, ALogFileOverSixteenMegabytesIsSkippedWholeAndCountedUnreadable) {
  sentavo::test::MemoryFiles files;
  // Two good lines, then a damaged one (quick to refuse) that makes the file `size` bytes.
  auto file = [](const std::string& pc, std::size_t size) {
    const std::string text = std::string(UsageLogHeader()) + EncodeUsageLine(Line(pc, "a", 2, 60)) +
                             EncodeUsageLine(Line(pc, "b", 3, 60)) + "x\"";
    return text + std::string(size - text.size() - 2, 'x') + "\r\n";
  };
  const struct {
    std::string pc;
    std::size_t size;
    bool read;
  } cases[] = {{"PC-01", kMaxUsageLogBytes, true}, {"PC-02", kMaxUsageLogBytes + 1, false}};
  for (const auto& c : cases) {
    const std::string text = file(c.pc, c.size);
    ASSERT_EQ(text.size(), c.size);
    files.Put("S:\\kody\\log\\" + c.pc + "-2026-12.csv", text);
  }
  const MonthStatistics s = ReadMonth(files, "S:\\kody\\", 2026, 12);
  EXPECT_EQ(s.files, 1);
  // The over-limit file does not count toward files read, and none of its lines are added.
  EXPECT_EQ(s.unreadable, 2);  // PC-01's damaged line and PC-02's whole file
  for (const auto& c : cases) {
    const auto it = s.byStation.find(c.pc);
    EXPECT_EQ(it != s.byStation.end() ? it->second.periods : 0, c.read ? 2 : 0) << c.pc;
  }
}

// The "Statistika" tab of the code-management window, on the month's log files in the share.
class StatisticsTabTest : public test::AdminTest {
 protected:
  void SetUp() override {
    // 20 December 2026 at 18:00, so the tab's default month is December.
    clock.now = {2026, 12, 20, 18, 0, 0};
    const std::string log = test::kShare + "log\\";
    files.AddFolder(log);
    auto file = [](std::initializer_list<UsageLine> lines) {
      std::string text(UsageLogHeader());
      for (const UsageLine& l : lines) text += EncodeUsageLine(l);
      return text;
    };
    // December totals come to 5370 s for PC-01 and 600 s for PC-02; November holds one 120 s line.
    files.Put(log + "PC-01-2026-12.csv",
              file({Line("PC-01", "4712", 2, 3600), Line("PC-01", "4713", 3, 1770)}));
    files.Put(log + "PC-02-2026-12.csv", file({Line("PC-02", "4712", 2, 600)}));
    files.Put(log + "PC-02-2026-11.csv", file({Line("PC-02", "9", 2, 120, 11)}));
    StartLoggedIn();
  }
  const StatisticsTab& tab() { return statistics().view(); }
};

TEST_F(StatisticsTabTest, TheTabShowsThisMonthAndAnotherMonthWhenPicked) {
  EXPECT_EQ(tab().rows.size(), 0u);  // nothing read before the tab shows
  codes().OnTabChanged(CodeTab::Statistika);
  EXPECT_EQ(tab().mesic.month, 12);
  using Rows = std::vector<std::vector<std::string>>;
  // Each row is table, name, periods and minutes: PC-01's 5370 s is 89.5 minutes and rounds up to
  // 90, and code 4713's 1770 s rounds to 30.
  EXPECT_EQ(tab().rows, (Rows{{"Počítač", "PC-01", "2", "90"},
                              {"Počítač", "PC-02", "1", "10"},
                              {"Kód", "4712", "2", "70"},
                              {"Kód", "4713", "1", "30"}}));
  // 90 + 10 = 100 minutes in 3 periods from 2 files.
  EXPECT_EQ(tab().souhrn, "Celkem období: 3, minut: 100 (přečteno souborů: 2)");
  EXPECT_EQ(tab().stats.secondsPerDay[1], 4200);

  // Picking November rereads the share for that month; only PC-02's 120 s line counts, giving 2
  // minutes.
  statistics().OnMesicChanged({2026, 11, 1});
  EXPECT_EQ(tab().rows, (Rows{{"Počítač", "PC-02", "1", "2"}, {"Kód", "9", "1", "2"}}));

  // A file that cannot be read is counted, not passed over in silence.
  files.FailRead(test::kShare + "log\\PC-02-2026-11.csv", 32);
  // Refreshing rereads the same month, now with its only file failing.
  statistics().OnStatistikaRefresh();
  EXPECT_EQ(tab().rows, Rows{});
  EXPECT_EQ(tab().souhrn, "Celkem období: 0, minut: 0 (přečteno souborů: 0, nečitelných: 1)");
}

TEST_F(StatisticsTabTest, ExportovatCsvWritesTheTableOrSaysWhyNot) {
  codes().OnTabChanged(CodeTab::Statistika);
  const std::string path = "C:\\Sentavo\\prosinec.csv";
  statistics().OnExportovatCsv(path);
  EXPECT_EQ(test::Messages(Taken()),
            (std::vector<ui::Message>{
                test::Info("Tabulka byla uložena do souboru C:\\Sentavo\\prosinec.csv.")}));
  // The exported file holds the same CSV that StatisticsCsv builds from the tab's statistics.
  EXPECT_EQ(files.Text(path), StatisticsCsv(tab().stats));
  EXPECT_NE(files.Text(path).find("PC-01;2;90\r\n"), std::string::npos);

  files.FailReplace(path, io::kAccessDenied);
  statistics().OnExportovatCsv(path);
  EXPECT_EQ(test::Messages(Taken()),
            (std::vector<ui::Message>{
                test::Error("Tabulku nelze uložit do souboru C:\\Sentavo\\prosinec.csv: " +
                            IoErrorText(io::kAccessDenied))}));
}

// The statistics read the share in its gate's worker: while the share does not answer, the table
// stays and after 3 s the line under it says since when; the month's figures come when it answers.
class StatisticsOnAShareThatStops : public StatisticsTabTest {
 protected:
  void SetUp() override {
    // The gate has to be set before the base SetUp starts the program, or the program would use
    // the share without it.
    share = &gate;
    StatisticsTabTest::SetUp();
  }
  // Lets the test make reads of the share block and then resume.
  sentavo::test::HoldableFiles server{files, test::kShare};
  ShareGate gate{
      std::shared_ptr<FileAccess>(&server, [](FileAccess*) {}), {}, {}, [] { return 0; }};
};

TEST_F(StatisticsOnAShareThatStops, TheTableStaysAndTheLineSaysSinceWhen) {
  codes().OnTabChanged(CodeTab::Statistika);
  const auto december = tab().rows;
  ASSERT_EQ(december.size(), 4u);

  server.Hold(true);
  statistics().OnMesicChanged({2026, 11, 1});
  // Four seconds on is past the 3 s after which the line reports the share as not answering.
  clock.now.second += 4;
  statistics().OnStatistikaPoll();
  // While the read is blocked, December's table stays shown.
  EXPECT_EQ(tab().rows, december);
  // The time is when the blocked read began, 18:00:00, not the clock's current time.
  EXPECT_EQ(tab().souhrn, "Sdílená složka neodpovídá (od 18:00:00).");

  server.Hold(false);
  // Polls every 5 ms until the read ends, giving up after 1000 polls so a stuck read fails the
  // test instead of hanging it.
  for (int i = 0; i < 1000 && tab().reading; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    statistics().OnStatistikaPoll();
  }
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(tab().rows, (Rows{{"Počítač", "PC-02", "1", "2"}, {"Kód", "9", "1", "2"}}));
  EXPECT_EQ(tab().souhrn, "Celkem období: 1, minut: 2 (přečteno souborů: 1)");
}

}  // namespace
}  // namespace sentavo::admin
