/*
 * Builds the Win32 code-management window and keeps it in step with CodeWindowModel. Attach hands
 * each binder its model, and the voucher dialog shares the creation model. Build creates a black
 * tool window with five tab pages, lays every control out in design units at the monitor's scale,
 * and then wires control events to model handlers through the binders. Mirror copies the models'
 * views back onto the controls, mostly writing only where a value differs. Mirror dereferences the
 * page pointers, so it needs a successful Build first.
 */
#include "administration/code_window_win.h"

#include "administration/admin_ids.h"
#include "administration/admin_texts.h"
#include "ui/style.h"

namespace sentavo::admin {
namespace {

// The window's outer size, in design units.
constexpr ui::Size kDesignSize{600, 560};

// Mirroring runs this on every pass; an equal text is not written again, so the control is touched
// only when the model's text has changed.
void SetIfDifferent(ui::Window& window, const std::string& text) {
  if (window.Text() != text) window.SetText(text);
}

}  // namespace

// Every binder is built on the same dispatcher as the window; none has a model until Attach.
CodeWindow::CodeWindow(ui::EventDispatcher& dispatcher)
    : window_(dispatcher),
      overview_(dispatcher),
      issued_(dispatcher),
      creation_(dispatcher),
      settings_(dispatcher),
      statistics_(dispatcher),
      vouchers_(dispatcher) {}

// The voucher dialog is attached to the creation model too, since that model holds the dialog's
// state in vouchers() and its handlers.
void CodeWindow::Attach(CodeWindowModel& model) {
  window_.Attach(model);
  overview_.Attach(model.overview());
  issued_.Attach(model.issued());
  creation_.Attach(model.creation());
  settings_.Attach(model.settings());
  statistics_.Attach(model.statistics());
  vouchers_.Attach(model.creation());
}

// Returns false only when the form or the tab control cannot be created; the tab builders that
// follow report no failures.
bool CodeWindow::Build(HICON icon) {
  ui::FormSpec desc;
  desc.caption = text::kCodeWindowCaption;
  desc.bounds = {0, 0, kDesignSize.cx, kDesignSize.cy};
  desc.toolWindow = true;
  desc.color = ui::clBlack;
  if (!CreateForm(desc)) return false;
  // The same icon serves as both the large and the small window icon.
  SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  // Laid out in design units at the scale of the monitor the window is on; so is its size.
  layout_.SetScale(ui::ScaleOf(hwnd()));
  const ui::Scale s = layout_.scale();
  // The outer size is scaled as well, so the window keeps its design proportions on any monitor
  // and is centred.
  SetOuterSize({s(kDesignSize.cx), s(kDesignSize.cy)}, /*centered=*/true);

  const ui::Size client = ClientSize();
  // The tab control fills the whole client area; WM_SIZE keeps it that way after any resize.
  if (!pages_.Create(hwnd(), ids::kPages, {0, 0, client.cx, client.cy})) return false;
  layout_.Font(pages_.Tabs(), ui::style::AdminLabel());
  overviewPage_ = &pages_.AddPage(std::string(text::kTabOverview));
  issuedPage_ = &pages_.AddPage(std::string(text::kTabIssued));
  creationPage_ = &pages_.AddPage(std::string(text::kTabCreation));
  settingsPage_ = &pages_.AddPage(std::string(text::kTabSettings));
  statisticsPage_ = &pages_.AddPage(std::string(text::kTabStatistics));
  for (ui::TabSheet* page :
       {overviewPage_, issuedPage_, creationPage_, settingsPage_, statisticsPage_}) {
    page->SetColor(ui::clBlack);
  }
  // The page in design units, rounded down, so that what fills it never spills out of it.
  const ui::Size page = issuedPage_->ClientSize();
  // Multiplying before dividing keeps precision, and the integer division then drops the fraction:
  // at a dpi one and a half times kDesignDpi, a 901-pixel page gives 600 design units, not 601.
  const int width = page.cx * ui::kDesignDpi / s.dpi();
  const int height = page.cy * ui::kDesignDpi / s.dpi();
  // Only the three tabs that fill the page take its size; the creation and settings tabs use fixed
  // design coordinates.
  BuildOverviewTab(overviewPage_->hwnd(), width, height);
  BuildIssuedTab(issuedPage_->hwnd(), width, height);
  BuildCreationTab(creationPage_->hwnd());
  BuildSettingsTab(settingsPage_->hwnd());
  BuildStatisticsTab(statisticsPage_->hwnd(), width, height);
  // Events are wired last, once every control they capture exists.
  WireEvents();
  return true;
}

// The font goes through layout_ so it is rescaled with the layout; the background is set black.
void CodeWindow::WhiteOnBlack(ui::Control& control, const ui::FontSpec& font) {
  layout_.Font(control, font);
  control.SetColor(ui::clBlack);
}

void CodeWindow::WhiteOnBlack(ui::Label& label, const ui::FontSpec& font) {
  layout_.Font(label, font);
  label.SetColor(ui::clBlack);
}

// Besides colour and font, the button's own scale is registered with layout_ so it follows a move
// to another monitor; the lambda keeps a reference, so the button must live as long as layout_.
void CodeWindow::Colored(widgets::TColorButton& button, ui::TColor color) {
  button.SetColor(color);
  layout_.Font(button, ui::style::AdminButton());
  layout_.Add([&button](const ui::Scale& s) { button.SetScale(s); });
}

// Moved to a monitor of another scale: the size the system suggests, everything laid out again.
LRESULT CodeWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DPICHANGED: {
      // The scale changes before the resize, so the WM_SIZE that SetWindowPos sends already finds
      // it; HIWORD(wp) is the new vertical dpi, and lp points to the rectangle the system
      // suggests.
      layout_.SetScale(ui::Scale(HIWORD(wp)));
      const RECT& r = *reinterpret_cast<const RECT*>(lp);
      SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      // Every child is invalidated and erased, so none keeps pixels drawn at the old scale.
      RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      return 0;
    }
    case WM_SIZE:
      // WM_SIZE can arrive before the tab control exists, for example from SetOuterSize in Build,
      // so a missing handle is skipped; break rather than return lets the form's own handling run
      // too.
      if (pages_.hwnd()) {
        const ui::Size client = ClientSize();
        pages_.SetBounds({0, 0, client.cx, client.cy});
      }
      break;
    default: break;
  }
  return ui::Form::HandleMessage(msg, wp, lp);
}

