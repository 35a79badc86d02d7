/*
 * Reads and writes the station status and command files as JSON through nlohmann::json, together
 * with the time stamps, MAC addresses and file names they carry. Every reader starts with
 * ParseObject, which caps the size and never throws, then checks each field's type and range and
 * rejects the whole file on any mismatch. Every writer ends in Dump. IsStale compares moments
 * through SecondsBetween, so PCs in different offsets agree.
 */
#include "formats/station.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace sentavo {

namespace {

using nlohmann::json;

// Reads exactly n decimal digits at `at` into out; false if the text is too short or any of them
// is not a digit, e.g. "2026" gives 2026 and "2O26" fails.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// Code points in a UTF-8 text that the JSON reader has already found well-formed.
std::size_t Characters(std::string_view utf8) {
  std::size_t n = 0;
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "čau" is 4 bytes but 3
  // characters.
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A JSON object parsed without exceptions; null for anything else or anything too large.
json ParseObject(std::string_view text) {
  if (text.size() > kMaxStationFileBytes) return nullptr;
  json j = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a parse error yields a discarded value, which is not an object and so
  // becomes null like any array or number.
  return j.is_object() ? j : json(nullptr);
}

// Indented by two spaces, non-ASCII written as UTF-8 rather than escaped, and ended with a
// newline.
std::string Dump(const json& j) {
  // A text that is not UTF-8 (it cannot come from our own strings, but a name is a name) is
  // written with replacement characters rather than failing the whole report.
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

const std::string* String(const json& j, const char* key) {
  const auto it = j.find(key);
  // The pointer points into `j`, so it is valid only while that JSON value lives; a missing key or
  // a non-string gives null.
  return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::optional<LocalTime> Time(const json& j, const char* key) {
  const std::string* s = String(j, key);
  return s ? ParseLocalTime(*s) : std::nullopt;
}

}  // namespace

std::string FormatLocalTime(const LocalTime& t) {
  const int off = std::abs(t.offsetMinutes);
  char tail[8];
  // The tail is sign, two hour digits, colon, two minute digits and the terminator, seven bytes; %
  // 100 keeps the hours to two digits. An offset of -90 gives "-01:30", and zero gives "+00:00",
  // never "Z".
  std::snprintf(tail, sizeof tail, "%c%02d:%02d", t.offsetMinutes < 0 ? '-' : '+', off / 60 % 100,
                off % 60);
  DateTime whole = t.local;
  whole.millisecond = 0;  // to the second: the reader takes nothing finer
  return FormatIso(whole) + tail;
}

std::optional<LocalTime> ParseLocalTime(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS then Z or ±HH:MM
  LocalTime t;
  DateTime& d = t.local;
  // Twenty characters is the shortest form, date and time plus "Z", and the check also makes every
  // index tested here exist.
  if (s.size() < 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  if (!Digits(s, 0, 4, d.year) || !Digits(s, 5, 2, d.month) || !Digits(s, 8, 2, d.day) ||
      !Digits(s, 11, 2, d.hour) || !Digits(s, 14, 2, d.minute) || !Digits(s, 17, 2, d.second))
    return std::nullopt;
  if (!IsValidDateTime(d)) return std::nullopt;
  const std::string_view zone = s.substr(19);
  if (zone == "Z") return t;
  int h = 0, m = 0;
  // Otherwise only "±HH:MM" may follow, 25 characters in all; hours above 14 or minutes above 59
  // are refused, while "-00:00" means the same as "Z".
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
      !Digits(zone, 1, 2, h) || !Digits(zone, 4, 2, m) || h > 14 || m > 59)
    return std::nullopt;
  t.offsetMinutes = (zone[0] == '-' ? -1 : 1) * (h * 60 + m);
  return t;
}

double SecondsBetween(const LocalTime& a, const LocalTime& b) {
  // Each side becomes seconds on a common UTC scale by removing its offset: 14:00+01:00 and 13:00Z
  // give the same value, so their difference is 0.
  const double ua = ToOleDate(a.local) * 86400.0 - a.offsetMinutes * 60.0;
  const double ub = ToOleDate(b.local) * 86400.0 - b.offsetMinutes * 60.0;
  return ub - ua;
}

std::string_view StateName(StationState s) {
  switch (s) {
    case StationState::Guest: return "guest";
    case StationState::Admin: return "admin";
    case StationState::Break: return "break";
    case StationState::Maintenance: return "maintenance";
    // Falls through to "locked" after the switch, which also answers for any value outside the
    // enum.
    case StationState::Locked: break;
  }
  return "locked";
}

std::string EncodeStatus(const StationStatus& s) {
  json j = {{"pc", s.pc},
            {"uid", s.uid},
            {"state", StateName(s.state)},
            {"code", s.code},
            {"secondsLeft", s.secondsLeft ? json(*s.secondsLeft) : json(nullptr)},
            {"since", FormatLocalTime(s.since)},
            {"updated", FormatLocalTime(s.updated)},
            {"guarded", s.guarded},
            {"version", s.version}};
  // Optional keys are left out when empty or absent; the reader takes a missing key as none.
  // secondsLeft, by contrast, is always written, as null when unset, because the reader requires
  // that key.
  if (!s.macs.empty()) j["mac"] = s.macs;
  if (s.lastCommand) {
    j["lastCommand"] = {{"command", s.lastCommand->command},
                        {"at", FormatLocalTime(s.lastCommand->at)},
                        {"result", s.lastCommand->result}};
  }
  return Dump(j);
}

std::optional<StationStatus> DecodeStatus(std::string_view text) {
  const json j = ParseObject(text);
  if (j.is_null()) return std::nullopt;
  StationStatus s;
  const std::string *pc = String(j, "pc"), *uid = String(j, "uid"), *state = String(j, "state"),
                    *code = String(j, "code"), *version = String(j, "version");
  const std::optional<LocalTime> since = Time(j, "since"), updated = Time(j, "updated");
  const auto guarded = j.find("guarded");
  const auto left = j.find("secondsLeft");
  // Every required key must be present with its type; secondsLeft must be present too, but may be
  // null.
  if (!pc || !uid || !state || !code || !version || !since || !updated || guarded == j.end() ||
      !guarded->is_boolean() || left == j.end())
    return std::nullopt;
  if (*state == "locked") {
    s.state = StationState::Locked;
  } else if (*state == "guest") {
    s.state = StationState::Guest;
  } else if (*state == "admin") {
    s.state = StationState::Admin;
  } else if (*state == "break") {
    s.state = StationState::Break;
  } else if (*state == "maintenance") {
    s.state = StationState::Maintenance;
  } else {
    return std::nullopt;
  }
  if (left->is_number_integer()) {
    const auto v = left->get<std::int64_t>();
    if (v < 0 || v > INT32_MAX) return std::nullopt;
    s.secondsLeft = static_cast<std::int32_t>(v);
  } else if (!left->is_null()) {
    return std::nullopt;
  }
  s.pc = *pc;
  s.uid = *uid;
  s.code = *code;
  s.version = *version;
  s.since = *since;
  s.updated = *updated;
  s.guarded = guarded->get<bool>();
  if (const auto macs = j.find("mac"); macs != j.end()) {
    if (!macs->is_array() || macs->size() > kMaxMacs) return std::nullopt;
    for (const json& m : *macs) {
      const std::string* text = m.is_string() ? m.get_ptr<const std::string*>() : nullptr;
      // Each address must parse, but the text is kept as written, so "00:1a:..." is not rewritten
      // in the dash form.
      if (!text || !ParseMac(*text)) return std::nullopt;
      s.macs.push_back(*text);
    }
  }
  // A null lastCommand counts as none; any other value must be an object with command, result and
  // at.
  if (const auto last = j.find("lastCommand"); last != j.end() && !last->is_null()) {
    const std::string *command = last->is_object() ? String(*last, "command") : nullptr,
                      *result = last->is_object() ? String(*last, "result") : nullptr;
    const std::optional<LocalTime> at = last->is_object() ? Time(*last, "at") : std::nullopt;
    if (!command || !result || !at) return std::nullopt;
    s.lastCommand = CommandOutcome{*command, *at, *result};
  }
  return s;
}

bool IsStale(const StationStatus& s, const LocalTime& now) {
  const double age = SecondsBetween(s.updated, now);
  // age is now minus updated. With updated 10:00:00, a now of 10:00:31 gives 31, which is stale. A
  // report dated 10:06:00 when now is 10:00:00 gives -360, below -300, also stale.
  return age > kStaleAfterSeconds || age < -kMaxAheadSeconds;
}

std::string_view CommandName(const StationCommand& c) {
  if (std::holds_alternative<AddTimeCommand>(c)) return "addTime";
  if (std::holds_alternative<MessageCommand>(c)) return "message";
  if (std::holds_alternative<MaintenanceCommand>(c)) return "maintenance";
  if (const auto* power = std::get_if<PowerCommand>(&c)) {
    return power->restart ? "restart" : "shutdown";
  }
  // Only LockCommand is left once the other four alternatives are tested.
  return "lock";
}

std::string EncodeCommand(const StationCommand& c) {
  json j = {{"command", CommandName(c)}};
  // Each command writes just its own parameter; lock and the power commands carry only the name.
  if (const auto* add = std::get_if<AddTimeCommand>(&c)) j["minutes"] = add->minutes;
  if (const auto* message = std::get_if<MessageCommand>(&c)) j["text"] = message->text;
  if (const auto* maintenance = std::get_if<MaintenanceCommand>(&c)) j["on"] = maintenance->on;
  return Dump(j);
}

DecodedCommand DecodeCommand(std::string_view text) {
  DecodedCommand d;
  if (text.size() > kMaxStationFileBytes) {
    d.error = "file too large";
    return d;
  }
  const json j = ParseObject(text);
  if (j.is_null()) {
    d.error = "not a JSON object";
    return d;
  }
  const std::string* name = String(j, "command");
  if (!name) {
    d.error = "no command";
    return d;
  }
  // The name is kept before the arguments are checked, so an error can still report which command
  // was refused.
  d.name = *name;
  if (*name == "lock") {
    d.command = LockCommand{};
  } else if (*name == "addTime") {
    const auto m = j.find("minutes");
    if (m == j.end() || !m->is_number_integer()) {
      d.error = "minutes missing";
    } else if (const auto v = m->get<std::int64_t>(); v < kMinAddMinutes || v > kMaxAddMinutes) {
      d.error = "minutes out of range 1-600";
    } else {
      d.command = AddTimeCommand{static_cast<int>(v)};
    }
  } else if (*name == "message") {
    const std::string* t = String(j, "text");
    if (!t) {
      d.error = "text missing";
    } else if (Characters(*t) > kMaxMessageChars) {
      d.error = "text longer than 200 characters";
    } else {
      d.command = MessageCommand{*t};
    }
  } else if (*name == "maintenance") {
    const auto on = j.find("on");
    if (on == j.end() || !on->is_boolean()) {
      d.error = "on missing";
    } else {
      d.command = MaintenanceCommand{on->get<bool>()};
    }
  } else if (*name == "restart" || *name == "shutdown") {
    d.command = PowerCommand{*name == "restart"};
  } else {
    d.error = "unknown command";
  }
  return d;
}

std::optional<Mac> ParseMac(std::string_view text) {
  // Six pairs of hexadecimal digits joined by '-' or ':', the one joiner throughout.
  if (text.size() != 17) return std::nullopt;
  // 17 is six pairs plus five joiners. The joiner is taken from the first gap and then required at
  // positions 5, 8, 11 and 14, so "00-1A:2B-..." is refused.
  const char joiner = text[2];
  if (joiner != '-' && joiner != ':') return std::nullopt;
  Mac mac{};
  for (std::size_t i = 0; i < mac.size(); ++i) {
    if (i > 0 && text[i * 3 - 1] != joiner) return std::nullopt;
    int value = 0;
    for (const char c : text.substr(i * 3, 2)) {
      // Either letter case is accepted, e.g. "1a" and "1A" both give 26.
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    mac[i] = static_cast<std::uint8_t>(value);
  }
  return mac;
}

std::string FormatMac(const Mac& mac) {
  std::string text;
  for (std::size_t i = 0; i < mac.size(); ++i) {
    char pair[4];
    // Always upper case joined by '-', whatever form was parsed; pair holds "-XX" and its
    // terminator.
    std::snprintf(pair, sizeof pair, i ? "-%02X" : "%02X", mac[i]);
    text += pair;
  }
  return text;
}

std::array<std::uint8_t, kMagicPacketSize> MagicPacket(const Mac& mac) {
  std::array<std::uint8_t, kMagicPacketSize> packet{};
  std::fill_n(packet.begin(), 6, std::uint8_t{0xFF});
  for (std::size_t copy = 0; copy < 16; ++copy) {
    // Copy k begins at byte 6 + 6k, so the last copy ends exactly at byte 102.
    std::copy(mac.begin(), mac.end(), packet.begin() + 6 + copy * mac.size());
  }
  return packet;
}

std::string StationFile(std::string_view share, std::string_view folder, std::string_view pc) {
  std::string name;
  for (const char c : pc) {
    // Bytes of 0x80 and above are kept so UTF-8 names stay readable; '.', '\', '/' and ':' become
    // '_', so "..\PC" yields "___PC".
    const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
    name += safe ? c : '_';
  }
  // An empty name still gets its own file, "_.json", rather than the bare folder.
  if (name.empty()) name = "_";
  return std::string(share) + std::string(folder) + "\\" + name + ".json";
}

}  // namespace sentavo
