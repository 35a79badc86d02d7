// The lock window's texts that are not the guest's: the window's own names and the administrator's
// settings page, which stays Czech whatever language a guest chose (the guest's texts are in
// client/guest_texts.h). UTF-8.
#pragma once

#include <string_view>

#include "formats/defaults.h"

namespace sentavo::client::texts {

// Window and top bar.
inline constexpr std::string_view kApplicationTitle = "Sentavo";
inline constexpr std::string_view kWindowCaption = "Sentavo - Client - Korvalen";
inline constexpr std::string_view kVersion = "1.2";
inline constexpr std::string_view kLcdAtDesign = "00:00:00";
inline constexpr std::string_view kLocked = "locked";

// The settings page.
inline constexpr std::string_view kTabSheet2 = "Administrační režim - Nastavení";
inline constexpr std::string_view kAdminpass = " Administrační heslo: ";
inline constexpr std::string_view kNastaveni = " Nastavení: ";
inline constexpr std::string_view kServercestaLabel = "Cesta pro komunikaci se serverem:";
inline constexpr std::string_view kUserAds = " Práva posledního uživatele: ";
inline constexpr std::string_view kUidLabel = "Unikátní číslo aplikace:";
inline constexpr std::string_view kProvozLabel = "Provozovna:";
inline constexpr std::string_view kPozadiLabel = "Pozadí:";
inline constexpr std::string_view kKonecBut = "Konec";
inline constexpr std::string_view kPovolitVseBut = "Povolit vše";
inline constexpr std::string_view kOdhlasitAdmina = "Odhlásit admina";
inline constexpr std::string_view kZamknoutBut = "Zamknout";
inline constexpr std::string_view kZrusitBut = "Zrušit ochranu";
inline constexpr std::string_view kUlozitDefaultBut = "Uložit default";
inline constexpr std::string_view kUklidPoHostovi = "Úklid po hostovi";
inline constexpr std::string_view kPrestavkaNejvyse = "Přestávka nejvýše (min)";
// "Uložit default" with a longest break that is not a whole number of minutes in range.
inline constexpr std::string_view kBadBreakMinutes =
    "Přestávka nejvýše (min) musí být celé číslo od 0 do 120.";
inline constexpr std::string_view kNecinnost = "Nečinnost (min)";
inline constexpr std::string_view kBadIdleMinutes =
    "Nečinnost (min) musí být celé číslo od 0 do 120.";
inline constexpr std::string_view kOrderLink = "Objednat Sentavo můžete zde...";
// "Uložit default" with an empty administrator password.
inline constexpr std::string_view kEmptyPassword = "Heslo nesmí být prázdné.";
// "Uložit default" with a text that Sentavo.cfg cannot hold, followed by the character's name.
inline constexpr std::string_view kSettingsNotSavedPrefix =
    "Nastavení nebylo uloženo: tento znak nelze do souboru Sentavo.cfg zapsat: ";

// The one message box of the client.
inline constexpr std::string_view kGinaInstalled =
    "Byla instalována systémová součást Sentavo. Prosím restartujte PC pro zajištění bezpečnosti "
    "PC.";

}  // namespace sentavo::client::texts