void CodeWindow::BuildIssuedTab(HWND page, int width, int height) {
  // The search row takes the top 36 design units, the delete button's bar the bottom 48, and the
  // list the rest: on a 480-unit page the list is 396 units tall at y 36, and the button sits at y
  // 440.
  const int bar = 48;
  const int search = 36;
  hledatLabel_.Create(page, ids::kHledatLabel, {8, 10, 70, 20}, text::kHledatLabel);
  // Each control is created with its design bounds and then handed to layout_ with the same
  // bounds, which places it at the current scale.
  layout_.Place(hledatLabel_, {8, 10, 70, 20});
  WhiteOnBlack(hledatLabel_, ui::style::AdminLabel());
  hledat_.Create(page, ids::kHledat, {80, 4, width - 88, 28});
  layout_.Place(hledat_, {80, 4, width - 88, 28});
  layout_.Font(hledat_, ui::style::AdminBox(12));
  const ui::Bounds list{0, search, width, height - bar - search};
  // The list is virtual: each row's text is asked of the issued model's view, and the row is empty
  // while no model is attached.
  vydane_.Create(page, ids::kVydane, list, [this](std::size_t row) {
    const IssuedCodesModel* model = issued_.model();
    return model ? model->view().Row(row) : std::string_view();
  });
  layout_.Place(vydane_, list);
  layout_.Font(vydane_, ui::style::CodeList());
  vydane_.SetColor(ui::clBlack);
  const ui::Bounds odstranit{width - 150, height - bar + 8, 140, 34};
  odstranit_.Create(page, ids::kOdstranit, odstranit, std::string(text::kOdstranit));
  layout_.Place(odstranit_, odstranit);
  Colored(odstranit_, ui::style::kRed);
}

