// SentavoAdmin as a whole: its state for the run, its two windows' models, and the transitions
// between them: the login window shows first; its password shows the code-management window; that
// window's close box brings the login back. Neither window's model knows the other.
#pragma once

#include <string>

#include "administration/admin_state.h"
#include "administration/code_window_model.h"
#include "administration/login_window_model.h"
#include "administration/ui_requests.h"

namespace sentavo::admin {

class AdminProgram final : private LoginHost, private CodeWindowHost {
 public:
  // Creating the program fixes the working folder: `currentFolder` is the folder current at
  // start, as the system reports it.
  AdminProgram(AdminServices services, const std::string& currentFolder);
  AdminProgram(const AdminProgram&) = delete;
  AdminProgram& operator=(const AdminProgram&) = delete;

  // The first showing of the login window; the code-management window stays hidden.
  void Start() { login_.Show(); }
  // What every model of the program asked for since the last call, in order.
  Requests TakeRequests() { return state_.requests.Take(); }

  LoginWindowModel& login() { return login_; }
  CodeWindowModel& codes() { return codes_; }
  const AdminState& state() const { return state_; }

 private:
  // LoginHost.
  void ReadConfiguration() override;
  void LogIn(const std::string& password) override;
  // CodeWindowHost.
  void CodeWindowClosed() override;

  AdminState state_;
  CodeWindowModel codes_;
  LoginWindowModel login_;
};

}  // namespace sentavo::admin
