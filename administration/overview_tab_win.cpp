// "Přehled" of the code-management window: the list of PCs, their actions and the refresh.
#include <tuple>

#include "administration/admin_ids.h"
#include "administration/admin_texts.h"
#include "administration/code_window_win.h"
#include "ui/input_dialog_win.h"
#include "ui/messages_win.h"
#include "ui/style.h"

namespace sentavo::admin {
namespace {

// The list re-reads the folder this often, whether or not its notification fired.
constexpr unsigned kRefreshMs = 2000;
// How often the folder's notification is looked at: a change shows within this.
constexpr unsigned kWatchMs = 250;

}  // namespace

void CodeWindow::BuildOverviewTab(HWND page, int width, int height) {
  // The line under the list has room for four lines: that the list is cut, what was sent, and
  // the PC's answer, which may wrap. Two rows of actions: the period's, then the PC's own.
  const int buttons = 86, info = 54;
  const int listHeight = height - buttons - info;
  // The font first: the column headers take their widths from the font they were made with.
  layout_.Font(prehled_, ui::style::AdminList());
  const std::vector<ui::ReportListView::Column> columns = {
      {std::string(text::kColPocitac), 90}, {std::string(text::kColStav), 90},
      {std::string(text::kColKod), 70},     {std::string(text::kColZbyva), 64},
      {std::string(text::kColOd), 70},      {std::string(text::kColPosledniHlaseni), 126},
      {std::string(text::kColOchrana), 62}};
  prehled_.Create(page, ids::kPrehled, {0, 0, width, listHeight}, columns);
  layout_.Place(prehled_, {0, 0, width, listHeight});
  layout_.Add([this, columns](const ui::Scale& s) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      prehled_.SetColumnWidth(static_cast<int>(c), s(columns[c].width));
    }
  });
  prehled_.SetColors(ui::clBlack, ui::clWhite);
  prehled_.SetRowColor([this](int row) -> std::optional<ui::TColor> {
    const OverviewModel* model = overview_.model();
    if (!model || row < 0) return std::nullopt;
    const auto& rows = model->view().rows;
    if (static_cast<std::size_t>(row) >= rows.size()) return std::nullopt;
    const std::string& state = rows[static_cast<std::size_t>(row)].stav;
    if (state == text::kStateUnavailable) return ui::style::kUnavailableText;
    if (state == text::kStateGuest || state == text::kStateBreak) return ui::style::kGuestText;
    return std::nullopt;
  });

  const ui::Bounds infoAt{8, listHeight + 4, width - 16, info - 6};
  prikazInfo_.Create(page, ids::kPrikazInfo, infoAt);
  layout_.Place(prikazInfo_, infoAt);
  layout_.Font(prikazInfo_, ui::style::AdminNote());
  prikazInfo_.SetColor(ui::clBlack);
  prikazInfo_.SetWordWrap(true);

  const int y = height - buttons + 6;
  int left = 8;
  for (auto [b, id, caption] : {std::tuple{&zamknout_, ids::kZamknout, text::kZamknout},
                                std::tuple{&pridatCas_, ids::kPridatCas, text::kPridatCas},
                                std::tuple{&zprava_, ids::kZprava, text::kZprava}}) {
    const ui::Bounds at{left, y, 140, 34};
    b->Create(page, id, at, std::string(caption));
    layout_.Place(*b, at);
    Colored(*b, ui::clNavy);
    b->SetEnabled(false);
    left += 148;
  }
  left = 8;
  for (auto [b, id, caption] : {std::tuple{&udrzba_, ids::kUdrzba, text::kUdrzba},
                                std::tuple{&restartovat_, ids::kRestartovat, text::kRestartovat},
                                std::tuple{&vypnout_, ids::kVypnout, text::kVypnout},
                                std::tuple{&probudit_, ids::kProbudit, text::kProbudit}}) {
    const ui::Bounds at{left, y + 40, 136, 34};
    b->Create(page, id, at, std::string(caption));
    layout_.Place(*b, at);
    Colored(*b, ui::style::kStationPower);
    b->SetEnabled(false);
    left += 142;
  }

  refreshTimer_.SetInterval(kRefreshMs);
  watchTimer_.SetInterval(kWatchMs);
}

