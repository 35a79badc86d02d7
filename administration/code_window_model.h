// The code-management window "Správa uživatelských kódů": whether it shows, its active tab, and
// its five tabs' models, each with its own part of the view. It routes what passes between them
// (a code saved on the creation tab joins the issued list, a double-click on that list takes the
// name to the creation tab) and tells the program when its close box was pressed. The Win32
// window mirrors the views and binds each control to its tab's model.
#pragma once

#include "administration/admin_state.h"
#include "administration/code_creation_model.h"
#include "administration/issued_codes_model.h"
#include "administration/overview_model.h"
#include "administration/settings_model.h"
#include "administration/statistics_model.h"

namespace sentavo::admin {

enum class CodeTab {
  Prehled = 0,
  VydaneKody = 1,
  VytvareniKodu = 2,
  Nastaveni = 3,
  Statistika = 4
};

struct CodeWindowView {
  bool visible = false;
  CodeTab activeTab = CodeTab::VydaneKody;
};

// Where the close box leads: the program that holds both windows (admin_program.h).
class CodeWindowHost {
 public:
  virtual void CodeWindowClosed() = 0;

 protected:
  ~CodeWindowHost() = default;
};

class CodeWindowModel {
 public:
  CodeWindowModel(AdminState& state, CodeWindowHost& host);
  CodeWindowModel(const CodeWindowModel&) = delete;
  CodeWindowModel& operator=(const CodeWindowModel&) = delete;

  const CodeWindowView& view() const { return view_; }

  OverviewModel& overview() { return overview_; }
  IssuedCodesModel& issued() { return issued_; }
  CodeCreationModel& creation() { return creation_; }
  SettingsModel& settings() { return settings_; }
  StatisticsModel& statistics() { return statistics_; }
  const OverviewModel& overview() const { return overview_; }
  const IssuedCodesModel& issued() const { return issued_; }
  const CodeCreationModel& creation() const { return creation_; }
  const SettingsModel& settings() const { return settings_; }
  const StatisticsModel& statistics() const { return statistics_; }

  // After a login: shows the window on "Vydané kódy" (the validity window and the month are set
  // afresh only when the window was hidden), reads the overview, then loads codes.dat when it
  // exists. Throws FileError.
  void ShowAfterLogin();

  // The close box: the window hides, and the program goes back to the login.
  void OnClose();
  // Showing "Statistika" reads its month afresh.
  void OnTabChanged(CodeTab tab);
  // The selected issued code goes to "Vytváření kódů", which then shows.
  void OnVydaneDoubleClick();

 private:
  AdminState& state_;
  CodeWindowHost& host_;
  CodeWindowView view_;
  // In order of need: the others read the settings, and the creation tab adds to the list.
  SettingsModel settings_;
  IssuedCodesModel issued_;
  CodeCreationModel creation_;
  OverviewModel overview_;
  StatisticsModel statistics_;
};

}  // namespace sentavo::admin
