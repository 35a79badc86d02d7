// The login window "Sentavo - Admin": the password box, its showing and hiding, and the end of the
// program. What its showing reads and where its password leads is the program's (LoginHost). The
// window mirrors view() and passes the operator's typing and presses to the On... methods.
#pragma once

#include <string>

#include "administration/admin_state.h"

namespace sentavo::admin {

struct LoginWindowView {
  bool visible = false;
  std::string adminpass;  // what the operator typed
};

// The program that holds both windows (admin_program.h).
class LoginHost {
 public:
  // Each showing of the login window reads the configuration afresh. Throws FileError.
  virtual void ReadConfiguration() = 0;
  // "Ověřit kód" with `password` typed.
  virtual void LogIn(const std::string& password) = 0;

 protected:
  ~LoginHost() = default;
};

class LoginWindowModel {
 public:
  LoginWindowModel(AdminState& state, LoginHost& host);
  LoginWindowModel(const LoginWindowModel&) = delete;
  LoginWindowModel& operator=(const LoginWindowModel&) = delete;

  const LoginWindowView& view() const { return view_; }

  // Makes the window visible. When it was hidden, the configuration is read afresh.
  void Show();
  void Hide();

  void OnAdminpassChanged(std::string text);
  // "Ověřit kód", and Enter typed in adminpass.
  void OnOveritKod();
  // "Konec", and the close box.
  void OnKonec();

 private:
  AdminState& state_;
  LoginHost& host_;
  LoginWindowView view_;
};

}  // namespace sentavo::admin
