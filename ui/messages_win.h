// Message boxes on screen: the forms of ui/messages.h shown with MessageBoxW.
#pragma once

#include <windows.h>

#include "ui/messages.h"

namespace sentavo::ui {

// Modal to `owner`; returns when the user pressed "OK".
void ShowMessageBox(HWND owner, const Message& message);
// A question with the system's "Yes" and "No" buttons, "No" the default: true for "Yes".
bool AskYesNo(HWND owner, const std::string& caption, const std::string& question);

}  // namespace sentavo::ui
