/*
 * Loads, checks and, where needed, draws and stores the installation's master key, then joins it
 * to the identifier text. ParseKey is the one check shared by both loaders: trailing CR and LF
 * stripped, then exactly kMasterKeyLength ASCII letters or digits.
 */
#include "client/master_password.h"

#include <algorithm>
#include <cctype>

#include "formats/secrets.h"

namespace sentavo::client {
namespace {

constexpr std::size_t kMaxKeyFileBytes = 64;

// Eleven letters and digits, a line end after them allowed.
std::optional<std::string> ParseKey(const std::vector<std::uint8_t>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.size() != kMasterKeyLength) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      }))
    return std::nullopt;
  return text;
}

}  // namespace

ReadResult FileMasterKeyStore::Read() {
  // The limit passed is one above the cap, so the size checks below can reject a file longer than
  // kMaxKeyFileBytes.
  return files_.Read(path_, kMaxKeyFileBytes + 1);
}

bool FileMasterKeyStore::Write(const std::string& key) {
  return files_.Replace(path_, std::span(reinterpret_cast<const std::uint8_t*>(key.data()),
                                         key.size())) == io::kOk;
}

std::optional<std::string> LoadOrDrawMasterKey(MasterKeyStore& store) {
  const ReadResult kept = store.Read();
  // A file that reads but is too long or fails ParseKey falls through to drawing and writing a new
  // key over it, as does a missing one.
  if (kept.error == io::kOk && kept.bytes.size() <= kMaxKeyFileBytes) {
    if (auto key = ParseKey(kept.bytes)) return key;
  } else if (kept.error != io::kOk && kept.error != io::kFileNotFound) {
    return std::nullopt;  // there, but held or barred: never drawn over
  }
  std::string drawn = DrawLettersAndDigits(kMasterKeyLength);
  if (!store.Write(drawn)) return std::nullopt;
  return drawn;
}

std::optional<std::string> ReadMasterKey(MasterKeyStore& store) {
  const ReadResult kept = store.Read();
  // Never draws: a missing file gives nothing too.
  if (kept.error != io::kOk || kept.bytes.size() > kMaxKeyFileBytes) return std::nullopt;
  return ParseKey(kept.bytes);
}

std::string MasterPassword(std::string_view key, std::string_view uidText) {
  // Plain concatenation with no separator: an 11-character key and a 4-character identifier give a
  // 15-character password.
  return std::string(key) + std::string(uidText);
}

}  // namespace sentavo::client
