/*
 * Maps TConfigRecord to and from its fixed 1040-byte layout, and links the record to the client's
 * settings controls. Decoding feeds ClientSettingsFromRecord, and ClientRecordFromSettings feeds
 * encoding. The two administrator-password helpers decide what a settings box means and what a
 * save writes for it.
 */
#include "formats/config_record.h"

#include "formats/binio.h"
#include "formats/cp1250.h"
#include "formats/secrets.h"

namespace sentavo {
namespace {
// Byte offsets into the record: one flag, then one flag per right from byte 1, then the four text
// fields 256 bytes apart.
constexpr std::size_t kAsFrontApp = 0, kRightsAt = 1, kAdminPassword = 16, kEstablishment = 272,
                      kServerPath = 528, kBackgroundFile = 784;
}  // namespace

std::optional<TConfigRecord> DecodeConfigRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kConfigRecordSize) return std::nullopt;
  // Bytes past the first 1040 are ignored.
  const auto b = bytes.first(kConfigRecordSize);
  using namespace binio;
  TConfigRecord r;
  r.asFrontApp = GetBool(b, kAsFrontApp);
  for (std::size_t i = 0; i < kRightsCount; ++i) r.rights[i] = GetBool(b, kRightsAt + i);
  r.adminPassword = GetText(b, kAdminPassword);
  r.establishment = GetText(b, kEstablishment);
  r.serverPath = GetText(b, kServerPath);
  r.backgroundFile = GetText(b, kBackgroundFile);
  return r;
}

ConfigRecordBytes EncodeConfigRecord(const TConfigRecord& r) {
  // Zero-initialised, so every byte that no field writes stays zero.
  ConfigRecordBytes bytes{};
  const std::span<std::uint8_t> b(bytes);
  using namespace binio;
  PutBool(b, kAsFrontApp, r.asFrontApp);
  for (std::size_t i = 0; i < kRightsCount; ++i) PutBool(b, kRightsAt + i, r.rights[i]);
  PutText(b, kAdminPassword, r.adminPassword);
  PutText(b, kEstablishment, r.establishment);
  PutText(b, kServerPath, r.serverPath);
  PutText(b, kBackgroundFile, r.backgroundFile);
  return bytes;
}

std::string WithTrailingBackslash(std::string path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

bool AdminPasswordMatches(std::string_view box, bool typed, std::string_view entered) {
  // A typed text is what it says, even one that begins like a hash.
  return typed ? box == entered : PasswordMatches(box, entered);
}

std::string AdminPasswordField(std::string_view box, bool typed) {
  // A hash read from the file is kept unchanged, so saving without touching the box does not hash
  // a hash.
  if (!typed && IsPasswordHash(box)) return std::string(box);
  const std::string password = CutToChars(box, binio::kMaxTextLength);
  Utf8ToCp1250(password);  // throws for a character the field could not hold
  return HashPassword(password);
}

ClientSettings ClientSettingsFromRecord(const TConfigRecord& r) {
  ClientSettings s;
  s.switches = SwitchesOf(r.asFrontApp, r.rights);
  s.provoz = r.establishment;
  s.adminheslo = r.adminPassword;
  s.pozadiFile = r.backgroundFile;
  s.servercesta = WithTrailingBackslash(r.serverPath);
  return s;
}

TConfigRecord ClientRecordFromSettings(ClientSettings& s) {
  // Normalised first so that the record and the box end up with the same text: "C:\S" becomes
  // "C:\S\" in both.
  s.servercesta = WithTrailingBackslash(std::move(s.servercesta));
  TConfigRecord r;
  r.asFrontApp = s.switches[kAsFrontAppSwitch];
  r.rights = RightsOf(s.switches);
  r.establishment = s.provoz;
  r.adminPassword = s.adminheslo;
  r.backgroundFile = s.pozadiFile;
  r.serverPath = s.servercesta;
  return r;
}

}  // namespace sentavo
