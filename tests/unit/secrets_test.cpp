/*
 * Checks password storage and random name drawing. A hashed password is salted, so two hashes of
 * one text differ, and PasswordMatches accepts a stored hash or plain text only for exactly the
 * same entered text. Drawn suggestions, batch names and letter-and-digit keys keep their lengths
 * and character sets across repeated draws.
 */
#include "formats/secrets.h"

#include <gtest/gtest.h>

#include <set>

namespace sentavo {
namespace {

TEST(Secrets, AStoredPasswordMatchesOnlyItsOwnTextWhetherHashedOrPlain) {
  const std::string hashed = HashPassword("Heslo-42");
  EXPECT_TRUE(IsPasswordHash(hashed));
  EXPECT_LE(hashed.size(), 255u) << "must fit the configuration record's text field";
  EXPECT_NE(hashed, HashPassword("Heslo-42")) << "each hash has its own salt";
  struct Case {
    std::string stored, entered;
    bool matches;
  } cases[] = {
      {hashed, "Heslo-42", true},
      {hashed, "heslo-42", false},
      {hashed, "Heslo-42 ", false},
      {hashed, "", false},
      {"vamor", "vamor", true},
      {"vamor", "Vamor", false},
      {"", "", true},
      {"$argon2id$v=19$garbage", "x", false},
  };
  // Plain stored text is compared as it is, an empty stored password matches only empty input, and
  // text shaped like an argon2id hash but malformed matches nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordMatches(c.stored, c.entered), c.matches) << c.stored << " / " << c.entered;
  }
}

// Drawn names keep the shapes the programs promise: a suggestion 1 to 10 digits without a leading
// zero, a batch name 12 digits with a first digit that is not 0; and draws do not repeat.
TEST(Secrets, DrawnNamesHaveTheirShapeAndDoNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string suggestion = DrawSuggestedName();
    ASSERT_TRUE(suggestion.size() >= 1 && suggestion.size() <= 10) << suggestion;
    ASSERT_TRUE(suggestion == "0" || suggestion[0] != '0') << suggestion;
    // A suggestion is at most 2147483646, one below the largest 32-bit signed value.
    ASSERT_LE(std::stoull(suggestion), 2147483646ull);
    const std::string batch = DrawBatchName();
    ASSERT_EQ(batch.size(), kBatchNameDigits) << batch;
    ASSERT_EQ(batch.find_first_not_of("0123456789"), std::string::npos) << batch;
    ASSERT_NE(batch[0], '0');
    EXPECT_TRUE(seen.insert(batch).second) << "a 40-bit name drawn twice in 2000: " << batch;
  }
  const std::string key = DrawLettersAndDigits(11);
  EXPECT_EQ(key.size(), 11u);
  for (const char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << key;
  EXPECT_NE(key, DrawLettersAndDigits(11));
}

}  // namespace
}  // namespace sentavo
