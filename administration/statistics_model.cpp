/*
 * Drives the statistics tab by choosing a month, reading its usage figures and turning them into
 * the table, the summary line and a revision count. Without a share gate, OnStatistikaRefresh
 * reads at once and calls Apply. With a gate, it starts a PendingReading that Poll takes when it
 * ends, first waiting kReadingWait and then on each OnStatistikaPoll. Apply is the only place that
 * replaces the figures, and its revision bump is what makes the window redraw.
 */
#include "administration/statistics_model.h"

#include <string_view>
#include <utility>

#include "administration/admin_texts.h"

namespace sentavo::admin {

StatisticsModel::StatisticsModel(AdminState& state, const SharedSettings& settings)
    : state_(state), settings_(settings) {}

void StatisticsModel::ChooseThisMonth() {
  const DateTime now = state_.services.clock.LocalNow();
  view_.mesic = DateTime{now.year, now.month, now.day};
}

void StatisticsModel::OnMesicChanged(DateTime month) {
  StatisticsTab& s = view_;
  // Only the year and month are compared, so choosing another day of the same month reads nothing.
  const bool other = month.year != s.mesic.year || month.month != s.mesic.month;
  s.mesic = month;
  if (other) OnStatistikaRefresh();
}

void StatisticsModel::OnStatistikaRefresh() {
  const std::string share = settings_.Share();
  ShareGate* gate = state_.services.share;
  if (!gate) {
    return Apply(ReadMonth(state_.services.files, share, view_.mesic.year, view_.mesic.month));
  }
  // A reading of another month still under way is left to end alone; its figures are not shown.
  reading_.emplace([share, year = view_.mesic.year, month = view_.mesic.month](
                       FileAccess& f) { return ReadMonth(f, share, year, month); },
                   LocalNowWithOffset(state_.services.clock));
  // The reading flag tells the window to keep calling OnStatistikaPoll.
  view_.reading = true;
  Poll(kReadingWait);
}

void StatisticsModel::OnStatistikaPoll() {
  Poll({});
}

void StatisticsModel::Poll(std::chrono::milliseconds wait) {
  // With no reading under way, nothing happens.
  if (!reading_) return;
  if (auto done = reading_->Take(*state_.services.share, wait)) {
    // The reading is dropped before Apply, so later polls do nothing until the next refresh.
    reading_.reset();
    view_.reading = false;
    return Apply(std::move(*done));
  }
  const LocalTime now = LocalNowWithOffset(state_.services.clock);
  // The old table stays; only the summary line changes to say since when the share has been
  // silent.
  if (reading_->Silent(now)) {
    view_.souhrn =
        text::ShareNotAnswering(FormatMoment(reading_->began(), now, state_.services.formats));
  }
}

void StatisticsModel::Apply(MonthStatistics stats) {
  StatisticsTab& s = view_;
  s.stats = std::move(stats);
  s.rows.clear();
  UsageTotals all;
  const auto add = [&](std::string_view kind, const std::string& name, const UsageTotals& t) {
    s.rows.push_back(
        {std::string(kind), name, std::to_string(t.periods), std::to_string(Minutes(t.seconds))});
  };
  // The total comes from the stations alone: Add counts each period under both its station and its
  // code, so adding the codes as well would double it.
  for (const auto& [station, t] : s.stats.byStation) {
    add(text::kStatisticsStation, station, t);
    all.periods += t.periods;
    all.seconds += t.seconds;
  }
  for (const auto& [code, t] : s.stats.byCode) add(text::kStatisticsCode, code, t);
  // MirrorStatistics redraws the chart and the table only when this count differs from the one it
  // last showed.
  ++s.revision;
  s.souhrn =
      text::StatisticsSummary(all.periods, Minutes(all.seconds), s.stats.files, s.stats.unreadable);
}

void StatisticsModel::OnExportovatCsv(const std::string& path) {
  const std::string csv = StatisticsCsv(view_.stats);
  const int error = state_.services.files.Replace(
      path, {reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()});
  if (error == io::kOk) {
    state_.requests.Push(InformationMessage(text::StatisticsExported(path)));
  } else {
    state_.requests.Push(ErrorMessage(text::StatisticsNotExported(path, IoErrorText(error))));
  }
}

}  // namespace sentavo::admin
