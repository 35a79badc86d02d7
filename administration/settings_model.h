// "Nastavení" of the code-management window: Sentavo.cfg's fields as the operator edits them, the
// administrator password in force, and the save. The other tabs read the shared folder and the
// establishment from here through SharedSettings.
#pragma once

#include <string>
#include <string_view>

#include "administration/admin_state.h"
#include "formats/rights.h"

namespace sentavo::admin {

struct SettingsTab {
  // The password box: Sentavo.cfg's field as read (a hash, or an old file's plain password) until
  // the operator types there.
  std::string adminheslo;
  std::string servercesta = "C:\\";
  std::string pozadiFile;
  std::string provoz;
  // Where "Probudit" sends its packets: one IPv4 address, or empty for every broadcast.
  std::string probouzet;
  // The hidden group predprava: asFrontApp then the rights set; never shown, never changed.
  SwitchSet predprava = kDefaultSwitches;
  bool predpravaVisible = false;
};

// What the other tabs take from "Nastavení".
class SharedSettings {
 public:
  // The saved shared folder, ending in a backslash; the one typed while none is saved. The
  // overview reads it every 2 seconds, and each half-typed network path would be looked up on
  // the way.
  virtual std::string Share() const = 0;
  // The shared folder as typed, saved or not: where "Uložit kód" writes and "Odstranit" deletes.
  virtual const std::string& CodeFolder() const = 0;
  // "Provoz" as typed: the establishment every issued record carries.
  virtual const std::string& Establishment() const = 0;
  // The wake-up's address as saved (SentavoAdmin.cfg); empty: every broadcast.
  virtual const std::string& WakeAddress() const = 0;

 protected:
  ~SharedSettings() = default;
};

class SettingsModel final : public SharedSettings {
 public:
  explicit SettingsModel(AdminState& state);
  SettingsModel(const SettingsModel&) = delete;
  SettingsModel& operator=(const SettingsModel&) = delete;

  const SettingsTab& view() const { return view_; }

  // Each showing of the login window: the tab takes the configuration file's values (the
  // default password when there is none), and the default password is warned about. Throws
  // FileError.
  void ReadConfiguration();
  // Whether `entered` is the administrator password in force: the one the password box holds,
  // saved or not.
  bool IsAdminPassword(std::string_view entered) const;

  void OnAdminhesloChanged(std::string text);
  void OnServercestaChanged(std::string text);
  void OnPozadiFileChanged(std::string text);
  void OnProvozChanged(std::string text);
  void OnProbouzetChanged(std::string text);
  void OnUlozitNastaveni();
  void OnOrderLink();

  // SharedSettings.
  std::string Share() const override;
  const std::string& CodeFolder() const override { return view_.servercesta; }
  const std::string& Establishment() const override { return view_.provoz; }
  const std::string& WakeAddress() const override { return savedWake_; }

 private:
  AdminState& state_;
  SettingsTab view_;
  // Whether adminheslo holds text the operator typed rather than the field as read or saved.
  bool adminhesloTyped_ = false;
  std::string savedWake_;
};

}  // namespace sentavo::admin
