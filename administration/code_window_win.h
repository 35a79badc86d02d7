// The code-management window "Správa uživatelských kódů" on Win32: its five tabs' controls, laid
// out by one Build… a tab (the overview's and the statistics' in files of their own), every
// control bound to its tab's model in WireEvents, and Mirror, which shows the models' views. What
// only the window can do (the small dialogs, the save and print dialogs, the timers and the
// folder's notification) ends in a call of a model method too.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "administration/code_window_model.h"
#include "administration/voucher_dialog_win.h"
#include "ui/binding_win.h"
#include "ui/controls_win.h"
#include "ui/dpi_layout_win.h"
#include "ui/folder_watch_win.h"
#include "ui/form_win.h"
#include "ui/list_view_win.h"
#include "ui/menu_timer_win.h"
#include "ui/owner_data_list_win.h"
#include "ui/page_control_win.h"
#include "ui/pickers_win.h"
#include "widgets/color_button_win.h"
#include "widgets/link_label_win.h"
#include "widgets/path_box_win.h"

namespace sentavo::admin {

class CodeWindow : public ui::Form {
 public:
  explicit CodeWindow(ui::EventDispatcher& dispatcher);
  bool Build(HICON icon);
  void Attach(CodeWindowModel& model);
  void Mirror();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // Layout, a tab each, in design units (ui/dpi.h).
  void BuildOverviewTab(HWND page, int width, int height);
  void BuildIssuedTab(HWND page, int width, int height);
  void BuildCreationTab(HWND page);
  void BuildSettingsTab(HWND page);
  void BuildStatisticsTab(HWND page, int width, int height);
  // A font at every scale, on the black of the pages; a button's colour, font and frame.
  void WhiteOnBlack(ui::Control& control, const ui::FontSpec& font);
  void WhiteOnBlack(ui::Label& label, const ui::FontSpec& font);
  void Colored(widgets::TColorButton& button, ui::TColor color);
  // Every control's events to its model.
  void WireEvents();

  // What the window does on the way to a model.
  void ShowOverviewMenu(POINT screen);
  void AskMinutes();
  void AskMessage();
  // Asks the operator `question` about the selected PC, and on "Yes" runs `action`.
  void Confirmed(std::string (*question)(std::string_view pc), void (OverviewModel::*action)());
  // The 2-second refresh, and the quick look whether the stav folder's notification fired.
  void OnRefreshTimer();
  void OnWatchTimer();
  void OpenVouchers();
  void ExportStatistics();

  void MirrorOverview(const OverviewTab& overview);
  void MirrorIssued(const IssuedCodesTab& issued);
  void MirrorCreation(const CodeCreationTab& creation);
  void MirrorSettings(const SettingsTab& settings);
  void MirrorStatistics(const StatisticsTab& statistics);
  ui::TabSheet& PageOf(CodeTab tab);
  CodeTab TabOf(const ui::TabSheet* page) const;

  // A binder a model: each routes its controls' events to that model.
  ui::Binder<CodeWindowModel> window_;
  ui::Binder<OverviewModel> overview_;
  ui::Binder<IssuedCodesModel> issued_;
  ui::Binder<CodeCreationModel> creation_;
  ui::Binder<SettingsModel> settings_;
  ui::Binder<StatisticsModel> statistics_;

  // Every control of the five tabs, at the scale of the window's monitor.
  ui::DpiLayout layout_;
  ui::PageControl pages_;
  ui::TabSheet* overviewPage_ = nullptr;
  ui::TabSheet* issuedPage_ = nullptr;
  ui::TabSheet* creationPage_ = nullptr;
  ui::TabSheet* settingsPage_ = nullptr;
  ui::TabSheet* statisticsPage_ = nullptr;

  // "Přehled".
  ui::ReportListView prehled_;
  widgets::TColorButton zamknout_, pridatCas_, zprava_, udrzba_, restartovat_, vypnout_, probudit_;
  ui::Label prikazInfo_;
  ui::PopupMenu prehledMenu_;
  ui::Timer refreshTimer_, watchTimer_;
  ui::FolderWatch stavWatch_;

  // "Vydané kódy".
  ui::Label hledatLabel_;
  ui::Edit hledat_;
  ui::OwnerDataListBox vydane_;
  widgets::TColorButton odstranit_;

  // "Vytváření kódů".
  ui::Label kodLabel_, budgetLabel_, budgetUnit_, validFromLabel_, validToLabel_;
  ui::Edit kod_;
  ui::GroupBox rightsGroup_;
  std::array<std::unique_ptr<ui::CheckBox>, kRightsCount> rights_;
  ui::CheckBox canDivide_;
  ui::NumberBox budget_;
  ui::ComboBox typkodu_;
  ui::DatePicker datumod_, datumdo_;
  ui::TimePicker casod_, casdo_;
  widgets::TColorButton navrhnout_, oneHour_, twoHours_, threeHours_, ulozitKod_, tiskPoukazek_;
  VoucherDialogWindow vouchers_;

  // "Nastavení".
  ui::GroupBox passwordGroup_, settingsGroup_, predprava_;
  ui::Edit adminheslo_, provoz_, probouzet_;
  ui::Label serverPathLabel_, backgroundLabel_, establishmentLabel_, probouzetLabel_;
  widgets::TBUDirectoryBox servercesta_;
  widgets::TBUFileNameBox pozadiFile_;
  std::array<std::unique_ptr<ui::CheckBox>, kSwitchCount> predpravaBoxes_;
  widgets::TColorButton ulozitNastaveni_;
  widgets::TLinkLabel orderLink_;

  // "Statistika".
  ui::Label mesicLabel_, souhrn_;
  ui::DatePicker mesic_;
  widgets::TColorButton exportovat_;
  ui::PaintBox chart_;
  ui::ReportListView tabulka_;
  std::uint64_t statisticsShown_ = 0;  // the reading the chart and the table show
};

}  // namespace sentavo::admin