// Everything here sits at fixed design coordinates and mirrors a field of CodeCreationTab.
void CodeWindow::BuildCreationTab(HWND page) {
  const ui::FontSpec label = ui::style::AdminLabel();
  const ui::FontSpec check = ui::style::AdminCheck();
  auto place = [this](ui::Window& control, const ui::Bounds& at) { layout_.Place(control, at); };
  kodLabel_.Create(page, ids::kKodLabel, {12, 16, 50, 20}, text::kKodLabel);
  place(kodLabel_, {12, 16, 50, 20});
  WhiteOnBlack(kodLabel_, label);
  kod_.Create(page, ids::kKod, {64, 8, 300, 34});
  place(kod_, {64, 8, 300, 34});
  layout_.Font(kod_, ui::style::CodeEntry());
  navrhnout_.Create(page, ids::kNavrhnout, {380, 8, 180, 34}, std::string(text::kNavrhnout));
  place(navrhnout_, {380, 8, 180, 34});
  Colored(navrhnout_, ui::clNavy);

  rightsGroup_.Create(page, ids::kRightsGroup, {8, 52, 560, 196}, text::kRightsGroup);
  place(rightsGroup_, {8, 52, 560, 196});
  WhiteOnBlack(rightsGroup_, label);
  // The boxes take the rights in rights order, the first eight in the left column and the rest in
  // the right: i = 10 lands in column 1, row 2, at x 287, y 64.
  for (std::size_t i = 0; i < kRightsCount; ++i) {
    auto box = std::make_unique<ui::CheckBox>();
    const int column = i < 8 ? 0 : 1;
    const int row = static_cast<int>(i < 8 ? i : i - 8);
    const ui::Bounds at{12 + column * 275, 22 + row * 21, 270, 20};
    // The boxes are children of the group box, so their bounds count from its corner; each id
    // comes from its right.
    box->Create(rightsGroup_.hwnd(), ids::RightBox(RightAt(i)), at, InfoOf(RightAt(i)).caption);
    place(*box, at);
    WhiteOnBlack(*box, check);
    rights_[i] = std::move(box);
  }

  canDivide_.Create(page, ids::kCanDivide, {12, 256, 300, 20}, text::kCanDivide);
  place(canDivide_, {12, 256, 300, 20});
  WhiteOnBlack(canDivide_, check);

  budgetLabel_.Create(page, ids::kBudgetLabel, {12, 292, 130, 20}, text::kBudgetLabel);
  place(budgetLabel_, {12, 292, 130, 20});
  WhiteOnBlack(budgetLabel_, label);
  budget_.Create(page, ids::kBudgetBox, ids::kBudgetArrows, {146, 288, 100, 26});
  // The box and its arrows, as the number box divides its place.
  place(budget_.Box(), {146, 288, 83, 26});
  // The arrows start where the 83-unit box ends (146 + 83 = 229), so together they fill the 100
  // units the number box was created with.
  place(budget_.Arrows(), {229, 288, 17, 26});
  layout_.Font(budget_.Box(), ui::style::AdminBox(12, true));
  // Steps of one second within the model's range, grouped by thousands, starting at 3600 as
  // CodeCreationTab's budget does; the grouping is why OnBudgetTyped is given the system's
  // separator.
  budget_.SetRange(kMinBudgetSeconds, kMaxBudgetSeconds);
  budget_.SetIncrement(1);
  budget_.SetThousands(true);
  budget_.SetPosition(3600);
  budgetUnit_.Create(page, ids::kBudgetUnit, {252, 292, 60, 20}, text::kBudgetUnit);
  place(budgetUnit_, {252, 292, 60, 20});
  WhiteOnBlack(budgetUnit_, label);
  const std::array<widgets::TColorButton*, 3> hours = {&oneHour_, &twoHours_, &threeHours_};
  const std::array<std::string_view, 3> hourCaptions = {text::kOneHour, text::kTwoHours,
                                                        text::kThreeHours};
  // The buttons sit 84 units apart, at x 318, 402 and 486, with ids counting up from kOneHour.
  for (int h = 0; h < 3; ++h) {
    widgets::TColorButton& b = *hours[static_cast<std::size_t>(h)];
    const ui::Bounds at{318 + h * 84, 286, 80, 30};
    b.Create(page, ids::kOneHour + h, at, std::string(hourCaptions[static_cast<std::size_t>(h)]));
    place(b, at);
    Colored(b, ui::clGray);
  }

  // The items are in the order of CodeCreationTab::typkodu, so the combo's index is that field's
  // value.
  typkodu_.Create(page, ids::kTypKodu, {146, 326, 166, 24},
                  {std::string(text::kTypeOnce), std::string(text::kTypeDaily)});
  // A combo box's height takes in its dropped-down list.
  place(typkodu_, {146, 326, 166, 24 + ui::ComboBox::kListHeight});
  layout_.Font(typkodu_, ui::style::AdminBox(12));

  validFromLabel_.Create(page, ids::kValidFromLabel, {12, 370, 130, 20}, text::kValidFrom);
  place(validFromLabel_, {12, 370, 130, 20});
  WhiteOnBlack(validFromLabel_, label);
  datumod_.Create(page, ids::kDatumOd, {146, 366, 140, 26});
  place(datumod_, {146, 366, 140, 26});
  casod_.Create(page, ids::kCasOd, {292, 366, 110, 26});
  place(casod_, {292, 366, 110, 26});
  validToLabel_.Create(page, ids::kValidToLabel, {12, 404, 130, 20}, text::kValidTo);
  place(validToLabel_, {12, 404, 130, 20});
  WhiteOnBlack(validToLabel_, label);
  datumdo_.Create(page, ids::kDatumDo, {146, 400, 140, 26});
  place(datumdo_, {146, 400, 140, 26});
  casdo_.Create(page, ids::kCasDo, {292, 400, 110, 26});
  place(casdo_, {292, 400, 110, 26});
  for (ui::Control* picker :
       std::initializer_list<ui::Control*>{&datumod_, &casod_, &datumdo_, &casdo_}) {
    layout_.Font(*picker, ui::style::AdminBox(12));
  }

  ulozitKod_.Create(page, ids::kUlozitKod, {418, 380, 150, 40}, std::string(text::kUlozitKod));
  place(ulozitKod_, {418, 380, 150, 40});
  Colored(ulozitKod_, ui::style::kOperatorGreen);

  tiskPoukazek_.Create(page, ids::kTiskPoukazek, {418, 428, 150, 34},
                       std::string(text::kTiskPoukazek));
  place(tiskPoukazek_, {418, 428, 150, 34});
  Colored(tiskPoukazek_, ui::clNavy);
}

