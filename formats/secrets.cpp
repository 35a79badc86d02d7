#include "formats/secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace sentavo {
namespace {

// Safe to call from any thread and as often as wanted; libsodium initialises once.
void Ready() {
  if (sodium_init() < 0) throw std::runtime_error("the cryptographic library cannot start");
}

constexpr std::string_view kLettersAndDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::uint32_t RandomBelow(std::uint32_t upperBound) {
  Ready();
  return randombytes_uniform(upperBound);
}

std::string DrawSuggestedName() {
  return std::to_string(RandomBelow(2147483647u));
}

// 10^11 + a number below 9 * 10^11, drawn as its high and low six digits, each uniform: the sum
// is uniform over every 12-digit number, with no modulo anywhere.
std::string DrawBatchName() {
  const std::uint64_t high = RandomBelow(900'000u);
  const std::uint64_t low = RandomBelow(1'000'000u);
  return std::to_string(100'000'000'000ull + high * 1'000'000ull + low);
}

std::string DrawLettersAndDigits(std::size_t length) {
  std::string text(length, '\0');
  for (char& c : text) c = kLettersAndDigits[RandomBelow(kLettersAndDigits.size())];
  return text;
}

std::string HashPassword(std::string_view password) {
  Ready();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("not enough memory to hash the password");
  }
  return out;
}

bool IsPasswordHash(std::string_view stored) {
  return stored.starts_with("$argon2");
}

bool PasswordMatches(std::string_view stored, std::string_view entered) {
  if (!IsPasswordHash(stored)) return stored == entered;
  Ready();
  // libsodium wants a terminated string; a stored text is short (the field holds 255 characters).
  const std::string hash(stored);
  return crypto_pwhash_str_verify(hash.c_str(), entered.data(), entered.size()) == 0;
}

}  // namespace sentavo
