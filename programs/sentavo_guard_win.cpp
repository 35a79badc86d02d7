// SentavoGuard.exe: the service that runs the lock screen where the guest cannot end it.
//   SentavoGuard.exe                      as the service "SentavoGuard" (started by the system)
//   SentavoGuard.exe console              in the foreground, printing its records; Ctrl+C ends it
//   SentavoGuard.exe install [USER PASS]  registers the service (automatic, LocalSystem unless an
//                                         account is given) and its event source, and draws this
//                                         PC's master password where only administrators read it
//   SentavoGuard.exe uninstall            stops and removes both
//   SentavoGuard.exe master               prints this PC's master password (administrators only)
//   SentavoGuard.exe clock-rights remove|restore
//                                         takes from Users the rights to change the time zone and
//                                         the system time, or gives back what was taken
// Neither the service nor the console runs from a folder that a standard account may change.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "client/installation_id.h"
#include "client/services_win.h"
#include "formats/secrets.h"
#include "guard/guard_host_win.h"
#include "guard/guard_security_win.h"
#include "platform/file_access.h"
#include "platform/wide_win.h"

namespace {

using sentavo::guard::GuardHost;
using sentavo::guard::GuardOptions;

// The name under which the service is registered and its event source reports; wmain's dispatcher
// table spells it again in its own writable array.
constexpr wchar_t kServiceName[] = L"SentavoGuard";
constexpr wchar_t kDisplayName[] = L"Sentavo Guard";
// Created by Install and deleted by Uninstall; its EventMessageFile names this exe.
constexpr wchar_t kEventSourceKey[] =
    L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\SentavoGuard";

std::wstring ExePath() {
  // Starts at MAX_PATH characters and doubles until the path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // GetModuleFileNameW returns the whole buffer size when it had to cut the path, so a count
    // below the size means the full path arrived.
    if (n < path.size()) return path.substr(0, n);
    path.resize(path.size() * 2);
  }
}

std::wstring ExeFolder() {
  const std::wstring path = ExePath();
  // Cuts at the last backslash or slash: "C:\Sentavo\SentavoGuard.exe" gives "C:\Sentavo", without
  // the separator, which callers add.
  return path.substr(0, path.find_last_of(L"\\/"));
}

void Print(const std::string& line) {
  // Written as raw bytes to standard output, so the UTF-8 text reaches a redirected file
  // unchanged.
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

sentavo::guard::AdminOnlyKeyStore MasterKeyFile() {
  // The key file lies beside the exe under kMasterKeyFileName, the same name the standalone client
  // uses beside Sentavo.cfg.
  return sentavo::guard::AdminOnlyKeyStore(ExeFolder() + L"\\" +
                                           sentavo::Widen(sentavo::client::kMasterKeyFileName));
}

// The guard runs as SYSTEM and loads lockgina.dll from its folder: a guest who could replace it
// would run code as SYSTEM. So it does not run at all from such a folder, and says why.
std::optional<std::string> RefusedFolder() {
  // UnsafeGuardFolder gives a reason only for a folder it rejects. The message then adds an icacls
  // command that gives full control to SYSTEM (S-1-5-18) and the Administrators (S-1-5-32-544),
  // and read and execute to Users (S-1-5-32-545).
  if (const auto why = sentavo::guard::UnsafeGuardFolder(ExeFolder())) {
    return "SentavoGuard does not start: " + *why +
           ". Give the folder to SYSTEM and the Administrators alone (Users: read and execute), "
           "e.g. icacls \"" +
           sentavo::Narrow(ExeFolder()) +
           "\" /inheritance:r /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F "
           "*S-1-5-32-545:(OI)(CI)RX";
  }
  return std::nullopt;
}

void ToEventLog(WORD type, std::string_view text) {
  // The source is opened and closed for each record, so no handle outlives the call; a record
  // whose source cannot be opened is dropped without a word.
  HANDLE source = RegisterEventSourceW(nullptr, kServiceName);
  if (!source) return;
  const std::wstring wide = sentavo::Widen(text);
  LPCWSTR strings[] = {wide.c_str()};
  // One string and event id 0 for every record, so the text itself carries the whole message.
  ReportEventW(source, type, 0, 1, nullptr, 1, 0, strings, nullptr);
  DeregisterEventSource(source);
}

void ToConsole(WORD type, std::string_view text) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char stamp[32];
  // A stamp such as "09:05:03.042 "; information records get no level word after it.
  std::snprintf(stamp, sizeof stamp, "%02u:%02u:%02u.%03u ", t.wHour, t.wMinute, t.wSecond,
                t.wMilliseconds);
  const char* level = type == EVENTLOG_ERROR_TYPE     ? "error: "
                      : type == EVENTLOG_WARNING_TYPE ? "warning: "
                                                      : "";
  const std::string line = stamp + std::string(level) + std::string(text) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
}