void CodeWindow::BuildSettingsTab(HWND page) {
  const ui::FontSpec label = ui::style::AdminLabel();
  auto place = [this](ui::Window& control, const ui::Bounds& at) { layout_.Place(control, at); };
  passwordGroup_.Create(page, ids::kPasswordGroup, {8, 8, 560, 66}, text::kPasswordGroup);
  place(passwordGroup_, {8, 8, 560, 66});
  WhiteOnBlack(passwordGroup_, label);
  // The password box is a child of the group, with its bounds counted from the group's corner, and
  // shows only asterisks.
  adminheslo_.Create(passwordGroup_.hwnd(), ids::kAdminHeslo, {12, 26, 300, 28});
  place(adminheslo_, {12, 26, 300, 28});
  adminheslo_.SetPasswordChar(L'*');
  layout_.Font(adminheslo_, ui::style::AdminBox(14, true));

  settingsGroup_.Create(page, ids::kSettingsGroup, {8, 84, 560, 140}, text::kSettingsGroup);
  place(settingsGroup_, {8, 84, 560, 140});
  WhiteOnBlack(settingsGroup_, label);
  // g is the group's handle: the path and picture boxes below are its children.
  const HWND g = settingsGroup_.hwnd();
  serverPathLabel_.Create(g, ids::kServerPathLabel, {12, 24, 400, 20}, text::kServerPathLabel);
  place(serverPathLabel_, {12, 24, 400, 20});
  WhiteOnBlack(serverPathLabel_, label);
  servercesta_.Create(g, ids::kServerCesta, {12, 46, 536, 24});
  place(servercesta_, {12, 46, 536, 24});
  layout_.Font(servercesta_.EditField(), ui::style::AdminBox(12));
  backgroundLabel_.Create(g, ids::kBackgroundLabel, {12, 80, 400, 20}, text::kBackgroundLabel);
  place(backgroundLabel_, {12, 80, 400, 20});
  WhiteOnBlack(backgroundLabel_, label);
  pozadiFile_.Create(g, ids::kPozadiFile, {12, 102, 536, 24});
  place(pozadiFile_, {12, 102, 536, 24});
  layout_.Font(pozadiFile_.EditField(), ui::style::AdminBox(12));
  // The picture dialog: no read-only box, and the operator may resize it.
  widgets::TOpenOptions options = pozadiFile_.DialogOptions();
  options.Include(widgets::TOpenOption::ofHideReadOnly);
  options.Include(widgets::TOpenOption::ofEnableSizing);
  pozadiFile_.SetDialogOptions(options);

  establishmentLabel_.Create(page, ids::kEstablishmentLabel, {12, 240, 130, 20},
                             text::kEstablishmentLabel);
  place(establishmentLabel_, {12, 240, 130, 20});
  WhiteOnBlack(establishmentLabel_, label);
  provoz_.Create(page, ids::kProvoz, {146, 236, 422, 26});
  place(provoz_, {146, 236, 422, 26});
  layout_.Font(provoz_, ui::style::AdminBox(12));

  // Where "Probudit" sends: empty for every network this PC is on.
  probouzetLabel_.Create(page, ids::kProbouzetLabel, {12, 290, 170, 20}, text::kProbouzetLabel);
  place(probouzetLabel_, {12, 290, 170, 20});
  WhiteOnBlack(probouzetLabel_, label);
  probouzet_.Create(page, ids::kProbouzet, {186, 286, 190, 26});
  place(probouzet_, {186, 286, 190, 26});
  layout_.Font(probouzet_, ui::style::AdminBox(12));
  probouzet_.SetMaxLength(15);

  ulozitNastaveni_.Create(page, ids::kUlozitNastaveni, {388, 280, 180, 40},
                          std::string(text::kUlozitNastaveni));
  place(ulozitNastaveni_, {388, 280, 180, 40});
  Colored(ulozitNastaveni_, ui::style::kOperatorGreen);

  // Kept for the configuration's sixteen default switches; the operator never sees it.
  predprava_.Create(page, ids::kPredprava, {8, 400, 560, 60}, text::kPredpravaGroup);
  place(predprava_, {8, 400, 560, 60});
  predprava_.SetVisible(false);
  for (std::size_t i = 0; i < kSwitchCount; ++i) {
    auto box = std::make_unique<ui::CheckBox>();
    const std::string_view caption = SwitchCaption(i);
    // Four columns 138 units apart and rows 10 units tall: i = 5 lands in column 1, row 1, at x
    // 142, y 26.
    const ui::Bounds at{4 + static_cast<int>(i % 4) * 138, 16 + static_cast<int>(i / 4) * 10, 136,
                        10};
    // Ids count up from kFirstPredprava, one per switch.
    box->Create(predprava_.hwnd(), ids::kFirstPredprava + static_cast<int>(i), at, caption);
    place(*box, at);
    layout_.Font(*box, ui::DefaultFont());
    predpravaBoxes_[i] = std::move(box);
  }

  // The link is given its page address, but the opener set in WireEvents hands each press to the
  // settings model instead.
  orderLink_.Create(page, ids::kOrderLink, {12, 350, 400, 44}, std::string(text::kOrderLink),
                    std::string(kOrderPage));
  place(orderLink_, {12, 350, 400, 44});
  layout_.Font(orderLink_, ui::style::AdminLink());
  orderLink_.SetColor(ui::clBlack);
}

