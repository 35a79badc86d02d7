#include "client/code_check.h"

#include <algorithm>
#include <cmath>

#include "client/lock_screen_texts.h"
#include "client/master_password.h"
#include "formats/code_name.h"
#include "formats/cp1250.h"
#include "formats/validity.h"

namespace sentavo::client {
namespace {

// The small letter of a Windows-1250 letter (Czech, Slovak, Polish, Hungarian, ...); other bytes
// stay as they are.
unsigned char LowerCp1250(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  switch (c) {
    case 0x8A:  // Š
    case 0x8C:  // Ś
    case 0x8D:  // Ť
    case 0x8E:  // Ž
    case 0x8F:  // Ź
      return c + 0x10;
    case 0xA3: return 0xB3;  // Ł
    case 0xA5: return 0xB9;  // Ą
    case 0xAA: return 0xBA;  // Ş
    case 0xAF: return 0xBF;  // Ż
    case 0xBC: return 0xBE;  // Ľ
    default: return c;
  }
}

// Names compared as the file system compares them, regardless of letter case: through Windows-1250,
// which holds every name the administration program issues; other names by ASCII letters only.
bool SameNameInAnyCase(std::string_view a, std::string_view b) {
  std::string x(a), y(b);
  bool cp1250 = true;
  try {
    x = Utf8ToCp1250(a);
    y = Utf8ToCp1250(b);
  } catch (const TextEncodingError&) {
    x = a, y = b, cp1250 = false;
  }
  const auto lower = [cp1250](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return cp1250 ? LowerCp1250(c) : (c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  };
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(),
                                            [&](char p, char q) { return lower(p) == lower(q); });
}

}  // namespace

bool CodeCheck::IsMasterPassword(std::string_view entered, std::string_view uid) const {
  return masterKey_ && entered == MasterPassword(*masterKey_, uid);
}

// The file found must carry the typed name itself, in any letter case. A volume with short names
// opens "1234567890.dat" for "123456~1" too, and that would shrink the space a guest must guess
// to almost nothing.
std::optional<std::string> CodeCheck::Find(const std::string& server,
                                           const std::string& code) const {
  const std::string path = CodeFilePath(server, code, FolderJoin::AlwaysSeparator);
  if (!IsLookupCodeName(code) || !files_.IsFile(path)) return std::nullopt;
  const auto real = files_.RealName(path);
  if (!real || !SameNameInAnyCase(*real, code + ".dat")) return std::nullopt;
  return path;
}

std::optional<TCodeRecord> CodeCheck::Read(const std::string& path) const {
  const ReadResult read = ReadRecordFile(files_, path, kCodeRecordSize);
  return read.error == io::kOk ? DecodeCodeRecord(read.bytes) : std::nullopt;
}

std::optional<GuestText> CodeCheck::Refusal(TCodeRecord& record, const DateTime& now,
                                            std::string_view provoz,
                                            const std::function<void()>& renewed) const {
  if (record.loggedIn && ClaimedElsewhere(record, now)) return GuestText::AlreadyLoggedIn;
  if (record.establishment != provoz) return GuestText::WrongEstablishment;
  if (record.codeType == kCodeTypeDaily) {
    // Renewed on its first use of a calendar day; later the same day it passes only with time
    // left, which a guest who may split the time takes in several sittings.
    const auto lastUse = FromOleDate(record.lastUse);
    if (lastUse && DateKey(*lastUse) < DateKey(now)) {
      record.secondsLeft = record.dailySeconds;
      record.active = true;
      record.lastUse = ToOleDate(now);
      renewed();
    } else if (!record.active || record.secondsLeft <= 0) {
      return GuestText::NotToday;
    }
  } else if (!record.active) {
    return GuestText::NotActive;
  }
  if (!CodeInsideValidityWindow(record, now)) return GuestText::OutsideWindow;
  return std::nullopt;
}

// A claim whose lastUse is more than five minutes behind this PC's clock is no live client's; one
// that lies ahead of it may be another PC's with a clock set later, so it still counts.
bool CodeCheck::ClaimedElsewhere(const TCodeRecord& record, const DateTime& now) const {
  const auto lastUse = FromOleDate(record.lastUse);
  if (!lastUse) return false;  // no live client writes a moment that is not one
  const double behind = std::round((ToOleDate(now) - ToOleDate(*lastUse)) * 86'400);
  return behind <= kStaleClaimSeconds;
}

}  // namespace sentavo::client
