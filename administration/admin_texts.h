// The administration program's own texts: captions of its windows and controls, and the messages
// it shows. The windows and the model take them from here, so a test can name the exact text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/defaults.h"

namespace sentavo::admin::text {

inline constexpr std::string_view kAppTitle = "Sentavo ADMIN";
inline constexpr std::string_view kErrorCaption = "Error";
inline constexpr std::string_view kInformationCaption = "Information";
inline constexpr std::string_view kOkButton = "OK";

// Messages.
inline constexpr std::string_view kDefaultPasswordWarning =
    "Používáte základní heslo \"vamor\", prosím změňte si jej!!!";
inline constexpr std::string_view kWrongPassword = "Chybné heslo.";
inline constexpr std::string_view kEmptyPassword = "Heslo nesmí být prázdné.";
// Pushed by both "Uložit kód" and "Tisk poukázek…" when no type is selected or the selected index
// is not below kCodeTypeCount; nothing is written in either case.
inline constexpr std::string_view kChooseCodeType = "Vyberte prosím typ kódu!";
// Checked after the type and before the name's form, so an empty name gets this message rather
// than kBadCodeName.
inline constexpr std::string_view kEnterCodeName = "Zadejte prosím označení kódu!";
// Shown when IsIssuableCodeName refuses the name; such a name would otherwise reach a path outside
// the code folder or a device.
inline constexpr std::string_view kBadCodeName =
    "Označení kódu nesmí obsahovat znaky \\ / : * ? \" < > | ani název zařízení.";
// Shown for a code name or establishment that AnyUnencodable finds outside Windows-1250. The
// record's date and time copies never trigger it: Storable turns their missing characters into
// "?".
inline constexpr std::string_view kUnstorableText =
    "Text obsahuje znaky, které nelze uložit (povolena je čeština a západoevropské znaky).";
// Shown when the code file was already there; the name is then not appended to the issued list
// again.
inline constexpr std::string_view kCodeReplaced = "Kód byl přepsán a aktivován.";
// Shown only for a file that did not exist before the save, and the new name is then appended once
// to the issued list.
inline constexpr std::string_view kCodeCreated = "Kód byl vytvořen a aktivován.";
inline constexpr std::string_view kSettingsSaved = "Změny uloženy.";
inline constexpr std::string_view kCodesListNotSaved =
    "Seznam vydaných kódů (codes.dat) nelze načíst, proto nebyl uložen.";
inline constexpr std::string_view kCodeFileMissing =
    "Soubor kódu nebyl nalezen; záznam byl odebrán.";
// "Kód <name> nelze odstranit: <the file system's reason>".
inline std::string CodeNotDeleted(std::string_view name, std::string_view reason) {
  return "Kód " + std::string(name) + " nelze odstranit: " + std::string(reason);
}
// A save or a deletion that the shared folder did not finish within share_work.h's limit.
inline constexpr std::string_view kShareWorkGivenUp =
    "Sdílená složka neodpovídá ani po 10 s; nic nebylo změněno.";
// Ends in ": " because a reason is appended to it. A save the shared folder did not finish in time
// reads "Kód nebyl uložen: Sdílená složka neodpovídá ani po 10 s; nic nebylo změněno."
inline constexpr std::string_view kCodeNotSaved = "Kód nebyl uložen: ";

// The login window.
inline constexpr std::string_view kLoginCaption = "Sentavo - Admin";
inline constexpr std::string_view kLoginGroup = " Přihlášení administrátora: ";
inline constexpr std::string_view kLoginLabel = "Administrátorské heslo:";
inline constexpr std::string_view kKonecBut = "Konec";
inline constexpr std::string_view kOveritKodBut = "Ověřit kód";

// The code-management window and its four tabs, in tab order.
inline constexpr std::string_view kCodeWindowCaption = "Správa uživatelských kódů";
// These four captions are in tab order. "Statistika" is kept with its own page's texts further
// down.
inline constexpr std::string_view kTabOverview = "Přehled";
inline constexpr std::string_view kTabIssued = "Vydané kódy";
inline constexpr std::string_view kTabCreation = "Vytváření kódů";
inline constexpr std::string_view kTabSettings = "Nastavení";

// "Přehled": the list's columns in order, the states, the actions and their messages.
inline constexpr std::string_view kColPocitac = "Počítač";
inline constexpr std::string_view kColStav = "Stav";
inline constexpr std::string_view kColKod = "Kód";
inline constexpr std::string_view kColZbyva = "Zbývá";
inline constexpr std::string_view kColOd = "Od";
inline constexpr std::string_view kColPosledniHlaseni = "Poslední hlášení";
inline constexpr std::string_view kColOchrana = "Ochrana";
inline constexpr std::string_view kStateLocked = "Zamčeno";
inline constexpr std::string_view kStateGuest = "Host";
inline constexpr std::string_view kStateAdmin = "Správce";
inline constexpr std::string_view kStateBreak = "Přestávka";
inline constexpr std::string_view kStateMaintenance = "Údržba";
inline constexpr std::string_view kStateUnavailable = "Nedostupný";
inline constexpr std::string_view kGuardedYes = "ano";
inline constexpr std::string_view kGuardedNo = "ne";
inline constexpr std::string_view kZamknout = "Zamknout";
inline constexpr std::string_view kPridatCas = "Přidat čas…";
inline constexpr std::string_view kZprava = "Zpráva…";
inline constexpr std::string_view kUdrzba = "Údržba";
// Takes the place of kUdrzba on the same button (ids::kUdrzba) for a PC that is out of service.
inline constexpr std::string_view kDoProvozu = "Do provozu";
inline constexpr std::string_view kRestartovat = "Restartovat";
inline constexpr std::string_view kVypnout = "Vypnout";
inline constexpr std::string_view kProbudit = "Probudit";
// The operator's confirmation before each of those acts on "PC1".
inline constexpr std::string_view kConfirmCaption = "Potvrzení";
// Each Confirm function builds the question asked before its action. For example,
// ConfirmRestartovat("PC1") gives "Restartovat počítač PC1? Probíhající období se ukončí."
inline std::string ConfirmUdrzba(std::string_view pc) {
  return "Převést počítač " + std::string(pc) +
         " do údržby? Probíhající období se ukončí a počítač přijme jen heslo správce.";
}
inline std::string ConfirmDoProvozu(std::string_view pc) {
  return "Vrátit počítač " + std::string(pc) + " do provozu?";
}
inline std::string ConfirmRestartovat(std::string_view pc) {
  return "Restartovat počítač " + std::string(pc) + "? Probíhající období se ukončí.";
}
inline std::string ConfirmVypnout(std::string_view pc) {
  return "Vypnout počítač " + std::string(pc) + "? Probíhající období se ukončí.";
}
inline std::string ConfirmProbudit(std::string_view pc) {
  return "Probudit počítač " + std::string(pc) + "?";
}
// "Probudit": the PC never reported an adapter, or a packet could not be sent.
inline std::string NoMacs(std::string_view pc) {
  // The PC's name is inserted as given. NoMacs("PC3") reads "Počítač PC3 nenahlásil žádnou síťovou
  // kartu, nelze jej probudit."
  return "Počítač " + std::string(pc) + " nenahlásil žádnou síťovou kartu, nelze jej probudit.";
}
inline std::string WakeNotSent(std::string_view address, int error) {
  return "Paket pro probuzení se nepodařilo odeslat na adresu " + std::string(address) +
         " (chyba " + std::to_string(error) + ").";
}
// Under the list: "Probudit (14:05:00): odesláno na 192.168.1.255, 255.255.255.255."
inline std::string WakeSent(std::string_view at, std::string_view addresses) {
  // Starts with kProbudit, so the line under the list names the action with the button's own
  // caption. The caller supplies the time and the joined address list.
  return std::string(kProbudit) + " (" + std::string(at) + "): odesláno na " +
         std::string(addresses) + ".";
}
inline constexpr std::string_view kAddTimeCaption = "Přidat čas";
// The 1–600 range appears in this prompt and again in kBadMinutes, so the two texts must be
// changed together.
inline constexpr std::string_view kAddTimePrompt = "Kolik minut přidat (1–600):";
inline constexpr std::string_view kMessageCaption = "Zpráva";
// The 200-character limit is stated here and in kLongMessage; both texts have to agree.
inline constexpr std::string_view kMessagePrompt = "Text zprávy (nejvýše 200 znaků):";
inline constexpr std::string_view kDialogOk = "OK";
inline constexpr std::string_view kDialogCancel = "Zrušit";
inline constexpr std::string_view kBadMinutes =
    "Zadejte prosím celý počet minut od 1 do 600. Nic nebylo odesláno.";
inline constexpr std::string_view kEmptyMessage = "Zpráva je prázdná. Nic nebylo odesláno.";
inline constexpr std::string_view kLongMessage =
    "Zpráva je delší než 200 znaků. Nic nebylo odesláno.";
inline constexpr std::string_view kNoSelection = "Vyberte prosím počítač v seznamu.";
// "Příkaz pro PC1 nelze zapsat: <the file system's reason>".
inline std::string CommandNotWritten(std::string_view pc, std::string_view reason) {
  // The reason is appended unchanged after the colon.
  return "Příkaz pro " + std::string(pc) + " nelze zapsat: " + std::string(reason);
}
// What the list's label says of the selected PC's commands.
inline constexpr std::string_view kLastCommandNone = "Poslední příkaz: žádný";
// Under the list when the folder holds more status files than it shows (kMaxStations, 500).
inline std::string StationsCut(std::size_t shown) {
  // Receives the number actually listed. StationsCut(500) gives "Zobrazeno prvních 500 počítačů."
  return "Zobrazeno prvních " + std::to_string(shown) + " počítačů.";
}
// Under the list while the shared folder does not answer its refresh, since the first that failed.
inline std::string ShareNotAnswering(std::string_view since) {
  return "Sdílená složka neodpovídá (od " + std::string(since) + ").";
}
inline constexpr std::string_view kResultDone = "provedeno";
inline constexpr std::string_view kResultRefused = "odmítnuto";
// "Odesláno: Zamknout (14:05:00), čeká na vyzvednutí." while the command file is there.
inline std::string CommandSent(std::string_view command, std::string_view at, bool pickedUp) {
  // `pickedUp` picks the ending. While the command file is still there, CommandSent("Zamknout",
  // "14:05:00", false) ends "čeká na vyzvednutí."; with true it ends "počítač si jej vyzvedl."
  return "Odesláno: " + std::string(command) + " (" + std::string(at) + "), " +
         (pickedUp ? "počítač si jej vyzvedl." : "čeká na vyzvednutí.");
}

// "Vydané kódy".
inline constexpr std::string_view kOdstranit = "Odstranit";
inline constexpr std::string_view kHledatLabel = "Hledat:";
// A font face name, not a caption. Courier New is monospaced, so every character of a listed code
// takes the same width.
inline constexpr std::string_view kIssuedListFont = "Courier New";

// "Statistika".
inline constexpr std::string_view kTabStatistics = "Statistika";
inline constexpr std::string_view kMesicLabel = "Měsíc:";
inline constexpr std::string_view kExportovatCsv = "Exportovat CSV…";
inline constexpr std::string_view kStatisticsStation = "Počítač";
inline constexpr std::string_view kStatisticsCode = "Kód";
inline constexpr std::string_view kColumnKind = "Druh";
inline constexpr std::string_view kColumnName = "Název";
inline constexpr std::string_view kColumnPeriods = "Období";
inline constexpr std::string_view kColumnMinutes = "Minut";
inline constexpr std::string_view kCsvFilter = "Soubory CSV (*.csv)";
// Minutes are 64-bit because they are summed over all files. StatisticsSummary(12, 340, 3, 0)
// gives "Celkem období: 12, minut: 340 (přečteno souborů: 3)". With unreadable = 1, ",
// nečitelných: 1" comes before the closing parenthesis.
inline std::string StatisticsSummary(int periods, std::int64_t minutes, int files, int unreadable) {
  std::string text = "Celkem období: " + std::to_string(periods) +
                     ", minut: " + std::to_string(minutes) +
                     " (přečteno souborů: " + std::to_string(files);
  if (unreadable > 0) text += ", nečitelných: " + std::to_string(unreadable);
  return text + ")";
}
inline std::string StatisticsExported(std::string_view path) {
  return "Tabulka byla uložena do souboru " + std::string(path) + ".";
}
inline std::string StatisticsNotExported(std::string_view path, std::string_view reason) {
  return "Tabulku nelze uložit do souboru " + std::string(path) + ": " + std::string(reason);
}

// "Tisk poukázek…".
inline constexpr std::string_view kTiskPoukazek = "Tisk poukázek…";
inline constexpr std::string_view kVoucherCaption = "Tisk poukázek";
inline constexpr std::string_view kVoucherCountLabel = "Počet poukázek (1–500):";
inline constexpr std::string_view kVoucherTisk = "Tisk…";
inline constexpr std::string_view kVoucherZavrit = "Zavřít";
// Stands as the dialog's info line while the typed count does not parse. It is also the error for
// "Tisk…" pressed with no valid count, in which case no code is issued.
inline constexpr std::string_view kVoucherCountRange = "Zadejte počet poukázek od 1 do 500.";
inline constexpr std::string_view kVoucherDocument = "Poukázky Sentavo";
// Used by OnPrinterUnavailable only when the reason it receives is empty; a non-empty reason goes
// into PrintNotStarted instead.
inline constexpr std::string_view kNoPrinter =
    "Není nainstalována žádná tiskárna. Žádný kód nebyl vydán.";
// The caller computes the pages rounded up, as (count + kSlipsPerPage - 1) / kSlipsPerPage, so a
// count one above a full page adds a second page.
inline std::string VoucherCountInfo(int count, int pages) {
  return "Poukázek: " + std::to_string(count) + ", stran A4: " + std::to_string(pages);
}
inline std::string PrintNotStarted(std::string_view reason) {
  return "Tisk nelze zahájit (" + std::string(reason) + "). Žádný kód nebyl vydán.";
}
// The path is the failing file, or the code folder when the failure names none. `issued` counts
// the codes written before the failure; OnVoucherPrint has already appended them to the list.
inline std::string VouchersNotIssued(std::string_view path, std::string_view reason, int issued) {
  return "Kódy nelze vydat: " + std::string(path) + ": " + std::string(reason) +
         ". Vydáno a zapsáno do seznamu: " + std::to_string(issued) + ".";
}
// The count is the number of slips on the printed sheet, which holds the names actually issued by
// the batch.
inline std::string VouchersPrinted(int count) {
  return "Vytištěno poukázek: " + std::to_string(count) +
         ". Jejich kódy jsou v seznamu vydaných kódů.";
}
// The codes stay issued even when printing fails, so this message reports how many are on the list
// rather than claiming none were made.
inline std::string VouchersNotPrinted(std::string_view reason, int count) {
  return "Tisk se nezdařil (" + std::string(reason) + "). Vydané kódy (" + std::to_string(count) +
         ") jsou v seznamu vydaných kódů.";
}

// "Vytváření kódů".
inline constexpr std::string_view kKodLabel = "Kód:";
inline constexpr std::string_view kRightsGroup = " Práva uživatele po přihlášení: ";
inline constexpr std::string_view kCanDivide = "Uživatel smí dělit dobu užití";
inline constexpr std::string_view kBudgetLabel = "Doba platnosti:";
// The budget is held in seconds. The hour buttons set hours × 3600, so "2. hodiny" stores 7200.
inline constexpr std::string_view kBudgetUnit = "vteřin";
inline constexpr std::string_view kTypeOnce = "Jednorázový";
inline constexpr std::string_view kTypeDaily = "Denní";
inline constexpr std::string_view kValidFrom = "Platnost od:";
inline constexpr std::string_view kValidTo = "Platnost do:";
// "Navrhnout" takes a suggested name, sets the validity window from now to seven days ahead and
// turns dividing on.
inline constexpr std::string_view kNavrhnout = "Navrhnout";
// These buttons call OnBudgetButton with 1, 2 or 3, giving a budget of 3600, 7200 or 10800
// seconds.
inline constexpr std::string_view kOneHour = "1. hodina";
inline constexpr std::string_view kTwoHours = "2. hodiny";
inline constexpr std::string_view kThreeHours = "3. hodiny";
inline constexpr std::string_view kUlozitKod = "Uložit kód";

// "Nastavení".
inline constexpr std::string_view kPasswordGroup = " Administrační heslo: ";
inline constexpr std::string_view kSettingsGroup = " Nastavení: ";
inline constexpr std::string_view kServerPathLabel = "Cesta pro komunikaci se serverem:";
inline constexpr std::string_view kBackgroundLabel = "Pozadí:";
inline constexpr std::string_view kEstablishmentLabel = "Provozovna:";
inline constexpr std::string_view kUlozitNastaveni = "Uložit nastavení";
inline constexpr std::string_view kProbouzetLabel = "Probouzet na adresu:";
// Text for a wake address that is neither empty nor IPv4; as its last sentence states, the whole
// settings save is refused.
inline constexpr std::string_view kBadWakeAddress =
    "Adresa pro probouzení musí být adresa IPv4 (například 192.168.1.255), nebo prázdná pro "
    "všechny sítě. Nastavení nebylo uloženo.";
// Caption of a group of sixteen boxes, asFrontApp first and then the rights set, starting at
// ids::kFirstPredprava.
inline constexpr std::string_view kPredpravaGroup =
    " Přednastavená práva PC (platná i po přihlášení): ";
inline constexpr std::string_view kOrderLink = "Objednat Sentavo můžete zde...";

}  // namespace sentavo::admin::text