void CodeWindow::WireEvents() {
  // A page change tells the model which tab now shows, found from the active page by TabOf.
  window_.BindValue(pages_.OnChange, &CodeWindowModel::OnTabChanged,
                    [this] { return TabOf(pages_.ActivePage()); });
  // The close box hides the window and brings the login window back.
  window_.BindEvent(OnClose, &CodeWindowModel::OnClose);

  // "Přehled". The mirror's own selections are not passed on.
  overview_.BindValue(prehled_.OnSelect, &OverviewModel::OnPrehledSelected,
                      [this] { return ui::Binder<OverviewModel>::IndexOf(prehled_.ItemIndex()); });
  // A right-click on the list opens the overview menu at the click's point.
  prehled_.OnContextMenu = [this](POINT at) { ShowOverviewMenu(at); };
  overview_.Bind(zamknout_, &OverviewModel::OnZamknout);
  // These two run window helpers rather than a model handler.
  pridatCas_.OnClick = [this](widgets::ColorButtonModel&) { AskMinutes(); };
  zprava_.OnClick = [this](widgets::ColorButtonModel&) { AskMessage(); };
  prehledMenu_.Add(std::string(text::kZamknout),
                   [this] { overview_.Run(&OverviewModel::OnZamknout); });
  prehledMenu_.Add(std::string(text::kPridatCas), [this] { AskMinutes(); });
  prehledMenu_.Add(std::string(text::kZprava), [this] { AskMessage(); });
  // confirmed makes a callable that hands a question and a model action to Confirmed; each button
  // and menu item gets its own copy.
  const auto confirmed = [this](std::string (*question)(std::string_view),
                                void (OverviewModel::*action)()) {
    return [this, question, action] { Confirmed(question, action); };
  };
  // "Údržba" asks the question of the way it goes: out of service, or back.
  const auto udrzba = [this] {
    // With no model attached, the question is the one for going into maintenance; both menu items
    // share this lambda, so the model's selection, not the item, picks the question.
    const OverviewModel* model = overview_.model();
    Confirmed(
        model && model->view().selectedInMaintenance ? text::ConfirmDoProvozu : text::ConfirmUdrzba,
        &OverviewModel::OnUdrzba);
  };
  udrzba_.OnClick = [udrzba](widgets::ColorButtonModel&) { udrzba(); };
  restartovat_.OnClick = [f = confirmed(text::ConfirmRestartovat, &OverviewModel::OnRestartovat)](
                             widgets::ColorButtonModel&) { f(); };
  vypnout_.OnClick = [f = confirmed(text::ConfirmVypnout, &OverviewModel::OnVypnout)](
                         widgets::ColorButtonModel&) { f(); };
  probudit_.OnClick = [f = confirmed(text::ConfirmProbudit, &OverviewModel::OnProbudit)](
                          widgets::ColorButtonModel&) { f(); };
  prehledMenu_.Add("-");
  prehledMenu_.Add(std::string(text::kUdrzba), udrzba);
  prehledMenu_.Add(std::string(text::kDoProvozu), udrzba);
  prehledMenu_.Add(std::string(text::kRestartovat),
                   confirmed(text::ConfirmRestartovat, &OverviewModel::OnRestartovat));
  prehledMenu_.Add(std::string(text::kVypnout),
                   confirmed(text::ConfirmVypnout, &OverviewModel::OnVypnout));
  prehledMenu_.Add(std::string(text::kProbudit),
                   confirmed(text::ConfirmProbudit, &OverviewModel::OnProbudit));
  refreshTimer_.OnTimer = [this] { OnRefreshTimer(); };
  watchTimer_.OnTimer = [this] { OnWatchTimer(); };

  // "Vydané kódy". The list's selection reaches the model before the press that acts on it.
  issued_.Bind(hledat_, &IssuedCodesModel::OnHledatChanged);
  issued_.Bind(vydane_, &IssuedCodesModel::OnVydaneSelected);
  vydane_.OnDblClick = [this] {
    vydane_.OnSelect();
    window_.Run(&CodeWindowModel::OnVydaneDoubleClick);
  };
  odstranit_.OnClick = [this](widgets::ColorButtonModel&) {
    vydane_.OnSelect();
    issued_.Run(&IssuedCodesModel::OnOdstranit);
  };

  // "Vytváření kódů".
  creation_.Bind(kod_, &CodeCreationModel::OnKodChanged);
  creation_.Bind(navrhnout_, &CodeCreationModel::OnNavrhnout);
  for (std::size_t i = 0; i < kRightsCount; ++i) {
    // Each box is bound with its own Right, so one handler serves all of them.
    creation_.Bind(*rights_[i], &CodeCreationModel::OnRightChanged, RightAt(i));
  }
  creation_.Bind(canDivide_, &CodeCreationModel::OnCanDivideChanged);
  // The position passed in is ignored: the model gets the box's text as typed, along with the
  // system's thousands separator.
  budget_.OnChange = [this](int) {
    creation_.Run(&CodeCreationModel::OnBudgetTyped, budget_.Box().Text(),
                  ui::SystemThousandsSeparator());
  };
  // hours++ hands 1, 2 and 3 to the three buttons in order.
  int hours = 1;
  for (widgets::TColorButton* b : {&oneHour_, &twoHours_, &threeHours_}) {
    creation_.BindWith(*b, &CodeCreationModel::OnBudgetButton, hours++);
  }
  creation_.Bind(typkodu_, &CodeCreationModel::OnTypKoduChanged);
  creation_.BindValue(datumod_.OnChange, &CodeCreationModel::OnDatumOdChanged,
                      [this] { return datumod_.Date(); });
  creation_.BindValue(datumdo_.OnChange, &CodeCreationModel::OnDatumDoChanged,
                      [this] { return datumdo_.Date(); });
  creation_.BindValue(casod_.OnChange, &CodeCreationModel::OnCasOdChanged,
                      [this] { return casod_.Time(); });
  creation_.BindValue(casdo_.OnChange, &CodeCreationModel::OnCasDoChanged,
                      [this] { return casdo_.Time(); });
  creation_.Bind(ulozitKod_, &CodeCreationModel::OnUlozitKod);
  // This is not bound straight to the model, because OpenVouchers must also show the dialog when
  // the model opens it.
  tiskPoukazek_.OnClick = [this](widgets::ColorButtonModel&) { OpenVouchers(); };

  // "Nastavení".
  settings_.Bind(adminheslo_, &SettingsModel::OnAdminhesloChanged);
  settings_.BindValue(servercesta_.EditField().OnChange, &SettingsModel::OnServercestaChanged,
                      [this] { return servercesta_.Directory(); });
  settings_.BindValue(pozadiFile_.EditField().OnChange, &SettingsModel::OnPozadiFileChanged,
                      [this] { return pozadiFile_.FileName(); });
  settings_.Bind(provoz_, &SettingsModel::OnProvozChanged);
  settings_.Bind(probouzet_, &SettingsModel::OnProbouzetChanged);
  settings_.Bind(ulozitNastaveni_, &SettingsModel::OnUlozitNastaveni);
  // The model decides what a press opens; the window carries it out.
  orderLink_.SetOpener([this](const std::string&) {
    settings_.Run(&SettingsModel::OnOrderLink);
    return true;
  });

  // "Statistika".
  statistics_.BindValue(mesic_.OnChange, &StatisticsModel::OnMesicChanged,
                        [this] { return mesic_.Date(); });
  exportovat_.OnClick = [this](widgets::ColorButtonModel&) { ExportStatistics(); };
}

