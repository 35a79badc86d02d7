#include "administration/statistics_model.h"

#include <string_view>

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
  const bool other = month.year != s.mesic.year || month.month != s.mesic.month;
  s.mesic = month;
  if (other) OnStatistikaRefresh();
}

void StatisticsModel::OnStatistikaRefresh() {
  StatisticsTab& s = view_;
  s.stats = ReadMonth(state_.services.files, settings_.Share(), s.mesic.year, s.mesic.month);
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
