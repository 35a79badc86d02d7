/*
 * Tests the station file formats: local times written and parsed with their UTC offset, the status
 * JSON codec and what it refuses, staleness of a status, station commands and their validation
 * errors, Wake-on-LAN addresses and packets, and the paths of station files. `At` and `Guest`
 * build the fixtures that several tests share, and most refusal cases are made by editing one good
 * encoding.
 */
#include "formats/station.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sentavo {
namespace {

// Every time falls on one fixed day; `offset` is in minutes east of UTC, so the default 60 prints
// as +01:00 and -330 as -05:30.
LocalTime At(int h, int m, int s, int offset = 60) {
  return LocalTime{DateTime{2026, 12, 10, h, m, s, 0}, offset};
}

// Every field is set, including the optional last command and two MACs with the two separator
// styles, so a round trip covers each field. The refusal tests below also find text such as 2530
// and "PC-07" in its encoding.
StationStatus Guest() {
  StationStatus s;
  s.pc = "PC-07";
  s.uid = "1179722422";
  s.state = StationState::Guest;
  s.code = "4712";
  s.secondsLeft = 2530;
  s.since = At(14, 0, 0);
  s.updated = At(14, 3, 22);
  s.guarded = true;
  s.version = "1.2";
  s.lastCommand = CommandOutcome{"addTime", At(14, 2, 0), "ok"};
  s.macs = {"00-1A-2B-3C-4D-5E", "0A:0B:0C:0D:0E:0F"};
  return s;
}

TEST(LocalTimes, AreWrittenToTheSecondWithTheirOffsetAndReadBack) {
  EXPECT_EQ(FormatLocalTime(At(14, 3, 22)), "2026-12-10T14:03:22+01:00");
  EXPECT_EQ(FormatLocalTime(At(9, 0, 0, -330)), "2026-12-10T09:00:00-05:30");
  LocalTime withMs = At(1, 2, 3);
  withMs.local.millisecond = 999;
  // Milliseconds are dropped, not rounded: 01:02:03.999 is still written as 01:02:03.
  EXPECT_EQ(FormatLocalTime(withMs), "2026-12-10T01:02:03+01:00");
  EXPECT_EQ(ParseLocalTime("2026-12-10T09:00:00-05:30"), At(9, 0, 0, -330));
  // A trailing Z reads as offset 0.
  EXPECT_EQ(ParseLocalTime("2026-12-10T13:03:22Z"), At(13, 3, 22, 0));
  for (const char* bad :
       {"", "2026-12-10T14:03:22", "2026-12-10 14:03:22+01:00", "2026-13-10T14:03:22+01:00",
        "2026-12-10T24:00:00+01:00", "2026-12-10T14:03:22+1:00", "2026-12-10T14:03:22+01:00x",
        "2026-12-10T14:03:2a+01:00", "2026-12-10T14:03:22+15:00"}) {
    // Refused inputs include a missing offset, a space instead of T, month 13, hour 24, a
    // one-digit offset hour, trailing text, a non-digit second and offset +15:00.
    EXPECT_FALSE(ParseLocalTime(bad)) << bad;
  }
}

TEST(LocalTimes, CompareAcrossOffsets) {
  // The result is the second time minus the first. 14:00:00+01:00 is 13:00:00 UTC, so 13:00:30Z is
  // 30 s later; 13:59 is 60 s before 14:00, giving -60.
  EXPECT_DOUBLE_EQ(SecondsBetween(At(14, 0, 0, 60), At(13, 0, 30, 0)), 30.0);
  EXPECT_DOUBLE_EQ(SecondsBetween(At(14, 0, 0), At(13, 59, 0)), -60.0);
}

TEST(StationStatusCodec, RoundTripsEveryField) {
  const StationStatus s = Guest();
  EXPECT_EQ(DecodeStatus(EncodeStatus(s)), s);
  StationStatus locked;
  locked.pc = "PC-01";
  locked.since = locked.updated = At(8, 0, 0);
  const std::string json = EncodeStatus(locked);
  // An unset secondsLeft is written as null, while an unset lastCommand is left out entirely. A
  // default status is locked.
  EXPECT_NE(json.find("\"secondsLeft\": null"), std::string::npos) << json;
  EXPECT_NE(json.find("\"state\": \"locked\""), std::string::npos) << json;
  EXPECT_EQ(json.find("lastCommand"), std::string::npos) << json;
  EXPECT_EQ(DecodeStatus(json), locked);
}

TEST(StationStatusCodec, RefusesWhatIsNotAWholeWellTypedStatus) {
  const std::string good = EncodeStatus(Guest());
  EXPECT_TRUE(DecodeStatus(good));
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, good.size() / 2, good.size() - 3}) {
    EXPECT_FALSE(DecodeStatus(good.substr(0, cut))) << cut;
  }
  // Replaces the first occurrence of `from` in the good encoding; the EXPECT_NE fails the test if
  // the fixture no longer contains that text.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  EXPECT_FALSE(DecodeStatus(with("\"guest\"", "\"open\"")));
  EXPECT_FALSE(DecodeStatus(with("2530", "-1")));
  EXPECT_FALSE(DecodeStatus(with("2530", "\"2530\"")));
  // A negative, quoted or too large count is refused.
  EXPECT_FALSE(DecodeStatus(with("2530", "99999999999")));
  // A flag must be JSON true or false, not a number.
  EXPECT_FALSE(DecodeStatus(with("true", "1")));
  EXPECT_FALSE(DecodeStatus(with("\"PC-07\"", "7")));
  EXPECT_FALSE(DecodeStatus(with("14:03:22+01:00", "14:03:22")));
  EXPECT_FALSE(DecodeStatus(with("\"result\": \"ok\"", "\"result\": 0")));
  // A wake-up goes only to what is an adapter's address.
  EXPECT_FALSE(DecodeStatus(with("\"00-1A-2B-3C-4D-5E\"", "\"00-1A-2B-3C-4D\"")));
  // Mixed separators are refused, though each style alone decodes in `Guest`.
  EXPECT_FALSE(DecodeStatus(with("\"00-1A-2B-3C-4D-5E\"", "\"00-1A:2B-3C-4D-5E\"")));
  EXPECT_FALSE(DecodeStatus(with("\"00-1A-2B-3C-4D-5E\"", "\"00-1A-2B-3C-4D-5G\"")));
  EXPECT_FALSE(DecodeStatus(with("\"00-1A-2B-3C-4D-5E\"", "17")));
  StationStatus many = Guest();
  many.macs.assign(kMaxMacs + 1, "00-00-00-00-00-02");
  // The encoder writes one MAC more than kMaxMacs, but the decoder refuses it.
  EXPECT_FALSE(DecodeStatus(EncodeStatus(many)));
  EXPECT_FALSE(DecodeStatus("[]"));
  EXPECT_FALSE(DecodeStatus("\xff\xfe{}"));
  EXPECT_FALSE(DecodeStatus(std::string("{\"pc\": \"\xc3\x28\"}")));  // not UTF-8
  // Nothing larger than a status can be is read at all, however well formed.
  std::string padded = good;
  // Inserts whitespace before the last two characters, so the JSON stays well formed but is larger
  // than kMaxStationFileBytes.
  padded.insert(padded.size() - 2, std::string(kMaxStationFileBytes, ' '));
  EXPECT_FALSE(DecodeStatus(padded));
  // Deep nesting is refused rather than followed.
  EXPECT_FALSE(DecodeStatus(std::string(100000, '[')));
}