void CodeWindow::OpenVouchers() {
  // The model decides first; the dialog runs only when the model set vouchers().open, and not at
  // all with no model attached.
  creation_.Run(&CodeCreationModel::OnTiskPoukazek);
  const CodeCreationModel* model = creation_.model();
  if (model && model->vouchers().open) vouchers_.Run(hwnd());
}

// VydaneKody and any value outside the listed ones give the issued page.
ui::TabSheet& CodeWindow::PageOf(CodeTab tab) {
  switch (tab) {
    case CodeTab::VytvareniKodu: return *creationPage_;
    case CodeTab::Nastaveni: return *settingsPage_;
    case CodeTab::Prehled: return *overviewPage_;
    case CodeTab::Statistika: return *statisticsPage_;
    case CodeTab::VydaneKody: break;
  }
  return *issuedPage_;
}

// The inverse of PageOf; any other page, null included, counts as "Vydané kódy".
CodeTab CodeWindow::TabOf(const ui::TabSheet* page) const {
  return page == creationPage_     ? CodeTab::VytvareniKodu
         : page == settingsPage_   ? CodeTab::Nastaveni
         : page == overviewPage_   ? CodeTab::Prehled
         : page == statisticsPage_ ? CodeTab::Statistika
                                   : CodeTab::VydaneKody;
}