// ---- Console.

HANDLE g_consoleStop = nullptr;

BOOL WINAPI OnConsoleControl(DWORD) {
  // Runs on a thread of its own for any console event, Ctrl+C and closing included. Returning TRUE
  // keeps the default handler from ending the process, so Run can return.
  SetEvent(g_consoleStop);
  return TRUE;
}

int RunConsole() {
  // A refusal goes to both outputs, and the host is never made.
  if (const auto refused = RefusedFolder()) {
    ToConsole(EVENTLOG_ERROR_TYPE, *refused);
    ToEventLog(EVENTLOG_ERROR_TYPE, *refused);
    return 1;
  }
  // Manual-reset and unsignalled. It is made before the handler is installed, so the handler never
  // meets a null event.
  g_consoleStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  GuardOptions options;
  // Console records go to the screen and the event log alike; the service's go only to the event
  // log.
  options.log = [](WORD type, std::string_view text) {
    ToConsole(type, text);
    ToEventLog(type, text);
  };
  GuardHost host(std::move(options));
  return host.Run(g_consoleStop);
}

// ---- Service.

struct ServiceState {
  // From RegisterServiceCtrlHandlerExW; every Report goes through it.
  SERVICE_STATUS_HANDLE handle = nullptr;
  SERVICE_STATUS status{};
  // Manual-reset event, set by the stop and shutdown controls and waited on by Run.
  HANDLE stop = nullptr;
  // Set only while ServiceMain's host lives, so a session change outside that time is acknowledged
  // and ignored.
  GuardHost* host = nullptr;
} g_service;

void Report(DWORD state, DWORD exitCode = NO_ERROR) {
  g_service.status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  g_service.status.dwCurrentState = state;
  g_service.status.dwWin32ExitCode = exitCode;
  // Only a running service takes stop, shutdown and session-change controls; while starting or
  // stopping it takes none.
  g_service.status.dwControlsAccepted =
      state == SERVICE_RUNNING
          ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN | SERVICE_ACCEPT_SESSIONCHANGE
          : 0;
  // A pending state promises the next report within 10 seconds; a running or stopped one gives no
  // hint.
  g_service.status.dwWaitHint = state == SERVICE_RUNNING ? 0 : 10000;
  SetServiceStatus(g_service.handle, &g_service.status);
}

DWORD WINAPI OnServiceControl(DWORD control, DWORD eventType, LPVOID, LPVOID) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
      // Only reports the pending state and signals; SERVICE_STOPPED is reported by ServiceMain
      // once Run has returned.
      Report(SERVICE_STOP_PENDING);
      SetEvent(g_service.stop);
      return NO_ERROR;
    case SERVICE_CONTROL_SESSIONCHANGE:
      // Only logons and logoffs reach the host; other session events end here.
      if (g_service.host && eventType == WTS_SESSION_LOGON) g_service.host->OnLogon();
      if (g_service.host && eventType == WTS_SESSION_LOGOFF) g_service.host->OnLogoff();
      return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE: return NO_ERROR;
    default: return ERROR_CALL_NOT_IMPLEMENTED;
  }
}

void WINAPI ServiceMain(DWORD, LPWSTR*) {
  // Registration comes first, since Report needs the handle; without one the service cannot report
  // at all and simply returns.
  g_service.handle = RegisterServiceCtrlHandlerExW(kServiceName, OnServiceControl, nullptr);
  if (!g_service.handle) return;
  g_service.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Report(SERVICE_START_PENDING);
  if (const auto refused = RefusedFolder()) {
    ToEventLog(EVENTLOG_ERROR_TYPE, *refused);
    // An unsafe folder stops the service before any host exists, with ERROR_ACCESS_DENIED as its
    // exit code.
    Report(SERVICE_STOPPED, ERROR_ACCESS_DENIED);
    return;
  }
  GuardOptions options;
  options.service = true;
  options.log = ToEventLog;
  GuardHost host(std::move(options));
  // Published before RUNNING is reported, because session changes are accepted only from that
  // report on.
  g_service.host = &host;
  Report(SERVICE_RUNNING);
  const int code = host.Run(g_service.stop);
  g_service.host = nullptr;
  // Any non-zero result of Run is reported as a service-specific error.
  Report(SERVICE_STOPPED, code == 0 ? NO_ERROR : ERROR_SERVICE_SPECIFIC_ERROR);
}

