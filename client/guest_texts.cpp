/*
 * Builds the pause notice from a number and finds a shown text's key, both using the per-language
 * tables from the header.
 */
#include "client/guest_texts.h"

namespace sentavo::client {

std::string TooManyAttempts(Language language, std::uint64_t pauseMs) {
  // Both counts round up: a 90,001 ms pause gives 91 seconds, shown in seconds; a 120,000 ms pause
  // gives 120 seconds, shown as 2 minutes.
  const std::uint64_t seconds = (pauseMs + 999) / 1000;
  const std::uint64_t minutes = (seconds + 59) / 60;
  const bool inSeconds = seconds < 120;
  if (language == Language::English) {
    const std::uint64_t n = inSeconds ? seconds : minutes;
    return "Too many invalid attempts. Please try again in " + std::to_string(n) +
           (inSeconds ? (n == 1 ? " second." : " seconds.") : " minutes.");
  }
  std::string when;
  if (inSeconds) {
    // Czech takes one ending for 1, another for 2 to 4, and a third for 5 or more.
    when = std::to_string(seconds) + (seconds == 1   ? " sekundu"
                                      : seconds <= 4 ? " sekundy"
                                                     : " sekund");
  } else {
    // Minutes are at least 2 here, so only the 2–4 and 5+ endings are needed.
    when = std::to_string(minutes) + (minutes <= 4 ? " minuty" : " minut");
  }
  return "Příliš mnoho neplatných pokusů. Zkuste to prosím znovu za " + when + ".";
}

std::optional<GuestText> KeyOfText(Language language, std::string_view text) {
  const GuestTable& table = language == Language::English ? kEnglishTexts : kCzechTexts;
  // The first entry with equal text wins; a text in no entry, such as a TooManyAttempts line,
  // gives none.
  for (const GuestTextEntry& entry : table) {
    if (entry.text == text) return entry.key;
  }
  return std::nullopt;
}

}  // namespace sentavo::client
