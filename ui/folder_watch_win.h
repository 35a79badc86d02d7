// A change notification of one folder (FindFirstChangeNotificationW), polled without waiting: the
// window's thread looks whether it fired and never blocks on it. The notification is made on a
// thread of its own, since making it opens the folder, and on a share whose server has stopped
// answering that takes as long as the server does.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

namespace sentavo::ui {

class FolderWatch {
 public:
  FolderWatch() : state_(std::make_shared<State>()) {}
  ~FolderWatch() { Close(); }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Starts watching `folder` (UTF-8) for files created, deleted, renamed or written. The watch
  // is Active once the folder could be opened; it stays inactive when it cannot be (missing,
  // unreachable). While an earlier folder is still being opened, nothing new is started.
  void Watch(const std::string& folder);
  void Close();
  bool Active() const;
  const std::string& Folder() const { return folder_; }
  // True once for each batch of changes since the last call; re-arms the notification.
  bool Changed();

 private:
  // Shared with the thread that opens the folder, which may outlive the watch.
  struct State {
    std::mutex m;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool opening = false;
    std::string wanted;  // the folder whose notification is kept when it comes
  };
  std::shared_ptr<State> state_;
  std::string folder_;
};

}  // namespace sentavo::ui
