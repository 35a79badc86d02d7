// The guest's notices ("Sentavo - upozornění"): a small topmost window in the bottom-right corner
// of every monitor that never takes the keyboard focus from the guest's program. It shows a text
// and, when asked, the countdown live beneath it; it goes after its time or at a click. A new
// notice takes the place of the one still shown.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/dpi.h"
#include "ui/requests.h"

namespace sentavo::client {

class Notices {
 public:
  Notices();
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;
  ~Notices();

  // Titled `caption`, in the language the lock screen shows.
  void Show(const ui::NoticeRequest& request, const std::string& countdown,
            std::string_view caption);
  // The countdown display changed: the notices that show it follow.
  void UpdateCountdown(const std::string& countdown);
  void CloseAll();

 private:
  class NoticeWindow;
  // Drops the notices that went by themselves.
  void Prune();

  std::vector<std::unique_ptr<NoticeWindow>> windows_;
  HFONT textFont_ = nullptr;
  HFONT countdownFont_ = nullptr;
  ui::Scale fontScale_;
};

}  // namespace sentavo::client
