/*
 * Checks the usage-log codec. Each usage line encodes to one semicolon-separated line ending in CR
 * LF, and it decodes back to an equal value for every code and ending tried here. A code holding
 * the separator or quotes is quoted so it survives. Decoding a whole file skips its header and any
 * damaged line. The monthly per-station file name is built under a log subfolder.
 */
#include "formats/usage_log.h"

#include <gtest/gtest.h>

namespace sentavo {
namespace {

// Builds a fixed line for station PC-07 from 14:00:00 to 14:42:05, whose 2525 seconds match that
// span (42 × 60 + 5), so only the code and the ending vary between cases.
UsageLine Line(std::string code, PeriodEnding ending = PeriodEnding::LogOff) {
  return UsageLine{"PC-07", std::move(code), {2026, 12, 10, 14, 0, 0}, {2026, 12, 10, 14, 42, 5},
                   2525,    ending};
}

TEST(UsageLogCodec, WritesTheLineASpreadsheetReadsAndReadsItBack) {
  EXPECT_EQ(EncodeUsageLine(Line("4712")),
            "PC-07;4712;2026-12-10 14:00:00;2026-12-10 14:42:05;2525;odhlášení\r\n");
  EXPECT_EQ(UsageLogHeader(), "\xEF\xBB\xBFPočítač;Kód;Začátek;Konec;Sekund;Ukončení\r\n");
  // Code names may hold what the separator and the quotes mean.
  EXPECT_EQ(EncodeUsageLine(Line("a;b")).substr(6, 6), "\"a;b\";");
  // The code field starts at offset 6, just after "PC-07;". A code holding quotes is wrapped in
  // quotes with each inner quote doubled, so say "hi" becomes 13 characters including its
  // separator.
  EXPECT_EQ(EncodeUsageLine(Line("say \"hi\"")).substr(6, 13), "\"say \"\"hi\"\"\";");
  // A CR LF inside a code does not come back as it was: each of the two characters decodes as a
  // space.
  EXPECT_EQ(DecodeUsageLines(EncodeUsageLine(Line("č\r\nx")))[0].code, "č  x");
  // Every code is paired with every ending, and the empty code, a lone quote and a lone separator
  // are the edge cases.
  for (const std::string code : {"4712", "a;b", "say \"hi\"", "\"", ";", "", "č"}) {
    for (const PeriodEnding e :
         {PeriodEnding::LogOff, PeriodEnding::Expiry, PeriodEnding::Validity,
          PeriodEnding::Operator, PeriodEnding::Recovery, PeriodEnding::Break}) {
      std::string encoded = EncodeUsageLine(Line(code, e));
      const auto lines = DecodeUsageLines(encoded);
      // ASSERT rather than EXPECT, so that lines[0] is never read when decoding returned no line.
      ASSERT_EQ(lines.size(), 1u) << encoded;
      EXPECT_EQ(lines[0], Line(code, e)) << encoded;
    }
  }
  EXPECT_EQ(EndingName(PeriodEnding::Expiry), "vypršení");
  EXPECT_EQ(EndingName(PeriodEnding::Validity), "platnost");
  EXPECT_EQ(EndingName(PeriodEnding::Operator), "správce");
  EXPECT_EQ(EndingName(PeriodEnding::Recovery), "obnova");
  EXPECT_EQ(EndingName(PeriodEnding::Break), "přestávka");
}

TEST(UsageLogCodec, AFileIsReadPastItsHeaderAndItsDamagedLines) {
  const std::string file = std::string(UsageLogHeader()) + EncodeUsageLine(Line("1")) +
                           "garbage\r\n" +
                           "PC;2;2026-12-10 14:00:00;2026-12-10 14:00:01;x;vypršení\r\n" +
                           "PC;\"3;2026-12-10 14:00:00;2026-12-10 14:00:01;1;vypršení\r\n" +
                           "PC;3\";2026-12-10 14:00:00;2026-12-10 14:00:01;1;vypršení\r\n" +
                           "PC;4;2026-13-10 14:00:00;2026-12-10 14:00:01;1;vypršení\r\n" +
                           "PC;5;2026-12-10 14:00:00;2026-12-10 14:00:01;1;konec\r\n" +
                           EncodeUsageLine(Line("6", PeriodEnding::Expiry));
  // Of the eight lines after the header, only the two made by EncodeUsageLine survive. The others
  // have a wrong field count, a non-numeric seconds field, an unterminated or a stray quote, month
  // 13, or an unknown ending name.
  const auto lines = DecodeUsageLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].code, "1");
  EXPECT_EQ(lines[1].code, "6");
  // Seven fields are one too many, and an empty line decodes to nothing as well.
  EXPECT_FALSE(DecodeUsageLine("PC;1;2026-12-10 14:00:00;2026-12-10 14:00:01;1;vypršení;x"));
  EXPECT_FALSE(DecodeUsageLine(""));
}

TEST(UsageLogCodec, EachStationHasAFileAMonthInTheLogFolder) {
  // The name joins the folder, a log subfolder, the station and the year and zero-padded month of
  // the time; the day and the clock time play no part.
  EXPECT_EQ(UsageLogFile("\\\\srv\\kody\\", "PC-07", {2026, 3, 31, 23, 59, 59}),
            "\\\\srv\\kody\\log\\PC-07-2026-03.csv");
  // Each character of the station name that could lead out of the folder, here both dots and the
  // backslash, becomes an underscore.
  EXPECT_EQ(UsageLogFile("C:\\s\\", "..\\x", {2026, 12, 1, 0, 0, 0}),
            "C:\\s\\log\\___x-2026-12.csv");
}

}  // namespace
}  // namespace sentavo
