/*
 * Win32 implementations of the controls the windows are built from: wrapped system controls (edit,
 * button, check box, group box, list box, combo box) and self-drawn ones (Label, Bevel, PaintBox,
 * Panel). System controls are made through CreateSystem, which also gives each one a font.
 * HandleReflected turns their WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR messages into the On*
 * callbacks and custom colours. Self-drawn controls paint into an offscreen buffer when one can be
 * made. The transparent ones first fill themselves through PaintBehind, which replays the parent
 * and the visible siblings below them into the same device context.
 */
#include "ui/controls_win.h"

#include <commctrl.h>

#include "platform/wide_win.h"
#include "ui/gdi_canvas_win.h"

namespace sentavo::ui {

// The handle is made from desc at construction, and spec_ keeps the description so that
// Label::Paint can read the colour back from it.
Font::Font(const FontSpec& desc) : spec_(desc), handle_(CreateFontFrom(desc)) {}

FontSpec VerdanaBold(int height, TColor color) {
  FontSpec f;
  f.name = "Verdana";
  f.height = height;
  f.bold = true;
  f.color = color;
  return f;
}

FontSpec CourierNew(int height, TColor color) {
  FontSpec f;
  f.name = "Courier New";
  f.height = height;
  f.color = color;
  return f;
}

// A default-constructed FontSpec; CreateSystem uses it for a control that has no font yet.
FontSpec DefaultFont() {
  return FontSpec{};
}

// ---- Control

bool Control::CreateSystem(HWND parent, const wchar_t* className, int id, const Bounds& bounds,
                           DWORD style, DWORD exStyle, std::string_view text) {
  WindowSpec desc = WindowSpec::Child(parent, id, bounds, style);
  desc.className = className;
  desc.exStyle = exStyle;
  desc.title = Widen(text);
  if (!CreateControl(desc)) return false;
  // A font set with SetFont before creation is kept; only a control with none gets the default,
  // and FALSE skips a redraw the new window does not need.
  if (!font_.get()) font_ = Font(DefaultFont());
  SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return true;
}

void Control::SetFont(const FontSpec& desc) {
  font_ = Font(desc);
  // The font's colour also becomes the text colour that HandleReflected applies; a later
  // SetTextColor overrides it.
  textColor_ = desc.color;
  if (hwnd()) {
    // Before the window exists the font is only stored, and CreateSystem sends it once the control
    // is created.
    SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    InvalidateRect(hwnd(), nullptr, TRUE);
  }
}

void Control::SetTextColor(TColor color) {
  textColor_ = color;
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void Control::SetColor(TColor color) {
  color_ = color;
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT Control::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
      // wp is the window gaining or losing the focus. OnEnter and OnExit fire only when that
      // window lies in the same top-level form, so switching to another window does not count as
      // leaving the control.
      focusPeer_ = reinterpret_cast<HWND>(wp);
      if (OnEnter && SameForm(focusPeer_)) OnEnter();
      break;
    case WM_KILLFOCUS:
      focusPeer_ = reinterpret_cast<HWND>(wp);
      if (OnExit && SameForm(focusPeer_)) OnExit();
      break;
    case WM_GETDLGCODE:
      // With a key handler, Escape comes here instead of to the dialog navigation. Enter is taken
      // by an edit's OnEnterKey alone.
      if (OnKeyDown && lp) {
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        if (m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE) {
          return DefaultHandling(msg, wp, lp) | DLGC_WANTMESSAGE;
        }
      }
      break;
    case WM_KEYDOWN:
      // A handler that returns true consumes the key; otherwise the default handling still runs.
      if (OnKeyDown && OnKeyDown(static_cast<WORD>(wp))) return 0;
      break;
    default: break;
  }
  return Window::HandleMessage(msg, wp, lp);
}

bool Control::SameForm(HWND other) const {
  // GA_ROOT gives the top-level window, so controls in one form share it; a null window never
  // counts as the same form.
  return other && GetAncestor(other, GA_ROOT) == GetAncestor(hwnd(), GA_ROOT);
}

bool Control::HandleReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND:
      // HIWORD of wp is the notification code, e.g. EN_CHANGE or BN_CLICKED, which each control's
      // OnCommand filters.
      OnCommand(HIWORD(wp));
      result = 0;
      return true;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<NMHDR*>(lp), result);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      // With neither colour set, returning false leaves the system's default colouring in place.
      if (!textColor_ && !color_) return false;
      const HDC dc = reinterpret_cast<HDC>(wp);
      // With no colour set, edits and list boxes take the window background and buttons and
      // statics take the button face.
      const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
      const COLORREF back =
          color_ ? ToColorRef(*color_) : GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE);
      if (textColor_) ::SetTextColor(dc, ToColorRef(*textColor_));
      SetBkColor(dc, back);
      // The brush must stay valid after this message returns, so it is taken from the member
      // brush_ rather than a local.
      result = reinterpret_cast<LRESULT>(brush_.Get(back));
      return true;
    }
    default: return false;
  }
}

