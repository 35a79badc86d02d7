// "Statistika" of the code-management window: the month chosen and its figures (statistics.h),
// read from the usage logs whenever the tab shows or another month is chosen, and their export.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "administration/admin_state.h"
#include "administration/settings_model.h"
#include "administration/statistics.h"
#include "platform/oledate.h"

namespace sentavo::admin {

struct StatisticsTab {
  DateTime mesic;  // the month picker: only the year and the month count
  MonthStatistics stats;
  std::vector<std::vector<std::string>> rows;  // the table: druh, název, období, minut
  std::string souhrn;                          // the month's totals, under the table
  std::uint64_t revision = 0;                  // counts the readings, for the window to redraw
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
  void OnStatistikaRefresh();
  // Writes the table to `path`, as chosen in the save dialog.
  void OnExportovatCsv(const std::string& path);

 private:
  AdminState& state_;
  const SharedSettings& settings_;
  StatisticsTab view_;
};

}  // namespace sentavo::admin
