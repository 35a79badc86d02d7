/*
 * Keeps one change notification on a folder. The notification is opened on a detached thread and
 * polled without waiting. Watch records the wanted folder in the shared state and starts that
 * thread. The thread keeps the handle only if the same folder is still wanted and no handle is
 * held; otherwise it closes the handle. Close, Active and Changed all work on that handle under
 * the same mutex.
 */
#include "ui/folder_watch_win.h"

#include <thread>

#include "platform/wide_win.h"

namespace sentavo::ui {

void FolderWatch::Watch(const std::string& folder) {
  Close();
  folder_ = folder;
  {
    const std::lock_guard lock(state_->m);
    state_->wanted = folder;
    // An open is already in flight, so only `wanted` changes. That thread then discards its
    // handle, and no new open starts for this folder.
    if (state_->opening) return;
    state_->opening = true;
  }
  // The lambda captures its own copy of the shared state, so it can finish after the FolderWatch
  // is gone.
  std::thread([state = state_, folder] {
    const HANDLE handle = FindFirstChangeNotificationW(
        Widen(folder).c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE);
    const std::lock_guard lock(state->m);
    state->opening = false;
    if (handle == INVALID_HANDLE_VALUE) return;
    // Closed or pointed elsewhere meanwhile: the notification is no longer wanted.
    if (state->wanted != folder || state->handle != INVALID_HANDLE_VALUE) {
      FindCloseChangeNotification(handle);
      return;
    }
    state->handle = handle;
  }).detach();
}

void FolderWatch::Close() {
  const std::lock_guard lock(state_->m);
  state_->wanted.clear();
  if (state_->handle != INVALID_HANDLE_VALUE) FindCloseChangeNotification(state_->handle);
  state_->handle = INVALID_HANDLE_VALUE;
}

bool FolderWatch::Active() const {
  const std::lock_guard lock(state_->m);
  return state_->handle != INVALID_HANDLE_VALUE;
}

bool FolderWatch::Changed() {
  const std::lock_guard lock(state_->m);
  HANDLE& handle = state_->handle;
  // A zero timeout only tests whether the notification has fired; it never blocks the window's
  // thread.
  if (handle == INVALID_HANDLE_VALUE || WaitForSingleObject(handle, 0) != WAIT_OBJECT_0) {
    return false;
  }
  // A folder that went away (the share dropped) cannot be re-armed: watched again later.
  if (!FindNextChangeNotification(handle)) {
    FindCloseChangeNotification(handle);
    handle = INVALID_HANDLE_VALUE;
  }
  return true;
}

}  // namespace sentavo::ui
