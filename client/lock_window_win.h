// LockWindow: the full-screen lock window of SentavoClient. It binds every user event and timer
// tick to one On... method of the LockScreen model (ui/binding_win.h), mirrors the model's view
// into its controls and carries out the model's requests; it decides nothing itself.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "client/lock_screen.h"
#include "client/lock_screen_model.h"
#include "client/monitor_covers_win.h"
#include "client/notice_window_win.h"
#include "client/services_win.h"
#include "formats/config_record.h"
#include "lockengine/bu_mouse_positionner.h"
#include "lockengine/bu_tray_icon.h"
#include "lockengine/global_hot_key.h"
#include "lockengine/systemlock.h"
#include "platform/clock.h"
#include "platform/file_access.h"
#include "ui/binding_win.h"
#include "ui/controls_win.h"
#include "ui/dpi_layout_win.h"
#include "ui/form_win.h"
#include "ui/menu_timer_win.h"
#include "ui/page_control_win.h"
#include "widgets/color_button_win.h"
#include "widgets/lcd_display_win.h"
#include "widgets/link_label_win.h"
#include "widgets/path_box_win.h"
#include "widgets/picture_win.h"

namespace sentavo::client {

// PopupMenu1 as the tray icon sees a menu.
class TrayMenu : public lockengine::PopupMenuRef {
 public:
  TrayMenu(ui::Component* owner, std::string name, std::function<HWND()> window);
  ui::PopupMenu& Menu() { return menu_; }
  lockengine::MenuHandle Handle() const override { return 0; }
  void Popup(std::int32_t x, std::int32_t y) override;

 private:
  ui::PopupMenu menu_;
  std::function<HWND()> window_;
};

// SysLock as the model's sixteen switches.
class SysLockPort final : public SystemLockPort {
 public:
  explicit SysLockPort(lockengine::TSystemLock& lock) : lock_(lock) {}
  void SetSwitch(std::size_t index, bool value) override;
  void RestoreAll() override { lock_.RestoreAll(); }
  bool IsGinaInstalled() override { return lock_.IsGinaInstalled(); }
  bool InstallGina() override { return lock_.InstallGina(); }
  bool TrialMode() override;

 private:
  lockengine::TSystemLock& lock_;
};

class MousePort final : public PointerPort {
 public:
  MousePort(lockengine::TBUMousePositionner& positionner, const ui::DpiLayout& layout)
      : positionner_(positionner), layout_(layout) {}
  ScreenPoint CursorPos() override;
  void ExecuteEx(ScreenPoint target, int steps, int delayMs) override;

 private:
  lockengine::TBUMousePositionner& positionner_;
  const ui::DpiLayout& layout_;
};

// What the program hands the window for its model; the window adds its own components (the
// system-lock component, the mouse positioner).
struct LockWindowServices {
  const Clock& clock;
  const DateTimeFormats& formats;
  FileAccess& files;
  Registry& policies;
  ClientEnvironment& environment;
  MachineIdentity& identity;
  const StationInfo* station = nullptr;
  MasterKeyStore* masterKey = nullptr;
  ShareGate* share = nullptr;  // the gate `files` sends the shared folder's calls through
};

// Makes the window's model from its services: the lock screen itself, or a proxy of one that runs
// elsewhere.
using ModelFactory = std::function<std::unique_ptr<LockScreenModel>(const LockScreenServices&)>;

class LockWindow final : public ui::Form, public lockengine::FormWindow, private ui::RequestHost {
 public:
  // Posted by another thread that has news for the model: the model's fast tick runs at once
  // instead of at its next turn.
  static constexpr UINT kWakeMessage = WM_APP + 71;

  // `application` is the hidden application window that carries the taskbar button; `services`
  // must outlive the window. Without a factory the model is the lock screen itself.
  LockWindow(HWND application, const LockWindowServices& services, ModelFactory factory = {});

  // Creates the window and its components and runs the start-up sequence; the window stays hidden.
  bool Create();
  // Shows the window maximised (the first show writes the title line).
  void ShowLocked();
  // The exit code asked for by the model when it closed the window.
  int ExitCode() const { return exitCode_; }