TEST(Staleness, AStationSilentForMoreThanThirtySecondsIsUnavailable) {
  const StationStatus s = Guest();  // updated 14:03:22 +01:00
  // Exactly 30 s after the update is still fresh; 31 s is stale.
  EXPECT_FALSE(IsStale(s, At(14, 3, 52)));
  EXPECT_TRUE(IsStale(s, At(14, 3, 53)));
  // 13:03:40Z and 15:03:40+02:00 are both 14:03:40+01:00, which is 18 s after the update.
  EXPECT_FALSE(IsStale(s, At(13, 3, 40, 0)));  // the operator's PC in another offset
  EXPECT_FALSE(IsStale(s, At(15, 3, 40, 120)));
  EXPECT_TRUE(IsStale(s, At(14, 5, 0)));
}

TEST(StationCommands, RoundTripAndAreCheckedBeforeAnythingIsDone) {
  for (const StationCommand& c :
       {StationCommand{LockCommand{}}, StationCommand{AddTimeCommand{30}},
        StationCommand{MessageCommand{"Za 5 minut zavíráme. \"Díky\""}},
        StationCommand{MaintenanceCommand{true}}, StationCommand{MaintenanceCommand{false}},
        StationCommand{PowerCommand{true}}, StationCommand{PowerCommand{false}}}) {
    const DecodedCommand d = DecodeCommand(EncodeCommand(c));
    ASSERT_TRUE(d.command) << d.error;
    EXPECT_EQ(*d.command, c);
    // The decoded name must agree with CommandName for each kind.
    EXPECT_EQ(d.name, CommandName(c));
  }
  // Two-space indent and a trailing newline.
  EXPECT_EQ(EncodeCommand(LockCommand{}), "{\n  \"command\": \"lock\"\n}\n");
  // Both ends of the 1-600 range are accepted.
  EXPECT_TRUE(DecodeCommand(R"({"command": "addTime", "minutes": 600})").command);
  EXPECT_TRUE(DecodeCommand(R"({"command": "addTime", "minutes": 1})").command);
  EXPECT_TRUE(
      DecodeCommand(R"({"command": "message", "text": ")" + std::string(200, 'x') + "\"}").command);
  // 200 characters of two bytes each are still 200 characters.
  std::string czech;
  // Each "ž" is two bytes in UTF-8, so 400 bytes pass because the limit counts characters.
  for (int i = 0; i < 200; ++i) czech += "ž";
  EXPECT_TRUE(DecodeCommand(R"({"command": "message", "text": ")" + czech + "\"}").command);

  struct Bad {
    std::string json, name, error;
  };
  // `name` is the command name as read, even when the rest fails; it is empty when no command
  // string can be read. A non-integer or quoted minutes value reports "missing", not "out of
  // range".
  for (const Bad& b : std::initializer_list<Bad>{
           {R"({"command": "addTime", "minutes": 0})", "addTime", "minutes out of range 1-600"},
           {R"({"command": "addTime", "minutes": 601})", "addTime", "minutes out of range 1-600"},
           {R"({"command": "addTime", "minutes": 30.5})", "addTime", "minutes missing"},
           {R"({"command": "addTime", "minutes": "30"})", "addTime", "minutes missing"},
           {R"({"command": "addTime"})", "addTime", "minutes missing"},
           {R"({"command": "message"})", "message", "text missing"},
           {R"({"command": "maintenance"})", "maintenance", "on missing"},
           {R"({"command": "maintenance", "on": 1})", "maintenance", "on missing"},
           {R"({"command": "message", "text": ")" + czech + "ž\"}", "message",
            "text longer than 200 characters"},
           {R"({"command": "format C:"})", "format C:", "unknown command"},
           {R"({"command": 1})", "", "no command"},
           {R"({"command": "lock")", "", "not a JSON object"},
           {"", "", "not a JSON object"},
           {std::string(kMaxStationFileBytes + 1, ' '), "", "file too large"},
       }) {
    const DecodedCommand d = DecodeCommand(b.json);
    EXPECT_FALSE(d.command) << b.json;
    EXPECT_EQ(d.name, b.name) << b.json;
    EXPECT_EQ(d.error, b.error) << b.json;
  }
}

