// The lock window's events as data: one value for each call the window makes on its model, so that
// a call can be carried to a model in another process and made there exactly as it was made here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "client/lock_screen_view.h"
#include "client/ports.h"

namespace sentavo::client {

// The numbers travel on the guard's pipe and never change.
enum class LockEventKind : std::uint8_t {
  FirstShow = 1,
  KodChanged,
  KodEnter,
  PrihlasitClick,
  OdhlasitUseraClick,
  SkrytClick,
  HotKey,
  ZobrazitSentavo,
  CheckBoxChanged,
  Zamknout,
  PovolitVse,
  Zrusit,
  Konec,
  OdhlasitAdmina,
  UlozitDefault,
  OrderLink,
  AdminhesloChanged,
  ProvozChanged,
  ServercestaChanged,
  ServercestaExit,
  PozadiFileChanged,
  PozadiFilePicked,
  // Where the pointer is now: the guard's model keeps it on the code entry (Timer2) from it.
  Pointer,
  UklidPoHostoviChanged,
  PrestavkaClick,
  PrestavkaNejvyseChanged,
  // The seconds since the guest last touched the keyboard or the pointer, before each Timer1.
  InputIdle,
  NecinnostChanged,
  // "English" / "Česky": the guest's texts in the other language until the visit ends.
  LanguageClick,
};

// What an event carries besides its kind.
enum class Payload : std::uint8_t { None, Text, CheckBox, Flag, Point, Count };
// Which control raises it, so that a model run for another process takes no event its window
// could not have raised: always (the window, the hot key, the tray), the code entry while it is
// enabled, a button while it is shown and enabled, or the settings page while it is shown.
enum class Raiser : std::uint8_t { Always, CodeEntry, Button, SettingsPage };

struct LockEventInfo {
  LockEventKind kind;
  Payload payload;
  Raiser raiser;
  ButtonView LockScreenView::*button = nullptr;  // Raiser::Button
};

// Every event of the lock window, once, in the order of their numbers.
inline constexpr LockEventInfo kLockEvents[] = {
    {LockEventKind::FirstShow, Payload::None, Raiser::Always},
    {LockEventKind::KodChanged, Payload::Text, Raiser::CodeEntry},
    {LockEventKind::KodEnter, Payload::None, Raiser::CodeEntry},
    {LockEventKind::PrihlasitClick, Payload::None, Raiser::Button, &LockScreenView::prihlasitBut},
    {LockEventKind::OdhlasitUseraClick, Payload::None, Raiser::Button,
     &LockScreenView::odhlasitUseraBut},
    {LockEventKind::SkrytClick, Payload::None, Raiser::Button, &LockScreenView::skrytBut},
    {LockEventKind::HotKey, Payload::None, Raiser::Always},
    {LockEventKind::ZobrazitSentavo, Payload::None, Raiser::Always},
    {LockEventKind::CheckBoxChanged, Payload::CheckBox, Raiser::SettingsPage},
    {LockEventKind::Zamknout, Payload::None, Raiser::SettingsPage},
    {LockEventKind::PovolitVse, Payload::None, Raiser::SettingsPage},
    {LockEventKind::Zrusit, Payload::None, Raiser::SettingsPage},
    {LockEventKind::Konec, Payload::None, Raiser::SettingsPage},
    {LockEventKind::OdhlasitAdmina, Payload::None, Raiser::SettingsPage},
    {LockEventKind::UlozitDefault, Payload::None, Raiser::SettingsPage},
    {LockEventKind::OrderLink, Payload::None, Raiser::SettingsPage},
    {LockEventKind::AdminhesloChanged, Payload::Text, Raiser::SettingsPage},
    {LockEventKind::ProvozChanged, Payload::Text, Raiser::SettingsPage},
    {LockEventKind::ServercestaChanged, Payload::Text, Raiser::SettingsPage},
    {LockEventKind::ServercestaExit, Payload::None, Raiser::SettingsPage},
    {LockEventKind::PozadiFileChanged, Payload::Text, Raiser::SettingsPage},
    {LockEventKind::PozadiFilePicked, Payload::Text, Raiser::SettingsPage},
    {LockEventKind::Pointer, Payload::Point, Raiser::Always},
    {LockEventKind::UklidPoHostoviChanged, Payload::Flag, Raiser::SettingsPage},
    {LockEventKind::PrestavkaClick, Payload::None, Raiser::Button, &LockScreenView::prestavkaBut},
    {LockEventKind::PrestavkaNejvyseChanged, Payload::Text, Raiser::SettingsPage},
    {LockEventKind::InputIdle, Payload::Count, Raiser::Always},
    {LockEventKind::NecinnostChanged, Payload::Text, Raiser::SettingsPage},
    {LockEventKind::LanguageClick, Payload::None, Raiser::Button, &LockScreenView::languageBut},
};
inline constexpr std::uint8_t kLastLockEventKind =
    static_cast<std::uint8_t>(std::size(kLockEvents));

constexpr const LockEventInfo& InfoOf(LockEventKind kind) {
  return kLockEvents[static_cast<std::size_t>(kind) - 1];
}

struct LockEvent {
  LockEventKind kind = LockEventKind::FirstShow;
  std::string text;         // the *Changed events and PozadiFilePicked
  std::uint32_t index = 0;  // CheckBoxChanged: the switch, below kSwitchCount; InputIdle: seconds
  bool checked = false;     // CheckBoxChanged, UklidPoHostoviChanged
  ScreenPoint point;        // Pointer
  bool operator==(const LockEvent&) const = default;
};

inline LockEvent MakeEvent(LockEventKind kind, std::string text = {}) {
  LockEvent e;
  e.kind = kind;
  e.text = std::move(text);
  return e;
}

// Whether the window showing `view` could have raised `event`: its control is there and takes
// input. A model run for another process takes no event its window could not have raised,
// whoever sends it.
bool WindowCouldRaise(const LockScreenView& view, const LockEvent& event);

}  // namespace sentavo::client
