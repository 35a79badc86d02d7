#include "administration/statistics_model.h"

#include <string_view>
#include <utility>

#include "administration/admin_texts.h"
#include "administration/share_work.h"

namespace sentavo::admin {

StatisticsModel::StatisticsModel(AdminState& state, const SharedSettings& settings)
    : state_(state), settings_(settings) {}

void StatisticsModel::ChooseThisMonth() {
  const DateTime now = state_.services.clock.LocalNow();
  view_.mesic = DateTime{now.year, now.month, now.day};
}

void StatisticsModel::OnMesicChanged(DateTime month) {
  StatisticsTab& s = view_;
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
  reading_ = PendingReading{std::nullopt,
                            std::make_shared<MonthStatistics>(),
                            LocalNowWithOffset(state_.services.clock),
                            share,
                            view_.mesic.year,
                            view_.mesic.month};
  view_.reading = true;
  Poll(kReadingWait);
}

void StatisticsModel::OnStatistikaPoll() {
  Poll({});
}

void StatisticsModel::Poll(std::chrono::milliseconds wait) {
  if (!reading_) return;
  ShareGate& gate = *state_.services.share;
  PendingReading& r = *reading_;
  if (!r.job) {
    r.job = gate.Begin([result = r.result, share = r.share, year = r.year, month = r.month](
                           FileAccess& f) { *result = ReadMonth(f, share, year, month); });
  }
  if (r.job && gate.Done(*r.job, wait)) {
    const std::shared_ptr<MonthStatistics> done = std::exchange(reading_, std::nullopt)->result;
    view_.reading = false;
    return Apply(std::move(*done));
  }
  const LocalTime now = LocalNowWithOffset(state_.services.clock);
  if (ToOleDate(now.local) - ToOleDate(r.began.local) >= kSilentAfterSeconds / 86400.0) {
    view_.souhrn = text::ShareNotAnswering(FormatMoment(r.began, now, state_.services.formats));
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
  for (const auto& [station, t] : s.stats.byStation) {
    add(text::kStatisticsStation, station, t);
    all.periods += t.periods;
    all.seconds += t.seconds;
  }
  for (const auto& [code, t] : s.stats.byCode) add(text::kStatisticsCode, code, t);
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
