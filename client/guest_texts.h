// Every text a guest sees on the lock screen, its notices and its tray icon, in one table per
// language. A guest may switch the lock screen to English for a visit ("English" / "Česky"); the
// administrator's settings page stays Czech (client/lock_screen_texts.h). UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sentavo::client {

enum class Language : std::uint8_t { Czech, English };

enum class GuestText : std::uint8_t {
  // The lock page and its buttons, the tray menu, the top bar.
  TabSheet1,
  Zamceno,
  Label1,
  OdhlasitUseraBut,
  PrihlasitBut,
  SkrytBut,
  PrestavkaBut,
  LanguageBut,  // the other language's name, in that language
  ZobrazitSentavo,
  TrialMode,
  // The information line.
  AdminLoggedIn,
  UserLoggedIn,
  CodeMissing,
  CodeUnreadable,
  ShareNotAnswering,
  AlreadyLoggedIn,
  WrongEstablishment,
  NotActive,
  NotToday,
  OutsideWindow,
  CodeExpired,
  CodeChangedByOperator,
  TimeUp,
  OnBreak,
  ReservedForBreak,
  Maintenance,
  Restarting,
  ShuttingDown,
  CleaningUp,
  // The accepted code's details.
  ValidFrom,
  ValidTo,
  Time,
  Reusable,
  OneTime,
  // The notices and the tray tip (followed by the time left).
  NoticeCaption,
  FiveMinutesLeft,
  OneMinuteLeft,
  IdleWarning,
  TrayTimeLeft,
  Count
};
inline constexpr std::size_t kGuestTextCount = static_cast<std::size_t>(GuestText::Count);

struct GuestTextEntry {
  GuestText key;
  std::string_view text;
};
using GuestTable = std::array<GuestTextEntry, kGuestTextCount>;

inline constexpr GuestTable kCzechTexts = {{
    {GuestText::TabSheet1, "Přihlášení"},
    {GuestText::Zamceno, "Tento počítač je uzamčen. Pro odemknutí zadejte Váš odemykací kód."},
    {GuestText::Label1, "Zadejte odemykací kód:"},
    {GuestText::OdhlasitUseraBut, "Odhlásit se"},
    {GuestText::PrihlasitBut, "Zkontrolovat"},
    {GuestText::SkrytBut, "Skrýt Sentavo"},
    {GuestText::PrestavkaBut, "Přestávka"},
    {GuestText::LanguageBut, "English"},
    {GuestText::ZobrazitSentavo, "Zobrazit Sentavo"},
    {GuestText::TrialMode, "ZKUŠEBNÍ REŽIM – klávesy ani části Windows se neblokují."},
    {GuestText::AdminLoggedIn, "Přihlášen ADMIN."},
    {GuestText::UserLoggedIn, "Přihlášen uživatel."},
    {GuestText::CodeMissing, "Zadaný odemykací kód neexistuje! Zadejte prosím platný kód."},
    {GuestText::CodeUnreadable, "Odemykací kód se nepodařilo načíst. Zkuste to prosím znovu."},
    {GuestText::ShareNotAnswering, "Sdílená složka neodpovídá. Zkuste to prosím za chvíli znovu."},
    {GuestText::AlreadyLoggedIn,
     "Uživatel je již v síti přihlášen. Použijte jiný kód, nebo se odhlašte na jiném PC."},
    {GuestText::WrongEstablishment,
     "Zadaný odemykací kód není platný pro tuto provozovnu! Zadejte prosím platný kód."},
    {GuestText::NotActive, "Zadaný odemykací kód je již neplatný! Zadejte prosím platný kód."},
    {GuestText::NotToday,
     "Zadaný odemykací kód je pro dnešek již neplatný! Zadejte prosím platný kód, nebo jej "
     "použijte zítra."},
    {GuestText::OutsideWindow, "Zadaný odemykací kód je mimo svou povolenou dobu platnosti."},
    {GuestText::CodeExpired, "Kód vypršel! Zadejte prosím platný kód."},
    {GuestText::CodeChangedByOperator, "Kód byl změněn správcem."},
    {GuestText::TimeUp,
     "Vypršela doba pro použití tohoto PC. Pro pokračování zadejte platný odemykací kód."},
    {GuestText::OnBreak, "Přestávka – čas se nepočítá. Pro pokračování zadejte svůj kód."},
    {GuestText::ReservedForBreak, "Počítač je rezervován do konce přestávky."},
    {GuestText::Maintenance, "Počítač je mimo provoz (údržba)."},
    {GuestText::Restarting, "Počítač se za 10 s restartuje."},
    {GuestText::ShuttingDown, "Počítač se za 10 s vypne."},
    {GuestText::CleaningUp, "Probíhá úklid po předchozím hostovi…"},
    {GuestText::ValidFrom, "Kód platí od: "},
    {GuestText::ValidTo, "Kód platí do: "},
    {GuestText::Time, " Čas: "},
    {GuestText::Reusable, "Uživatel smí kód použít opakovaně v rámci platnosti."},
    {GuestText::OneTime, "Kód je jednorázový, po odhlášení nebude možno jej použít!"},
    {GuestText::NoticeCaption, "Sentavo - upozornění"},
    {GuestText::FiveMinutesLeft, "Zbývá 5 minut."},
    {GuestText::OneMinuteLeft, "Zbývá 1 minuta."},
    {GuestText::IdleWarning,
     "Počítač se za 60 s uzamkne pro nečinnost. Pohněte myší, pokud u něj stále jste."},
    {GuestText::TrayTimeLeft, "Sentavo – zbývá "},
}};

