// "Statistika" of the code-management window: the month chosen and its figures (statistics.h),
// read from the usage logs whenever the tab shows or another month is chosen, and their export.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "administration/admin_state.h"
#include "administration/overview.h"
#include "administration/settings_model.h"
#include "administration/share_work.h"
#include "administration/statistics.h"
#include "platform/oledate.h"

namespace sentavo::admin {

struct StatisticsTab {
  DateTime mesic;  // the month picker: only the year and the month count
  MonthStatistics stats;
  std::vector<std::vector<std::string>> rows;  // the table: druh, název, období, minut
  std::string souhrn;                          // the month's totals, under the table
  std::uint64_t revision = 0;                  // counts the readings, for the window to redraw
  bool reading = false;  // a reading of the share is under way: the window asks after it
};

class StatisticsModel {
 public:
  StatisticsModel(AdminState& state, const SharedSettings& settings);
  StatisticsModel(const StatisticsModel&) = delete;
  StatisticsModel& operator=(const StatisticsModel&) = delete;

  const StatisticsTab& view() const { return view_; }

  // The window's first showing: the picker shows this month; nothing is read yet.
  void ChooseThisMonth();

  void OnMesicChanged(DateTime month);
  // Reads the month. Through the share's gate the reading runs in its worker: the window waits
  // for it a moment and otherwise asks after it with OnStatistikaPoll, while the table stays and,
  // after a while, the line under it says since when the share has not answered.
  void OnStatistikaRefresh();
  void OnStatistikaPoll();
  // Writes the table to `path`, as chosen in the save dialog.
  void OnExportovatCsv(const std::string& path);

 private:
  void Poll(std::chrono::milliseconds wait);
  void Apply(MonthStatistics stats);

  AdminState& state_;
  const SharedSettings& settings_;
  StatisticsTab view_;
  std::optional<PendingReading<MonthStatistics>> reading_;
};

}  // namespace sentavo::admin
