// The lock window as data: what every control shows. The Win32 window mirrors LockScreenView after
// every event and then carries out the model's requests (ui/requests.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "client/guest_texts.h"
#include "client/lock_screen_texts.h"
#include "formats/config_record.h"
#include "ui/color.h"
#include "ui/requests.h"
#include "ui/style.h"

namespace sentavo::client {

struct LabelView {
  std::string text;
  ui::TColor colour = ui::clWhite;
  bool visible = true;
  // Drawn without a background box. The detail labels take this from their text once a second:
  // an empty label must leave no box on the background picture.
  bool transparent = false;
  bool operator==(const LabelView&) const = default;
};

struct EditView {
  std::string text;
  bool enabled = true;
  bool operator==(const EditView&) const = default;
};

struct ButtonView {
  bool enabled = true;
  bool visible = true;
  bool operator==(const ButtonView&) const = default;
};

enum class Page { TabSheet1, TabSheet2 };

struct LockScreenView {
  // The form: stay-on-top while locked, normal otherwise; no border while locked, sizeable during
  // an administrator's period.
  bool stayOnTop = false;
  bool borderSizeable = false;
  // The pointer is held in the code entry's box (kPointerMinX…): the window confines it there
  // and puts the confinement back whenever the system clears it.
  bool holdPointer = false;

  // The top bar.
  std::string odpocetLED{texts::kLcdAtDesign};
  std::string hodinky{texts::kLcdAtDesign};
  std::string tit;
  // The library blocks nothing (its trial mode): a warning in red, for anyone in front of the PC.
  bool trialMode = false;

  // The page control; TabSheet2 is the settings page.
  bool tabSheet2Visible = false;
  Page activePage = Page::TabSheet1;

  // The guest's texts, and the button that switches them for this visit.
  Language language = Language::Czech;
  ButtonView languageBut;

  // TabSheet1, the lock screen.
  bool zamcenoVisible = true;
  LabelView infoLabel{"", ui::style::kLockInfo, /*visible=*/true, /*transparent=*/false};
  EditView kod;
  ButtonView odhlasitUseraBut{/*enabled=*/false, /*visible=*/true};
  ButtonView prihlasitBut;
  ButtonView skrytBut{/*enabled=*/true, /*visible=*/false};
  // "Přestávka": shown during a guest's period where the settings allow a break.
  ButtonView prestavkaBut{/*enabled=*/true, /*visible=*/false};
  LabelView datod{"", ui::style::kLockPeriod, /*visible=*/true, /*transparent=*/true};
  LabelView datdo{"", ui::style::kLockPeriod, /*visible=*/true, /*transparent=*/true};
  LabelView smidelit{"", ui::style::kLockPeriod, /*visible=*/true, /*transparent=*/true};
  std::string backgroundPicture;  // shown in pozadi; empty for the built-in picture
  std::string logoFile;           // shown in LogoBig; empty for none

  // The tray icon's tip: the time left while a guest's period runs.
  std::string trayHint{texts::kApplicationTitle};

  // TabSheet2, the settings page.
  std::string adminheslo;
  std::string servercesta = "C:\\";
  std::string provoz;
  std::string pozadiFile;
  std::string uid;
  // The sixteen check boxes: asFrontApp, then the rights set in order.
  SwitchSet switches = kDefaultSwitches;
  // The guard's clean-up after each guest (SentavoGuard.cfg).
  bool uklidPoHostovi = false;
  // "Přestávka nejvýše (min)" as typed (SentavoGuard.cfg).
  std::string prestavkaNejvyse = "10";
  // "Nečinnost (min)" as typed (SentavoGuard.cfg).
  std::string necinnost = "10";

  bool operator==(const LockScreenView&) const = default;
};

// Every field of the view, once, in the order it travels on the guard's pipe: the encoder, the
// decoder and the tests walk this list (and a test holds it to the struct's own count, below).
// `View` is LockScreenView, const or not; `visit` takes each field by reference.
template <class View, class Visit>
void ForEachField(View& v, Visit&& visit) {
  visit(v.stayOnTop);
  visit(v.borderSizeable);
  visit(v.holdPointer);
  visit(v.odpocetLED);
  visit(v.hodinky);
  visit(v.tit);
  visit(v.trialMode);
  visit(v.tabSheet2Visible);
  visit(v.activePage);
  visit(v.language);
  visit(v.languageBut);
  visit(v.zamcenoVisible);
  visit(v.infoLabel);
  visit(v.kod);
  visit(v.odhlasitUseraBut);
  visit(v.prihlasitBut);
  visit(v.skrytBut);
  visit(v.prestavkaBut);
  visit(v.datod);
  visit(v.datdo);
  visit(v.smidelit);
  visit(v.backgroundPicture);
  visit(v.logoFile);
  visit(v.adminheslo);
  visit(v.servercesta);
  visit(v.provoz);
  visit(v.pozadiFile);
  visit(v.uid);
  visit(v.switches);
  visit(v.uklidPoHostovi);
  visit(v.prestavkaNejvyse);
  visit(v.necinnost);
  visit(v.trayHint);
}

// How many fields an aggregate has: T{AnyField{}, …} compiles for as many as it has and no more.
// The tests hold ForEachField to it, so that a field left out of the list does not go unseen.
namespace detail {
struct AnyField {
  template <class T>
  operator T() const;
};
template <class T, class... A>
constexpr std::size_t FieldCount() {
  if constexpr (requires { T{A{}..., AnyField{}}; }) {
    return FieldCount<T, A..., AnyField>();
  } else {
    return sizeof...(A);
  }
}
}  // namespace detail
inline constexpr std::size_t kViewFieldCount = detail::FieldCount<LockScreenView>();

// The page the window makes active after a change: the settings page only while its tab is
// shown; none leaves the page control as it is.
inline std::optional<Page> PageToActivate(const LockScreenView& v) {
  if (v.activePage == Page::TabSheet1 || v.tabSheet2Visible) return v.activePage;
  return std::nullopt;
}

}  // namespace sentavo::client
