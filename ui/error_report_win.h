// What every program does with an exception that reaches the top of an event or a window
// procedure: logged, and shown as the general error box. Below the window base, which catches every
// exception of a window procedure and reports it here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/messages.h"

namespace sentavo::ui {

struct ErrorPolicy {
  std::string applicationTitle;                 // the caption of the general error box
  std::function<void(const std::string&)> log;  // the program's log file, when it keeps one
  // How ReportException shows its box; empty: modal to the active window.
  std::function<void(const Message&)> show;
};
// Set once at start, before the first window.
void SetErrorPolicy(ErrorPolicy policy);
// Writes `what` to the debugger (OutputDebugStringW) and the program's log, and returns the
// general error box: stop icon, the application title as caption, the text ending with a full stop.
Message LogException(std::string_view what) noexcept;
// The same for an exception caught outside an event (a window procedure): the box shows at once,
// unless one such box is already up.
void ReportException(std::string_view what) noexcept;
// The text of the exception being handled; for use in a catch block only.
std::string CurrentExceptionText();

}  // namespace sentavo::ui
