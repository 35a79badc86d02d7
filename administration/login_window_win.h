// The login window "Sentavo - Admin" on Win32: it mirrors LoginWindowModel's view and binds the
// operator's typing and presses to its On... methods, all in WireEvents.
#pragma once

#include <string>

#include "administration/login_window_model.h"
#include "lockengine/bu_directories_win.h"
#include "ui/binding_win.h"
#include "ui/controls_win.h"
#include "ui/dpi_layout_win.h"
#include "ui/form_win.h"
#include "widgets/color_button_win.h"

namespace sentavo::admin {

class LoginWindow : public ui::Form {
 public:
  explicit LoginWindow(ui::EventDispatcher& dispatcher) : binder_(dispatcher) {}
  bool Build(HICON icon);
  // The folder current at start, as TBUDirectories reports it.
  std::string CurrentDirectory() const { return directories_.CurrentDirectory(); }
  void Attach(LoginWindowModel& model) { binder_.Attach(model); }
  void Mirror();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void WireEvents();

  ui::Binder<LoginWindowModel> binder_;
  lockengine::TBUDirectories directories_{nullptr, {}, lockengine::SystemDirectories()};
  ui::DpiLayout layout_;
  ui::GroupBox group_;
  ui::Label label_;
  ui::Edit adminpass_;
  widgets::TColorButton konecBut_, overitKodBut_;
};

}  // namespace sentavo::admin