void CodeWindow::ShowOverviewMenu(POINT screen) {
  const OverviewModel* model = overview_.model();
  const bool enabled = model && model->view().actionsEnabled;
  const bool outOfService = model && model->view().selectedInMaintenance;
  for (ui::PopupMenu::Item& item : prehledMenu_.Items()) {
    item.enabled = enabled;
    if (item.caption == text::kUdrzba) item.enabled = enabled && !outOfService;
    if (item.caption == text::kDoProvozu) item.enabled = enabled && outOfService;
  }
  prehledMenu_.Popup(hwnd(), {screen.x, screen.y});
}

void CodeWindow::Confirmed(std::string (*question)(std::string_view pc),
                           void (OverviewModel::*action)()) {
  const OverviewModel* model = overview_.model();
  if (!model || !model->view().selected) return;
  if (ui::AskYesNo(hwnd(), std::string(text::kConfirmCaption), model->Confirmation(question))) {
    overview_.Run(action);
  }
}

void CodeWindow::AskMinutes() {
  ui::InputDialogSpec request;
  request.caption = text::kAddTimeCaption;
  request.prompt = text::kAddTimePrompt;
  request.okCaption = text::kDialogOk;
  request.cancelCaption = text::kDialogCancel;
  request.promptId = ids::kInputPrompt;
  request.editId = ids::kInputEdit;
  request.maxChars = 16;
  if (const auto typed = ui::AskText(hwnd(), request)) {
    overview_.Run(&OverviewModel::OnPridatCas, *typed);
  }
}

void CodeWindow::AskMessage() {
  ui::InputDialogSpec request;
  request.caption = text::kMessageCaption;
  request.prompt = text::kMessagePrompt;
  request.okCaption = text::kDialogOk;
  request.cancelCaption = text::kDialogCancel;
  request.promptId = ids::kInputPrompt;
  request.editId = ids::kInputEdit;
  // Room to type past the limit, so that the refusal says why instead of the edit going quiet.
  request.maxChars = 1000;
  if (const auto typed = ui::AskText(hwnd(), request)) {
    overview_.Run(&OverviewModel::OnZprava, *typed);
  }
}

void CodeWindow::OnRefreshTimer() {
  const OverviewModel* model = overview_.model();
  if (!model || !IsWindowVisible(hwnd())) return;
  overview_.Run(&OverviewModel::OnPrehledRefresh);
  // A folder that could not be watched (not there yet, the share away) is tried again here, not
  // at every quick look.
  const std::string& folder = model->view().watchFolder;
  if (model->view().shareAnswered && (!stavWatch_.Active() || stavWatch_.Folder() != folder)) {
    stavWatch_.Watch(folder);
  }
}

void CodeWindow::OnWatchTimer() {
  const OverviewModel* model = overview_.model();
  if (!model || !IsWindowVisible(hwnd())) return;
  // The statistics' reading, when it runs in the share's worker, is asked after as often.
  if (const StatisticsModel* stats = statistics_.model(); stats && stats->view().reading) {
    statistics_.Run(&StatisticsModel::OnStatistikaPoll);
  }
  if (stavWatch_.Folder() != model->view().watchFolder) {
    stavWatch_.Close();
    return;
  }
  if (stavWatch_.Changed()) overview_.Run(&OverviewModel::OnPrehledRefresh);
}

void CodeWindow::MirrorOverview(const OverviewTab& o) {
  std::vector<ui::ReportListView::Row> rows;
  rows.reserve(o.rows.size());
  for (const OverviewRow& r : o.rows) {
    rows.push_back({r.pocitac, r.stav, r.kod, r.zbyva, r.od, r.posledniHlaseni, r.ochrana});
  }
  prehled_.SetRows(rows);
  prehled_.SetItemIndex(o.selected ? static_cast<int>(*o.selected) : -1);
  for (widgets::TColorButton* b :
       {&zamknout_, &pridatCas_, &zprava_, &udrzba_, &restartovat_, &vypnout_, &probudit_}) {
    if (b->Enabled() != o.actionsEnabled) b->SetEnabled(o.actionsEnabled);
  }
  const std::string udrzba(o.selectedInMaintenance ? text::kDoProvozu : text::kUdrzba);
  if (udrzba_.Caption() != udrzba) udrzba_.SetCaption(udrzba);
  if (prikazInfo_.Caption() != o.prikazInfo) prikazInfo_.SetCaption(o.prikazInfo);
}

}  // namespace sentavo::admin