// ---- Installing.

int Install(const wchar_t* user, const wchar_t* password) {
  SC_HANDLE scm = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE);
  if (!scm) return std::fprintf(stderr, "no access to the service manager\n"), 1;
  // Quoted, so a path with spaces is read as one program name.
  const std::wstring command = L"\"" + ExePath() + L"\"";
  SC_HANDLE service =
      CreateServiceW(scm, kServiceName, kDisplayName, SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                     SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, command.c_str(), nullptr, nullptr,
                     nullptr, user, user ? password : nullptr);
  // An existing service is given the same settings again, so install can be run again over an
  // earlier one.
  if (!service && GetLastError() == ERROR_SERVICE_EXISTS) {
    service = OpenServiceW(scm, kServiceName, SERVICE_ALL_ACCESS);
    if (service) {
      ChangeServiceConfigW(service, SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START,
                           SERVICE_ERROR_NORMAL, command.c_str(), nullptr, nullptr, nullptr, user,
                           user ? password : nullptr, kDisplayName);
    }
  }
  if (!service) {
    std::fprintf(stderr, "the service could not be registered (error %lu)\n", GetLastError());
    CloseServiceHandle(scm);
    return 1;
  }
  // Started again by the system a second after it ends unexpectedly.
  SC_ACTION actions[] = {
      {SC_ACTION_RESTART, 1000}, {SC_ACTION_RESTART, 1000}, {SC_ACTION_RESTART, 1000}};
  SERVICE_FAILURE_ACTIONSW failure{};
  // The failure count goes back to zero after a day (86400 seconds) without a failure, and the
  // three restarts come one second apart.
  failure.dwResetPeriod = 86400;
  failure.cActions = 3;
  failure.lpsaActions = actions;
  ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &failure);
  wchar_t description[] = L"Keeps the Sentavo lock screen running on this guest PC.";
  SERVICE_DESCRIPTIONW d{description};
  ChangeServiceConfig2W(service, SERVICE_CONFIG_DESCRIPTION, &d);
  CloseServiceHandle(service);
  CloseServiceHandle(scm);

  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEventSourceKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) == ERROR_SUCCESS) {
    const std::wstring exe = ExePath();
    // The exe itself is named as the message file; the size counts the terminating null as well.
    RegSetValueExW(key, L"EventMessageFile", 0, REG_EXPAND_SZ,
                   reinterpret_cast<const BYTE*>(exe.c_str()),
                   static_cast<DWORD>((exe.size() + 1) * sizeof(wchar_t)));
    const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
    RegSetValueExW(key, L"TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&types),
                   sizeof(types));
    RegCloseKey(key);
  }
  // Returns 0 even when the event-source key could not be written.
  return 0;
}

// The master password of this PC: its drawn part, then the installation identifier. Nothing is
// drawn here: the guard's install draws it, a standalone client at its first start.
int PrintMaster() {
  sentavo::guard::AdminOnlyKeyStore file = MasterKeyFile();
  // Only reads: gives nothing when the file is missing or this account may not read it, which the
  // message below puts down to rights or to no install yet.
  const std::optional<std::string> key = sentavo::client::ReadMasterKey(file);
  if (!key) {
    std::fprintf(stderr,
                 "no master password can be read here: run as administrator, after the guard's "
                 "install or the client's first start\n");
    return 1;
  }
  sentavo::LocalFiles files;
  sentavo::client::Win32MachineIdentity identity;
  // Computed from the machine identity and the exe folder with its trailing backslash; the
  // password joins the stored key with the identifier in decimal.
  const std::uint32_t uid =
      sentavo::client::InstallationIdentifier(identity, files, sentavo::Narrow(ExeFolder()) + "\\");
  Print(sentavo::client::MasterPassword(*key, std::to_string(uid)));
  return 0;
}

