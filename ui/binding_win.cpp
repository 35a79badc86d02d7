/*
 * Implements the binding layer's dispatch path. One event runs the model, collects the requests
 * the model queued, mirrors every window, then carries all requests out through a RequestHost. A
 * failure in the model or in the mirror becomes an error request appended last, so the requests
 * already gathered are still carried out.
 */
#include "ui/binding_win.h"

#include <shellapi.h>

#include <exception>
#include <variant>

#include "platform/wide_win.h"
#include "ui/messages_win.h"

namespace sentavo::ui {
namespace {

// Sets a flag for as long as it lives, also when what runs meanwhile throws.
class FlagScope {
 public:
  // The destructor clears the flag during unwinding too, so a mirror that throws cannot leave
  // Mirroring() stuck at true and silence every later value change.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

bool OpenUrl(const std::string& url) {
  const auto r = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success as a value above 32; lower values are error codes.
  return r > 32;
}

void RequestHost::OnMessage(const Message& message) {
  ShowMessageBox(MessageOwner(), message);
}

void RequestHost::OnOpenUrl(const OpenUrlRequest& request) {
  OpenUrl(request.url);
}

void CarryOut(const Requests& requests, RequestHost& host) {
  for (const Request& request : requests) {
    if (const auto* m = std::get_if<Message>(&request)) {
      host.OnMessage(*m);
    } else if (const auto* url = std::get_if<OpenUrlRequest>(&request)) {
      host.OnOpenUrl(*url);
    } else if (const auto* show = std::get_if<ShowWindowRequest>(&request)) {
      host.OnShowWindow(*show);
    } else if (const auto* end = std::get_if<EndProgramRequest>(&request)) {
      host.OnEndProgram(*end);
    } else if (const auto* action = std::get_if<WindowAction>(&request)) {
      host.OnWindowAction(*action);
    } else if (const auto* notice = std::get_if<NoticeRequest>(&request)) {
      host.OnNotice(*notice);
    }
  }
}

void EventDispatcher::Run(const std::function<Requests()>& event) {
  // An accepting callback that answers false drops the event before the model runs: no mirror and
  // no requests follow.
  if (accepting_ && !accepting_()) return;
  Requests requests;
  try {
    requests = event();
    if (source_) {
      // Requests the model queued come after the ones it returned.
      for (Request& r : source_()) requests.push_back(std::move(r));
    }
  } catch (...) {
    // The model's requests made before it failed still go out, the error box last.
    if (source_) {
      // Draining the queue again after a throw may throw too; that is swallowed so the error box
      // is still queued.
      try {
        for (Request& r : source_()) requests.push_back(std::move(r));
      } catch (...) {
      }
    }
    requests.push_back(LogException(CurrentExceptionText()));
  }
  try {
    // Mirror runs even after the model failed, so the windows show the state the model was left
    // in.
    Mirror();
  } catch (...) {
    requests.push_back(LogException(CurrentExceptionText()));
  }
  CarryOut(requests, host_);
}

void EventDispatcher::Mirror() {
  {
    FlagScope scope(mirroring_);
    for (const WindowMirror& mirror : mirrors_) mirror.controls();
  }
  for (const WindowMirror& mirror : mirrors_) {
    if (mirror.outside) mirror.outside();
  }
}

}  // namespace sentavo::ui