  lockengine::WindowHandle FormHandle() const override {
    return reinterpret_cast<lockengine::WindowHandle>(hwnd());
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void CreateComponents();
  void CreateTopBar();
  void CreateLoginPage();
  void CreateSettingsPage();
  void WireEvents();
  void MakeLabel(ui::Label& label, HWND parent, int id, int x, int y, std::string_view text,
                 int fontHeight, ui::TColor color = ui::clWhite);
  void MakeButton(widgets::TColorButton& button, HWND parent, int id, const ui::Bounds& bounds,
                  std::string_view caption, ui::TColor color);
  void OnDpiChanged(int dpi, const RECT& suggested);
  // Confines the pointer to the code entry's box, or lets it go. The system clears a confinement
  // at an activation change, a display or desktop switch: it is put back then and every second.
  void HoldPointer(bool hold);
  // Raises one event of the model.
  void Raise(LockEventKind kind, std::string text = {});
  static std::uint32_t SecondsSinceInput();
  // A control that raises `kind`: a press of a button or a link, or text typed into an edit.
  template <class Clickable>
  void Bind(Clickable& control, LockEventKind kind) {
    control.OnClick = [this, kind](auto&&...) { Raise(kind); };
  }
  void Bind(ui::Edit& edit, LockEventKind kind);
  void Layout();
  void Mirror();
  void ShowLanguage(Language language);
  // The trial-mode warning's one line, as long as its text in the current language and scale.
  void MeasureTrialMode();
  void MirrorOutside();
  void SetBackground(widgets::PictureBox& picture, const std::string& file);

  // ui::RequestHost.
  HWND MessageOwner() const override { return hwnd(); }
  void OnShowWindow(const ui::ShowWindowRequest& request) override;
  void OnEndProgram(const ui::EndProgramRequest& request) override;
  void OnWindowAction(ui::WindowAction action) override;
  void OnNotice(const ui::NoticeRequest& request) override;

  HWND application_;
  int exitCode_ = 0;
  bool firstShown_ = false;
  ui::EventDispatcher dispatcher_{*this};
  ui::Binder<LockScreenModel> binder_{dispatcher_};
  ModelFactory factory_;
  ui::DpiLayout layout_;
  std::optional<LockScreenView> shown_;
  // The guest's idle seconds as last told to the model.
  std::optional<std::uint32_t> reportedIdle_;
  std::optional<std::string> shownTrayHint_;
  MonitorCovers covers_;  // the other monitors, while locked

  // Services of the model: the program's, and the window's own ports onto its components.
  LockWindowServices services_;
  std::unique_ptr<SysLockPort> sysLockPort_;
  std::unique_ptr<MousePort> mousePort_;
  Notices notices_;
  std::unique_ptr<LockScreenModel> model_;

  // The top bar.
  ui::Panel topBar_, odpocetPanel_, hodinkyPanel_;
  widgets::TLcdDisplay odpocetLED_, hodinky_;
  ui::Label tit_, trialMode_;
  ui::Bounds trialModeLine_;  // the warning on one line, as sized to its text
  ui::PageControl pages_;
  ui::TabSheet* tabSheet1_ = nullptr;
  ui::TabSheet* tabSheet2_ = nullptr;

  // TabSheet1.
  widgets::PictureBox pozadi_, logoBig_;
  ui::Label zamceno_, infoLabel_, label1_, datod_, datdo_, smidelit_;
  ui::Bevel bevel1_;
  ui::Edit kod_;
  widgets::TColorButton odhlasitUseraBut_, prihlasitBut_, skrytBut_, prestavkaBut_, languageBut_;

  // TabSheet2.
  widgets::PictureBox pozadi2_;
  ui::Label heading_, servercestaLabel_, uidLabel_, uid_, provozLabel_, pozadiLabel_,
      prestavkaNejvyseLabel_, necinnostLabel_;
  ui::GroupBox adminpass_, nastaveni_, userAds_;
  ui::Edit adminheslo_, provoz_, prestavkaNejvyse_, necinnost_;
  widgets::TBUDirectoryBox servercesta_;
  widgets::TBUFileNameBox pozadiFile_;
  std::array<ui::CheckBox, kSwitchCount> switches_;
  ui::CheckBox uklidPoHostovi_;
  widgets::TColorButton konecBut_, povolitVseBut_, odhlasitAdmina_, zamknoutBut_, zrusitBut_,
      ulozitDefaultBut_;
  widgets::TLinkLabel orderLink_;

  // The components, last, in order of creation: they go first, newest first, while the model they
  // call and the controls they touch still exist. SysLock lifts every block as it goes.
  std::unique_ptr<lockengine::TSystemLock> sysLock_;
  std::unique_ptr<lockengine::TGlobalHotKey> hotKey_;
  std::unique_ptr<TrayMenu> popupMenu_;
  std::unique_ptr<lockengine::TBUTrayIcon> tray_;
  std::unique_ptr<lockengine::TBUMousePositionner> positionner_;
  std::unique_ptr<ui::Timer> timer1_;
  std::unique_ptr<ui::Timer> timer2_;
};

}  // namespace sentavo::client
