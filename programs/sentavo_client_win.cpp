// SentavoClient: one full-screen lock window, owned by a hidden application window titled
// "Sentavo" that carries the taskbar button and the program's title. Where the guard service runs
// (its pipe exists), the lock screen's model runs in the guard and this window only shows it;
// elsewhere the window runs the model itself.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "client/lock_screen_texts.h"
#include "client/lock_window_win.h"
#include "client/services_win.h"
#include "formats/config_record.h"
#include "pipe/pipe_link_win.h"
#include "pipe/remote_lock_screen.h"
#include "platform/clock.h"
#include "platform/file_access.h"
#include "platform/registry_win.h"
#include "platform/share_gate.h"
#include "ui/application_window_win.h"
#include "ui/binding_win.h"
#include "ui/form_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  namespace ui = sentavo::ui;
  // A window whose thread waits on a slow share must stay the lock window, not become a movable
  // "not responding" ghost.
  DisableProcessWindowsGhosting();
  ui::InitWindowLayer();
  ui::SetErrorPolicy({std::string(sentavo::client::texts::kApplicationTitle), {}, {}});
  ui::ApplicationWindow application;
  ui::ApplicationWindowOptions options;
  options.className = L"SentavoApplication";
  options.title = sentavo::client::texts::kApplicationTitle;
  options.icon = LoadIconW(instance, L"MAINICON");
  options.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  if (!application.Create(options)) return 1;
  namespace client = sentavo::client;
  namespace pipe = sentavo::pipe;
  // Started by the guard ("/guard"): its pipe may be a moment late, and this window is no lock of
  // its own without it.
  const bool startedByGuard =
      std::wstring_view(commandLine).find(L"/guard") != std::wstring_view::npos;
  const std::unique_ptr<pipe::PipeLink> link = pipe::PipeLink::Connect(startedByGuard ? 10000 : 0);
  if (startedByGuard && !link) return 0;
  client::ModelFactory factory;
  if (link) {
    factory = [&link](const client::LockScreenServices& s) {
      return std::make_unique<pipe::RemoteLockScreen>(*link, s.sysLock, s.pointer);
    };
  }
  // The model's outside world on this PC, which the window's model uses when it runs here.
  const sentavo::SystemClock clock;
  const std::unique_ptr<sentavo::DateTimeFormats> formats = sentavo::MakeSystemFormats();
  const auto local = std::make_shared<sentavo::LocalFiles>();
  const std::string exeFolder =
      sentavo::WithTrailingBackslash(client::Win32Environment(*local).ExeDirectory());
  // The program's folder directly, the shared folder through the gate: a share that stops
  // answering holds the gate's worker, never this window.
  sentavo::ShareGate files(local, {exeFolder}, {},
                           [&clock] { return clock.MonotonicMilliseconds(); });
  client::Win32Environment environment(files);
  client::Win32MachineIdentity identity;
  const client::StationInfo station = client::ThisStation(/*guarded=*/false);
  // Beside Sentavo.cfg, where the guest can read it: a standalone PC is not safe against a guest.
  client::FileMasterKeyStore masterKey(*local, exeFolder + std::string(client::kMasterKeyFileName));
  const client::LockWindowServices services{
      clock,    *formats,   files, sentavo::ProcessRegistry(), environment, identity,
      &station, &masterKey, &files};
  client::LockWindow window(application.hwnd(), services, std::move(factory));
  if (!window.Create()) return 1;
  if (link) link->Wake(window.hwnd(), client::LockWindow::kWakeMessage);
  window.ShowLocked();
  int exitCode = ui::RunMessageLoop();
  if (window.ExitCode() != 0) exitCode = window.ExitCode();
  return exitCode;
}
