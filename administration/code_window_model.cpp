/*
 * Builds the window's tab models around one shared settings model and carries out the window-level
 * actions: showing after a login, closing, switching tabs, and handing a double-clicked issued
 * code to the creation tab.
 */
#include "administration/code_window_model.h"

namespace sentavo::admin {

// Members are built in their declared order, so settings_ and issued_ already exist when the
// models that take them are built.
CodeWindowModel::CodeWindowModel(AdminState& state, CodeWindowHost& host)
    : state_(state),
      host_(host),
      settings_(state),
      issued_(state, settings_),
      creation_(state, settings_, issued_),
      overview_(state, settings_, [this] { return view_.visible; }),
      statistics_(state, settings_) {}

void CodeWindowModel::ShowAfterLogin() {
  // Only a hidden window is announced as shown and gets a fresh validity window and month; a login
  // while it shows keeps both.
  if (!view_.visible) {
    view_.visible = true;
    state_.requests.Push(Showing(AdminWindow::Codes, true));
    creation_.StartValidityWindow();
    statistics_.ChooseThisMonth();
  }
  overview_.OnPrehledRefresh();
  view_.activeTab = CodeTab::VydaneKody;
  issued_.Load();
}

void CodeWindowModel::OnClose() {
  if (view_.visible) {
    view_.visible = false;
    state_.requests.Push(Showing(AdminWindow::Codes, false));
  }
  host_.CodeWindowClosed();
}

void CodeWindowModel::OnTabChanged(CodeTab tab) {
  view_.activeTab = tab;
  if (tab == CodeTab::Statistika) statistics_.OnStatistikaRefresh();
}

void CodeWindowModel::OnVydaneDoubleClick() {
  std::optional<std::string> name = issued_.SelectedCode();
  if (!name) return;
  creation_.TakeName(std::move(*name));
  view_.activeTab = CodeTab::VytvareniKodu;
}

}  // namespace sentavo::admin
