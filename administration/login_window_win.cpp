/*
 * Builds the login window as a black tool window, centred at its monitor's scale. A group holds
 * the prompt, the masked password box and two coloured buttons. Each control is placed and given
 * its font through layout_, so a change of scale lays them all out again. WireEvents binds the
 * controls to the model, and Mirror copies the model's typed password back into the box.
 */
#include "administration/login_window_win.h"

#include "administration/admin_ids.h"
#include "administration/admin_texts.h"
#include "ui/style.h"

namespace sentavo::admin {

namespace {

// The window's outer size, in design units.
constexpr ui::Size kDesignSize{380, 190};

}  // namespace

bool LoginWindow::Build(HICON icon) {
  ui::FormSpec desc;
  desc.caption = text::kLoginCaption;
  desc.bounds = {0, 0, kDesignSize.cx, kDesignSize.cy};
  desc.toolWindow = true;
  desc.color = ui::clBlack;
  if (!CreateForm(desc)) return false;
  // Both icon sizes get the one icon: the small one for the caption, the big one for Alt+Tab.
  SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  // Laid out in design units at the scale of the monitor the window is on; so is its size.
  layout_.SetScale(ui::ScaleOf(hwnd()));
  const ui::Scale s = layout_.scale();
  // The scale is set before the outer size, which is the design size scaled; at 150 % the 380 by
  // 190 units would become 570 by 285.
  SetOuterSize({s(kDesignSize.cx), s(kDesignSize.cy)}, /*centered=*/true);

  const ui::FontSpec verdana = ui::style::AdminLabel();
  group_.Create(hwnd(), ids::kLoginGroup, {10, 8, 352, 140}, text::kLoginGroup);
  layout_.Place(group_, {10, 8, 352, 140});
  layout_.Font(group_, verdana);
  group_.SetColor(ui::clBlack);
  // The label, the password box and the buttons are children of the group box, so their design
  // bounds are relative to the group.
  const HWND g = group_.hwnd();
  label_.Create(g, ids::kLoginLabel, {14, 26, 320, 18}, text::kLoginLabel);
  layout_.Place(label_, {14, 26, 320, 18});
  layout_.Font(label_, verdana);
  label_.SetColor(ui::clBlack);
  adminpass_.Create(g, ids::kAdminPass, {14, 48, 322, 32});
  layout_.Place(adminpass_, {14, 48, 322, 32});
  adminpass_.SetPasswordChar(L'*');
  layout_.Font(adminpass_, ui::style::LoginPassword());
  adminpass_.SetColor(ui::clBlack);

  auto button = [this, g](widgets::TColorButton& b, int id, const ui::Bounds& at,
                          std::string_view caption, ui::TColor color) {
    b.Create(g, id, at, std::string(caption));
    b.SetColor(color);
    layout_.Place(b, at);
    layout_.Font(b, ui::style::AdminButton());
    // Besides its place and font, each button registers its own rescaling with layout_, holding a
    // reference to a member button of this window.
    layout_.Add([&b](const ui::Scale& scale) { b.SetScale(scale); });
  };
  button(konecBut_, ids::kKonecBut, {14, 92, 120, 34}, text::kKonecBut, ui::style::kRed);
  button(overitKodBut_, ids::kOveritKodBut, {196, 92, 140, 34}, text::kOveritKodBut,
         ui::style::kOperatorGreen);
  WireEvents();
  return true;
}

// Moved to a monitor of another scale: the size the system suggests, everything laid out again.
LRESULT LoginWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DPICHANGED) {
    // The high word of wParam is the new DPI (its Y value), and lParam points to the rectangle the
    // system suggests.
    layout_.SetScale(ui::Scale(HIWORD(wp)));
    const RECT& r = *reinterpret_cast<const RECT*>(lp);
    SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  return ui::Form::HandleMessage(msg, wp, lp);
}

void LoginWindow::WireEvents() {
  binder_.Bind(adminpass_, &LoginWindowModel::OnAdminpassChanged);
  binder_.BindEnter(adminpass_, &LoginWindowModel::OnOveritKod);
  binder_.Bind(konecBut_, &LoginWindowModel::OnKonec);
  binder_.Bind(overitKodBut_, &LoginWindowModel::OnOveritKod);
  // The close box ends the program as "Konec" does.
  binder_.BindEvent(OnClose, &LoginWindowModel::OnKonec);
}

void LoginWindow::Mirror() {
  const LoginWindowModel* model = binder_.model();
  // Before Attach there is no model, and nothing is mirrored.
  if (!model) return;
  const std::string& typed = model->view().adminpass;
  // Only a differing text is set back, so the box the operator types in is not rewritten on every
  // mirror, which would reset the caret.
  if (adminpass_.Text() != typed) adminpass_.SetText(typed);
}

}  // namespace sentavo::admin
