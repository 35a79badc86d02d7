/*
 * Holds the login window's visibility and typed password and passes the rest on. Showing and
 * hiding become Showing requests, the password goes to the host's LogIn, and "Konec" becomes a
 * request to end the program.
 */
#include "administration/login_window_model.h"

#include <utility>

namespace sentavo::admin {

LoginWindowModel::LoginWindowModel(AdminState& state, LoginHost& host)
    : state_(state), host_(host) {}

void LoginWindowModel::Show() {
  // Showing a window that is already visible shows nothing new and reads nothing.
  if (view_.visible) return;
  view_.visible = true;
  state_.requests.Push(Showing(AdminWindow::Login, true));
  // The Showing request is already queued by the time the configuration is read.
  RunHandled(state_.requests, [this] { host_.ReadConfiguration(); });
}

void LoginWindowModel::Hide() {
  view_.visible = false;
  state_.requests.Push(Showing(AdminWindow::Login, false));
}

void LoginWindowModel::OnAdminpassChanged(std::string text) {
  view_.adminpass = std::move(text);
}

void LoginWindowModel::OnOveritKod() {
  host_.LogIn(view_.adminpass);
}

void LoginWindowModel::OnKonec() {
  state_.requests.Push(ui::EndProgramRequest{});
}

}  // namespace sentavo::admin
