// The guest's texts in English for one visit: every Czech text has its English one, the switch
// shows the line on screen again in the other language, and the visit's end brings Czech back.
#include "client/guest_texts.h"
#include "client/warnings.h"
#include "client_fakes.h"

namespace sentavo::client::test {
namespace {

TEST(GuestTexts, EveryCzechTextHasItsOwnEnglishOne) {
  for (std::size_t i = 0; i < kGuestTextCount; ++i) {
    const auto key = static_cast<GuestText>(i);
    const std::string_view czech = GuestString(Language::Czech, key);
    const std::string_view english = GuestString(Language::English, key);
    EXPECT_FALSE(english.empty()) << czech;
    EXPECT_NE(english, czech) << "not translated: " << czech;
    EXPECT_EQ(KeyOfText(Language::English, english), key) << english;
    // What follows a text is written after it in both languages alike.
    EXPECT_EQ(czech.ends_with(' '), english.ends_with(' ')) << czech;
  }
  const struct {
    std::uint64_t ms;
    const char* czech;
    const char* english;
  } pauses[] = {
      {1000, "za 1 sekundu.", "in 1 second."},
      {30000, "za 30 sekund.", "in 30 seconds."},
      {120000, "za 2 minuty.", "in 2 minutes."},
      {900000, "za 15 minut.", "in 15 minutes."},
  };
  for (const auto& p : pauses) {
    EXPECT_TRUE(TooManyAttempts(Language::Czech, p.ms).ends_with(p.czech)) << p.ms;
    EXPECT_TRUE(TooManyAttempts(Language::English, p.ms).ends_with(p.english)) << p.ms;
  }
}

TEST_F(ClientTest, EnglishLastsTheVisitAndTheNextLockIsCzechAgain) {
  const auto english = [](GuestText key) { return GuestString(Language::English, key); };
  // Locked: the refusal already shown is shown again in English, and the next ones are English.
  Enter("999");
  ASSERT_EQ(screen.view().infoLabel.text, Czech(GuestText::CodeMissing));
  screen.OnLanguageClick();
  EXPECT_EQ(screen.view().language, Language::English);
  EXPECT_EQ(screen.view().infoLabel.text, english(GuestText::CodeMissing));
  EnterUnhurried("998");
  EXPECT_EQ(screen.view().infoLabel.text, english(GuestText::CodeMissing));
  // A switch during the clean-up: the line it covers comes back in the language chosen.
  screen.SetCleaning(true);
  screen.OnLanguageClick();
  EXPECT_EQ(screen.view().infoLabel.text, Czech(GuestText::CleaningUp));
  screen.SetCleaning(false);
  EXPECT_EQ(screen.view().infoLabel.text, Czech(GuestText::CodeMissing));
  screen.OnLanguageClick();
  EXPECT_EQ(screen.view().language, Language::English) << "a refusal is no end of the visit";

  PutCode("4712", IssuedCode(360));
  EnterUnhurried("4712");
  EXPECT_EQ(screen.view().infoLabel.text, english(GuestText::UserLoggedIn));
  EXPECT_TRUE(screen.view().smidelit.text.starts_with(english(GuestText::Reusable)));
  EXPECT_TRUE(screen.view().datod.text.starts_with(english(GuestText::ValidFrom)));
  screen.TakeRequests();
  Ticks(61);  // five minutes left
  bool warned = false;
  for (const ui::Request& r : screen.TakeRequests()) {
    if (const auto* n = std::get_if<ui::NoticeRequest>(&r)) {
      warned = n->text == WarningText(Language::English, Warning::FiveMinutes);
    }
  }
  EXPECT_TRUE(warned);
  EXPECT_TRUE(screen.view().trayHint.starts_with(english(GuestText::TrayTimeLeft)));

  // Back and forth within the visit: the details follow.
  screen.OnLanguageClick();
  EXPECT_TRUE(screen.view().smidelit.text.starts_with(Czech(GuestText::Reusable)));
  screen.OnLanguageClick();
  EXPECT_EQ(screen.view().infoLabel.text, english(GuestText::UserLoggedIn));

  screen.OnOdhlasitUseraClick();
  EXPECT_EQ(screen.view().language, Language::Czech);
  EXPECT_EQ(screen.view().infoLabel.text, Czech(GuestText::UserLoggedIn));
}

}  // namespace
}  // namespace sentavo::client::test