int ClockRights(std::wstring_view how) {
  sentavo::guard::LsaAccountRights lsa;
  const auto log = [](const std::string& line) { Print(line); };
  const std::string users(sentavo::guard::kUsersSid);
  if (how == L"remove") {
    // Starts from the rights already recorded, then takes Users' clock rights and reports each
    // step through `log`.
    const sentavo::guard::TakenRights taken =
        sentavo::guard::TakeClockRights(lsa, users, sentavo::guard::RecordedClockRights(), log);
    // Fails when the taking failed or its give-back list could not be stored, since restore would
    // not know what to return without that list.
    if (!taken.done || !sentavo::guard::RecordClockRights(taken.giveBack)) return 1;
    return 0;
  }
  if (how == L"restore") {
    if (!sentavo::guard::GiveBackRights(lsa, users, sentavo::guard::RecordedClockRights(), log))
      return 1;
    // The record is cleared only after the rights came back, so a failed restore can be run again
    // from the same record.
    return sentavo::guard::RecordClockRights({}) ? 0 : 1;
  }
  // Any other word prints the usage and ends with 2.
  std::fprintf(stderr, "usage: SentavoGuard.exe clock-rights remove|restore\n");
  return 2;
}

int Uninstall() {
  SC_HANDLE scm = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (!scm) return std::fprintf(stderr, "no access to the service manager\n"), 1;
  SC_HANDLE service = OpenServiceW(scm, kServiceName, SERVICE_STOP | SERVICE_QUERY_STATUS | DELETE);
  int result = 0;
  if (service) {
    SERVICE_STATUS status{};
    // Polls every 100 ms, at most 150 times (about 15 seconds), for SERVICE_STOPPED; a service
    // that was not running is deleted at once.
    if (ControlService(service, SERVICE_CONTROL_STOP, &status)) {
      for (int i = 0; i < 150 && QueryServiceStatus(service, &status) &&
                      status.dwCurrentState != SERVICE_STOPPED;
           ++i)
        Sleep(100);
    }
    // A service already marked for deletion counts as removed.
    if (!DeleteService(service) && GetLastError() != ERROR_SERVICE_MARKED_FOR_DELETE) result = 1;
    CloseServiceHandle(service);
  }
  CloseServiceHandle(scm);
  // The event source is deleted even when no service was found; the result of that deletion is not
  // checked.
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kEventSourceKey);
  return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // With no argument the verb is empty and falls through to the service dispatcher.
  const std::wstring_view verb = argc > 1 ? argv[1] : L"";
  if (verb == L"console") return RunConsole();
  if (verb == L"install") {
    // USER and PASS are used only when both are given; a lone USER is ignored, and the service
    // runs as LocalSystem.
    const int installed = Install(argc > 3 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);
    if (installed != 0) return installed;
    // Here an unsafe folder only warns; the service itself refuses to start from it.
    if (const auto refused = RefusedFolder()) std::fprintf(stderr, "%s\n", refused->c_str());
    // The master password is drawn now, where only administrators read it; it is printed only by
    // "master", which the installer's last page shows once.
    sentavo::guard::AdminOnlyKeyStore file = MasterKeyFile();
    // A key file that standard accounts can read gets a newly drawn key before it is loaded, so a
    // key they may have seen is not kept.
    if (file.ReadableByStandardUsers()) {
      file.Write(sentavo::DrawLettersAndDigits(sentavo::client::kMasterKeyLength));
    }
    if (!sentavo::client::LoadOrDrawMasterKey(file)) {
      std::fprintf(stderr, "the master password could not be kept\n");
      return 1;
    }
    // Install ends by taking the clock rights, and its result is install's exit code.
    return ClockRights(L"remove");
  }
  if (verb == L"uninstall") return Uninstall();
  if (verb == L"master") return PrintMaster();
  // Needs exactly one word after "clock-rights"; with none or more, the dispatcher is tried
  // instead.
  if (verb == L"clock-rights" && argc == 3) return ClockRights(argv[2]);
  // A writable copy of the name, because SERVICE_TABLE_ENTRYW takes a non-const pointer.
  wchar_t name[] = L"SentavoGuard";
  SERVICE_TABLE_ENTRYW table[] = {{name, ServiceMain}, {nullptr, nullptr}};
  // Blocks until the service has stopped. It fails in a process that the service manager did not
  // start, for example one run from a prompt, which then gets the usage.
  if (!StartServiceCtrlDispatcherW(table)) {
    std::fprintf(stderr,
                 "SentavoGuard runs as the service \"SentavoGuard\".\n"
                 "usage: SentavoGuard.exe console | install [USER PASSWORD] | uninstall | master |"
                 " clock-rights remove|restore\n");
    return 2;
  }
  return 0;
}
