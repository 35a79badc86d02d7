#include "ui/error_report_win.h"

#include <exception>

#include "platform/wide_win.h"
#include "ui/messages_win.h"

namespace sentavo::ui {
namespace {

ErrorPolicy& Policy() {
  static ErrorPolicy policy;
  return policy;
}

}  // namespace

void SetErrorPolicy(ErrorPolicy policy) {
  Policy() = std::move(policy);
}

Message LogException(std::string_view what) noexcept {
  try {
    const std::string text(what);
    OutputDebugStringW(Widen(Policy().applicationTitle + ": " + text + "\n").c_str());
    if (Policy().log) Policy().log(text);
    return StopMessage(Policy().applicationTitle, text);
  } catch (...) {
    return Message{Message::Kind::Stop, {}, {}};
  }
}

void ReportException(std::string_view what) noexcept {
  const Message box = LogException(what);
  // The box runs a message loop: a handler that throws on every paint would open a box per
  // paint. While one box is up, further exceptions are only logged.
  static bool showing = false;
  if (showing) return;
  showing = true;
  try {
    if (Policy().show) {
      Policy().show(box);
    } else {
      ShowMessageBox(GetActiveWindow(), box);
    }
  } catch (...) {
    // Nothing more can be said; the exception is in the debugger's log.
  }
  showing = false;
}

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace sentavo::ui