inline constexpr GuestTable kEnglishTexts = {{
    {GuestText::TabSheet1, "Log in"},
    {GuestText::Zamceno, "This computer is locked. Enter your unlock code to unlock it."},
    {GuestText::Label1, "Enter the unlock code:"},
    {GuestText::OdhlasitUseraBut, "Log off"},
    {GuestText::PrihlasitBut, "Check"},
    {GuestText::SkrytBut, "Hide Sentavo"},
    {GuestText::PrestavkaBut, "Break"},
    {GuestText::LanguageBut, "Česky"},
    {GuestText::ZobrazitSentavo, "Show Sentavo"},
    {GuestText::TrialMode, "TRIAL MODE – neither keys nor parts of Windows are blocked."},
    {GuestText::AdminLoggedIn, "ADMIN logged in."},
    {GuestText::UserLoggedIn, "User logged in."},
    {GuestText::CodeMissing, "The unlock code entered does not exist! Please enter a valid code."},
    {GuestText::CodeUnreadable, "The unlock code could not be read. Please try again."},
    {GuestText::ShareNotAnswering,
     "The shared folder does not answer. Please try again in a moment."},
    {GuestText::AlreadyLoggedIn,
     "This user is already logged in on the network. Use another code, or log off on the other "
     "PC."},
    {GuestText::WrongEstablishment,
     "The unlock code entered is not valid for this establishment! Please enter a valid code."},
    {GuestText::NotActive,
     "The unlock code entered is no longer valid! Please enter a valid code."},
    {GuestText::NotToday,
     "The unlock code entered is no longer valid today! Please enter a valid code, or use it "
     "tomorrow."},
    {GuestText::OutsideWindow, "The unlock code entered is outside its permitted period of use."},
    {GuestText::CodeExpired, "The code has expired! Please enter a valid code."},
    {GuestText::CodeChangedByOperator, "The code was changed by the operator."},
    {GuestText::TimeUp, "The time for using this PC is up. Enter a valid unlock code to continue."},
    {GuestText::OnBreak, "Break – the time is not counted. Enter your code to continue."},
    {GuestText::ReservedForBreak, "This computer is reserved until the end of a break."},
    {GuestText::Maintenance, "This computer is out of service (maintenance)."},
    {GuestText::Restarting, "This computer restarts in 10 s."},
    {GuestText::ShuttingDown, "This computer shuts down in 10 s."},
    {GuestText::CleaningUp, "Cleaning up after the previous guest…"},
    {GuestText::ValidFrom, "Code valid from: "},
    {GuestText::ValidTo, "Code valid until: "},
    {GuestText::Time, " Time: "},
    {GuestText::Reusable, "You may use the code again and again while it is valid."},
    {GuestText::OneTime, "The code is single-use: once you log off, it cannot be used again!"},
    {GuestText::NoticeCaption, "Sentavo - notice"},
    {GuestText::FiveMinutesLeft, "5 minutes left."},
    {GuestText::OneMinuteLeft, "1 minute left."},
    {GuestText::IdleWarning,
     "This computer locks in 60 s for inactivity. Move the mouse if you are still here."},
    {GuestText::TrayTimeLeft, "Sentavo – left "},
}};

// Each table names every key once, in the order of the keys: a key left out or misplaced does
// not compile.
constexpr bool InKeyOrder(const GuestTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (static_cast<std::size_t>(table[i].key) != i || table[i].text.empty()) return false;
  }
  return true;
}
static_assert(InKeyOrder(kCzechTexts) && InKeyOrder(kEnglishTexts));

constexpr std::string_view GuestString(Language language, GuestText key) {
  const GuestTable& table = language == Language::English ? kEnglishTexts : kCzechTexts;
  return table[static_cast<std::size_t>(key)].text;
}

// The Czech text, which every lock screen shows until a guest chooses English.
constexpr std::string_view Czech(GuestText key) {
  return GuestString(Language::Czech, key);
}

// The entry closed after refusals: "… za 60 sekund" / "… in 60 seconds", "za 2 minuty" / "in 2
// minutes".
std::string TooManyAttempts(Language language, std::uint64_t pauseMs);

// The key whose text `text` is in `language`, if it is one of them: a line shown before a switch
// of language is shown again in the other.
std::optional<GuestText> KeyOfText(Language language, std::string_view text);

}  // namespace sentavo::client