TEST(WakeOnLan, TheMagicPacketIsSixFfThenTheAddressSixteenTimes) {
  // Lowercase hex is accepted and is formatted back as uppercase with hyphens; the colon form
  // parses to the same address.
  const std::optional<Mac> mac = ParseMac("00-1a-2B-3C-4D-5E");
  ASSERT_TRUE(mac);
  EXPECT_EQ(FormatMac(*mac), "00-1A-2B-3C-4D-5E");
  EXPECT_EQ(ParseMac("00:1A:2B:3C:4D:5E"), mac);
  // 6 bytes of 0xFF followed by 16 copies of the 6-byte address, 102 bytes in all.
  const auto packet = MagicPacket(*mac);
  std::vector<std::uint8_t> expected(6, 0xFF);
  for (int i = 0; i < 16; ++i)
    expected.insert(expected.end(), {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
  EXPECT_EQ(std::vector<std::uint8_t>(packet.begin(), packet.end()), expected);
  for (const char* bad : {"", "00-1A-2B-3C-4D-5", "00-1A-2B-3C-4D-5E-", "001A2B3C4D5E00000",
                          "00-1A-2B:3C-4D-5E", "00-1A-2B-3C-4D-5x", "00 1A 2B 3C 4D 5E"}) {
    EXPECT_FALSE(ParseMac(bad)) << bad;
  }
}

TEST(StationFiles, StayInTheirFolder) {
  EXPECT_EQ(StationFile("\\\\server\\kody\\", kStatusFolder, "PC-07"),
            "\\\\server\\kody\\stav\\PC-07.json");
  // Each '.', '\', '/' and ':' in the name becomes '_', so "..\x/y:z" gives "___x_y_z", and an
  // empty name becomes "_".
  EXPECT_EQ(StationFile("C:\\s\\", kCommandFolder, "..\\x/y:z"), "C:\\s\\prikazy\\___x_y_z.json");
  EXPECT_EQ(StationFile("C:\\s\\", kCommandFolder, ""), "C:\\s\\prikazy\\_.json");
}

}  // namespace
}  // namespace sentavo
