// Everything secret goes through libsodium: numbers drawn from the system's cryptographic random
// source (code names, the master password's per-installation part) and the administrator
// password's hash in Sentavo.cfg. Nothing here is a generator or a hash of our own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sentavo {

// A number drawn uniformly from 0 to upperBound - 1, without a modulo's bias; upperBound >= 1.
std::uint32_t RandomBelow(std::uint32_t upperBound);

// "Navrhnout": 0 to 2147483646 in decimal, 1 to 10 digits, no leading zeros.
std::string DrawSuggestedName();
// A name of a batch or a voucher: 12 decimal digits, the first not 0 (about 40 bits).
std::string DrawBatchName();
inline constexpr std::size_t kBatchNameDigits = 12;

// `length` letters and digits (A-Z, a-z, 0-9), each drawn uniformly.
std::string DrawLettersAndDigits(std::size_t length);

// The stored form of a password: libsodium's Argon2id string with its interactive limits, about
// 97 ASCII characters, beginning with "$argon2".
std::string HashPassword(std::string_view password);
// Whether a stored password is a hash; anything else is an old file's plain password.
bool IsPasswordHash(std::string_view stored);
// The one test of a typed password against a stored one, hashed or plain.
bool PasswordMatches(std::string_view stored, std::string_view entered);

}  // namespace sentavo