// ---- Edit

bool Edit::Create(HWND parent, int id, const Bounds& bounds, DWORD extraStyle) {
  // ES_AUTOHSCROLL lets typed text run past the right edge; extraStyle adds more styles from the
  // caller.
  return CreateSystem(parent, L"EDIT", id, bounds, WS_TABSTOP | ES_AUTOHSCROLL | extraStyle,
                      WS_EX_CLIENTEDGE);
}

void Edit::SetPasswordChar(wchar_t ch) {
  SendMessageW(hwnd(), EM_SETPASSWORDCHAR, ch, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void Edit::SetReadOnly(bool readOnly) {
  SendMessageW(hwnd(), EM_SETREADONLY, readOnly, 0);
}

bool Edit::ReadOnly() const {
  // Reads the style bit, which EM_SETREADONLY updates.
  return (GetWindowLongW(hwnd(), GWL_STYLE) & ES_READONLY) != 0;
}

void Edit::SetMaxLength(int chars) {
  // EM_SETLIMITTEXT counts characters; 0 lifts the limit to the system maximum.
  SendMessageW(hwnd(), EM_SETLIMITTEXT, static_cast<WPARAM>(chars), 0);
}

void Edit::SelectAll() {
  // Start 0 and end -1 select the whole text.
  SendMessageW(hwnd(), EM_SETSEL, 0, -1);
}

void Edit::OnCommand(WORD code) {
  if (code == EN_CHANGE && OnChange) OnChange();
}

LRESULT Edit::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (OnEnterKey) {
    if (msg == WM_GETDLGCODE) {
      const MSG* m = reinterpret_cast<const MSG*>(lp);
      // Enter is claimed whether it is asked about through wp or through the pending MSG;
      // DLGC_WANTALLKEYS keeps the dialog from taking it as a default-button press.
      if (wp == VK_RETURN || (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN)) {
        return Control::HandleMessage(msg, wp, lp) | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE;
      }
    }
    // Once claimed, Enter reaches the edit as the character '\r'; OnEnterKey takes it and it goes
    // no further.
    if (msg == WM_CHAR && wp == L'\r') {
      OnEnterKey();
      return 0;
    }
  }
  // Escape that a key handler took must not also arrive as a character (a beep).
  if (msg == WM_CHAR && OnKeyDown && wp == 0x1B) return 0;
  return Control::HandleMessage(msg, wp, lp);
}

// ---- Button, CheckBox, GroupBox

bool Button::Create(HWND parent, int id, const Bounds& bounds, std::string_view caption,
                    bool isDefault) {
  return CreateSystem(parent, L"BUTTON", id, bounds,
                      WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, caption);
}

void Button::OnCommand(WORD code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

bool CheckBox::Create(HWND parent, int id, const Bounds& bounds, std::string_view caption) {
  // BS_AUTOCHECKBOX toggles its own state on a click, so Checked() already reads the new value
  // when OnClick fires.
  return CreateSystem(parent, L"BUTTON", id, bounds, WS_TABSTOP | BS_AUTOCHECKBOX, 0, caption);
}

bool CheckBox::Checked() const {
  // BST_INDETERMINATE also reads as false.
  return SendMessageW(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
  SendMessageW(hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::OnCommand(WORD code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

bool GroupBox::Create(HWND parent, int id, const Bounds& bounds, std::string_view caption) {
  // WS_EX_CONTROLPARENT lets tab navigation enter the controls inside the group box, and
  // WS_CLIPCHILDREN keeps its painting off them.
  return CreateSystem(parent, L"BUTTON", id, bounds, BS_GROUPBOX | WS_CLIPCHILDREN,
                      WS_EX_CONTROLPARENT, caption);
}

LRESULT GroupBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // The system paints only the frame and caption: the inside is its colour or what is behind.
  if (msg == WM_ERASEBKGND || msg == WM_PRINTCLIENT) {
    const HDC dc = reinterpret_cast<HDC>(wp);
    if (BackgroundColor()) {
      RECT rc;
      GetClientRect(hwnd(), &rc);
      Brush back(CreateSolidBrush(ToColorRef(*BackgroundColor())));
      FillRect(dc, &rc, back.get());
    } else {
      PaintBehind(hwnd(), dc);
    }
    // For WM_PRINTCLIENT the system then draws the frame and caption on top, asked with PRF_CLIENT
    // alone so the background just filled is not erased again.
    if (msg == WM_PRINTCLIENT) DefaultHandling(msg, wp, PRF_CLIENT);
    // Returning 1 reports the background as erased.
    return 1;
  }
  return Control::HandleMessage(msg, wp, lp);
}

// ---- ListBox

bool ListBox::Create(HWND parent, int id, const Bounds& bounds) {
  return CreateSystem(parent, L"LISTBOX", id, bounds,
                      WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                      WS_EX_CLIENTEDGE);
}

int ListBox::Add(std::string_view item) {
  // Returns the new item's index or a negative error code; with no LBS_SORT the item is appended
  // at the end.
  return static_cast<int>(
      SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str())));
}

void ListBox::Delete(int index) {
  SendMessageW(hwnd(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void ListBox::Clear() {
  SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
}

void ListBox::SetItems(const std::vector<std::string>& items) {
  // Redraw stays off while the list is refilled, so it is drawn once at the end and not after each
  // item.
  SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
  Clear();
  std::size_t chars = 0;
  // One extra per item for the terminator: e.g. "ab" and "cde" reserve 2 items and 7 characters,
  // 14 bytes.
  for (const auto& item : items) chars += item.size() + 1;
  SendMessageW(hwnd(), LB_INITSTORAGE, items.size(), chars * sizeof(wchar_t));
  for (const auto& item : items) Add(item);
  SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

int ListBox::Count() const {
  return static_cast<int>(SendMessageW(hwnd(), LB_GETCOUNT, 0, 0));
}

std::string ListBox::Item(int index) const {
  const LRESULT n = SendMessageW(hwnd(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // An index out of range gives LB_ERR and an empty string.
  if (n == LB_ERR) return {};
  // One more for the terminator that LB_GETTEXT writes; it is cut off after.
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  SendMessageW(hwnd(), LB_GETTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return Narrow(text);
}

std::vector<std::string> ListBox::Items() const {
  std::vector<std::string> out;
  for (int i = 0, n = Count(); i < n; ++i) out.push_back(Item(i));
  return out;
}

int ListBox::ItemIndex() const {
  // -1 when nothing is selected; Binder::IndexOf turns that into std::nullopt.
  return static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
}

void ListBox::SetItemIndex(int index) {
  // -1 clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so a selection set from code
  // does not fire OnSelect.
  SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ListBox::OnCommand(WORD code) {
  if (code == LBN_SELCHANGE && OnSelect) OnSelect();
  if (code == LBN_DBLCLK && OnDblClick) OnDblClick();
}

// ---- ComboBox

bool ComboBox::Create(HWND parent, int id, const Bounds& bounds,
                      const std::vector<std::string>& items) {
  Bounds withList = bounds;
  // A drop-down list's window height includes its opened list, so kListHeight is added; the given
  // bounds describe the closed box alone.
  withList.height += kListHeight;
  if (!CreateSystem(parent, L"COMBOBOX", id, withList,
                    WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST)) {
    return false;
  }
  for (const std::string& item : items) Add(item);
  return true;
}

int ComboBox::Add(std::string_view item) {
  return static_cast<int>(
      SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str())));
}

int ComboBox::Count() const {
  return static_cast<int>(SendMessageW(hwnd(), CB_GETCOUNT, 0, 0));
}

int ComboBox::ItemIndex() const {
  return static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
}

void ComboBox::SetItemIndex(int index) {
  SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string ComboBox::SelectedText() const {
  const int index = ItemIndex();
  // No selection gives an empty string.
  if (index < 0) return {};
  const LRESULT n = SendMessageW(hwnd(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  SendMessageW(hwnd(), CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return Narrow(text);
}

void ComboBox::OnCommand(WORD code) {
  // Only CBN_SELCHANGE counts; as with the list box, CB_SETCURSEL from code sends none.
  if (code == CBN_SELCHANGE && OnChange) OnChange();
}

// ---- Painting what is behind

void PaintBehind(HWND self, HDC dc) {
  // Draws into dc what shows behind self: first the parent's client area, then each visible
  // sibling below self that overlaps it, each shifted so it lands where it sits relative to self.
  const HWND parent = GetParent(self);
  if (!parent) return;
  RECT mine;
  GetWindowRect(self, &mine);
  // Both corners are mapped into parent coordinates, e.g. a label at (40,10) gets mine.left 40 and
  // mine.top 10.
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&mine), 2);
  POINT base;
  GetViewportOrgEx(dc, &base);
  // Shifting the origin by -40,-10 makes the parent's point (40,10) land at this dc's (0,0).
  SetViewportOrgEx(dc, base.x - mine.left, base.y - mine.top, nullptr);
  SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  std::vector<HWND> below;
  // GW_HWNDNEXT walks downward in z-order, so the list runs from just below self down to the
  // bottom.
  for (HWND h = GetWindow(self, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT)) below.push_back(h);
  // Going in reverse paints the lowest sibling first, so the higher ones cover it as they do on
  // screen.
  for (auto it = below.rbegin(); it != below.rend(); ++it) {
    if (!(GetWindowLongW(*it, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT r, common;
    GetWindowRect(*it, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    if (!IntersectRect(&common, &r, &mine)) continue;
    // A sibling at (30,5) behind self at (40,10) draws at offset (-10,-5) from base.
    SetViewportOrgEx(dc, base.x + r.left - mine.left, base.y + r.top - mine.top, nullptr);
    // Label, Bevel and PaintBox answer kPaintForSibling by painting themselves into the dc given
    // in wp.
    SendMessageW(*it, kPaintForSibling, reinterpret_cast<WPARAM>(dc), 0);
  }
  // The origin is restored so the caller draws its own content at its own (0,0).
  SetViewportOrgEx(dc, base.x, base.y, nullptr);
}

// ---- Label

bool Label::Create(HWND parent, int id, const Bounds& bounds, std::string_view caption) {
  WindowSpec desc = WindowSpec::Child(parent, id, bounds);
  desc.className = L"SentavoLabel";
  desc.title = Widen(caption);
  // FitToText runs after creation because measuring needs the window's device context.
  if (!Window::Create(desc)) return false;
  FitToText();
  return true;
}

void Label::SetCaption(std::string_view caption) {
  SetText(caption);  // WM_SETTEXT repaints and fits
}

void Label::SetFont(const FontSpec& desc) {
  font_ = Font(desc);
  FitToText();
  Invalidate();
}

void Label::SetColor(TColor background) {
  color_ = background;
  Invalidate();
}

void Label::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Invalidate();
}

void Label::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Invalidate();
}

void Label::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  Invalidate();
}

void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  FitToText();
}

int Label::WrappedHeight(int width) const {
  // Measures the caption's height when wrapped to width, in the label's font; 0 before the window
  // exists.
  if (!hwnd()) return 0;
  const std::wstring text = Widen(Text());
  ClientDC dc(hwnd());
  SelectScope font(dc.get(), font_.get());
  RECT rc{0, 0, width, 0};
  // DT_CALCRECT only measures: it sets rc.bottom to the wrapped height and draws nothing.
  DrawTextW(dc.get(), text.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK);
  return rc.bottom;
}

void Label::FitToText() {
  // Only auto-sized labels are resized, and only their width and height, never their position.
  if (!autoSize_ || !hwnd()) return;
  const std::wstring text = Widen(Text());
  ClientDC dc(hwnd());
  SelectScope font(dc.get(), font_.get());
  RECT rc{0, 0, 0, 0};
  // An empty caption is measured as one space, so the label keeps a line's height but gets width
  // 0.
  DrawTextW(dc.get(), text.empty() ? L" " : text.c_str(), -1, &rc, DT_CALCRECT | DT_SINGLELINE);
  SetWindowPos(hwnd(), nullptr, 0, 0, text.empty() ? 0 : rc.right, rc.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Label::Paint(HDC target) {
  const Size size = ClientSize();
  OffscreenBuffer buffer(target, size.cx, size.cy);
  // Without a buffer, drawing goes straight onto the target and the final copy is skipped.
  const HDC dc = buffer.Valid() ? buffer.dc() : target;
  RECT rc{0, 0, size.cx, size.cy};
  if (transparent_) {
    PaintBehind(hwnd(), dc);
  } else {
    Brush back(CreateSolidBrush(ToColorRef(color_)));
    FillRect(dc, &rc, back.get());
  }
  SelectScope font(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ToColorRef(IsWindowEnabled(hwnd()) ? font_.Description().color : clGrayText));
  // Wrapping and single line exclude each other; left alignment needs no flag.
  UINT format = wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  if (alignment_ == TAlignment::taCenter) format |= DT_CENTER;
  if (alignment_ == TAlignment::taRightJustify) format |= DT_RIGHT;
  const std::wstring text = Widen(Text());
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
  if (buffer.Valid()) buffer.CopyTo(target);
}

LRESULT Label::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Erasing is skipped because Paint covers the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PaintScope ps(hwnd());
      Paint(ps.get());
      return 0;
    }
    case WM_PRINTCLIENT:
    // wp carries the dc, whether the parent prints this label or PaintBehind asks it to paint as a
    // sibling.
    case kPaintForSibling: Paint(reinterpret_cast<HDC>(wp)); return 0;
    case WM_SETTEXT: {
      // The text is stored first so that FitToText and Paint read the new caption.
      const LRESULT r = DefaultHandling(msg, wp, lp);
      FitToText();
      Invalidate();
      return r;
    }
    case WM_ENABLE: Invalidate(); return 0;
    case WM_LBUTTONDOWN: pressed_ = true; return 0;
    // A click counts only when the button went down and came up on this label; pressed_ is cleared
    // before OnClick runs.
    case WM_LBUTTONUP:
      if (pressed_ && OnClick) {
        pressed_ = false;
        OnClick();
      }
      pressed_ = false;
      return 0;
    default: return Window::HandleMessage(msg, wp, lp);
  }
}

// ---- Bevel

bool Bevel::Create(HWND parent, int id, const Bounds& bounds, TBevelStyle style) {
  style_ = style;
  WindowSpec desc = WindowSpec::Child(parent, id, bounds);
  desc.className = L"SentavoBevel";
  return Window::Create(desc);
}

void Bevel::SetStyle(TBevelStyle style) {
  style_ = style;
  Invalidate();
}

void Bevel::PaintTo(HDC target) {
  const Size s = ClientSize();
  OffscreenBuffer buffer(target, s.cx, s.cy);
  const HDC dc = buffer.Valid() ? buffer.dc() : target;
  PaintBehind(hwnd(), dc);
  {
    GdiCanvas c(dc);
    // Two frames one pixel apart: for bsLowered the outer one is in shadow and the inner in
    // highlight, giving a sunk line; other styles swap them.
    const TColor first = style_ == TBevelStyle::bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = style_ == TBevelStyle::bsLowered ? clBtnHighlight : clBtnShadow;
    c.FrameRect({0, 0, s.cx - 1, s.cy - 1}, first);
    c.FrameRect({1, 1, s.cx, s.cy}, second);
  }
  if (buffer.Valid()) buffer.CopyTo(target);
}

LRESULT Bevel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return HTTRANSPARENT;  // only a frame: clicks go through
    case WM_PAINT: {
      PaintScope ps(hwnd());
      PaintTo(ps.get());
      return 0;
    }
    case WM_PRINTCLIENT:
    case kPaintForSibling: PaintTo(reinterpret_cast<HDC>(wp)); return 0;
    default: return Window::HandleMessage(msg, wp, lp);
  }
}

// ---- PaintBox

bool PaintBox::Create(HWND parent, int id, const Bounds& bounds) {
  WindowSpec desc = WindowSpec::Child(parent, id, bounds);
  desc.className = L"SentavoPaintBox";
  return Window::Create(desc);
}

void PaintBox::PaintTo(HDC target) {
  const Size s = ClientSize();
  OffscreenBuffer buffer(target, s.cx, s.cy);
  const HDC dc = buffer.Valid() ? buffer.dc() : target;
  {
    GdiCanvas c(dc);
    // OnPaint gets the canvas and the client size, e.g. 200 by 40, and draws everything itself.
    if (OnPaint) OnPaint(c, s);
  }
  if (buffer.Valid()) buffer.CopyTo(target);
}

LRESULT PaintBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PaintScope ps(hwnd());
      PaintTo(ps.get());
      return 0;
    }
    case WM_PRINTCLIENT:
    case kPaintForSibling: PaintTo(reinterpret_cast<HDC>(wp)); return 0;
    default: return Window::HandleMessage(msg, wp, lp);
  }
}

// ---- Panel

bool Panel::Create(HWND parent, int id, const Bounds& bounds, TPanelBevel outer) {
  bevel_ = outer;
  // WS_CLIPCHILDREN keeps the background fill off child controls, and WS_EX_CONTROLPARENT lets tab
  // navigation reach them.
  WindowSpec desc = WindowSpec::Child(parent, id, bounds, WS_CLIPCHILDREN);
  desc.className = L"SentavoPanel";
  desc.exStyle = WS_EX_CONTROLPARENT;
  return Window::Create(desc);
}

void Panel::SetColor(TColor color) {
  color_ = color;
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void Panel::SetBevelOuter(TPanelBevel bevel) {
  bevel_ = bevel;
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void Panel::PaintBackground(HDC dc) {
  RECT rc;
  GetClientRect(hwnd(), &rc);
  Brush back(CreateSolidBrush(ToColorRef(color_)));
  FillRect(dc, &rc, back.get());
  // Raised and lowered each draw a one-pixel edge; any other bevel draws none.
  if (bevel_ == TPanelBevel::bvLowered) DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
  if (bevel_ == TPanelBevel::bvRaised) DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
}

LRESULT Panel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    // Children that use PaintBehind get the panel's fill and bevel through WM_PRINTCLIENT.
    case WM_PRINTCLIENT: PaintBackground(reinterpret_cast<HDC>(wp)); return 0;
    case WM_PAINT: {
      PaintScope ps(hwnd());
      PaintBackground(ps.get());
      return 0;
    }
    default: return Window::HandleMessage(msg, wp, lp);
  }
}

}  // namespace sentavo::ui