void CodeWindow::Mirror() {
  const CodeWindowModel* model = window_.model();
  // There is nothing to mirror before Attach.
  if (!model) return;
  ui::TabSheet& active = PageOf(model->view().activeTab);
  if (pages_.ActivePage() != &active) pages_.SetActivePage(active);
  MirrorOverview(model->overview().view());
  MirrorStatistics(model->statistics().view());
  MirrorIssued(model->issued().view());
  MirrorCreation(model->creation().view());
  MirrorSettings(model->settings().view());
  vouchers_.Mirror();
}

void CodeWindow::MirrorIssued(const IssuedCodesTab& issued) {
  SetIfDifferent(hledat_, issued.hledat);
  vydane_.Follow(issued.vydaneRows, issued.RowCount());
  // No selection maps to -1, the list's index for none, and the index is written only when it
  // differs.
  const int selected = issued.selected ? static_cast<int>(*issued.selected) : -1;
  if (vydane_.ItemIndex() != selected) vydane_.SetItemIndex(selected);
}

void CodeWindow::MirrorCreation(const CodeCreationTab& c) {
  SetIfDifferent(kod_, c.kod);
  // The rights and the divide box are written on every pass, not only when they differ.
  for (std::size_t i = 0; i < kRightsCount; ++i) rights_[i]->SetChecked(c.rights[i]);
  canDivide_.SetChecked(c.canDivide);
  if (budget_.Position() != c.budget) budget_.SetPosition(c.budget);
  // No type chosen yet maps to -1, the combo's index for none.
  const int type = c.typkodu ? static_cast<int>(*c.typkodu) : -1;
  if (typkodu_.ItemIndex() != type) typkodu_.SetItemIndex(type);
  // Dates are compared by DateKey and times by TimeKey, so a picker is reset only when the part
  // that counts differs, as CodeCreationTab's field comments require.
  if (DateKey(datumod_.Date()) != DateKey(c.datumod)) datumod_.SetDate(c.datumod);
  if (DateKey(datumdo_.Date()) != DateKey(c.datumdo)) datumdo_.SetDate(c.datumdo);
  if (TimeKey(casod_.Time()) != TimeKey(c.casod)) casod_.SetTime(c.casod);
  if (TimeKey(casdo_.Time()) != TimeKey(c.casdo)) casdo_.SetTime(c.casdo);
}

void CodeWindow::MirrorSettings(const SettingsTab& s) {
  SetIfDifferent(adminheslo_, s.adminheslo);
  if (servercesta_.Directory() != s.servercesta) servercesta_.SetDirectory(s.servercesta);
  if (pozadiFile_.FileName() != s.pozadiFile) pozadiFile_.SetFileName(s.pozadiFile);
  SetIfDifferent(provoz_, s.provoz);
  SetIfDifferent(probouzet_, s.probouzet);
  // The switch boxes follow the model even while their group stays hidden.
  for (std::size_t i = 0; i < kSwitchCount; ++i) predpravaBoxes_[i]->SetChecked(s.predprava[i]);
  predprava_.SetVisible(s.predpravaVisible);
}

}  // namespace sentavo::admin
