// "Přehled" of the code-management window: the guest PCs as their status files describe them
// (overview.h), the selected PC, and the commands the operator sends it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "administration/admin_state.h"
#include "administration/overview.h"
#include "administration/settings_model.h"
#include "administration/share_work.h"

namespace sentavo::admin {

struct OverviewTab {
  std::vector<OverviewRow> rows;        // one a PC, sorted by name
  bool cut = false;                     // the folder holds more PCs than kMaxStations
  std::optional<std::size_t> selected;  // the row of selectedStation, when it has one
  std::string selectedStation;          // the selection is kept by the PC's name
  bool actionsEnabled = false;          // every action on the selected PC
  bool selectedInMaintenance = false;   // the maintenance button puts the PC back in service
  std::string prikazInfo;               // the cut, then what became of the selected PC's commands
  std::string watchFolder;              // <share>stav\, whose changes refresh the list at once
  // Whether the share answered the last reading: the folder's watch is made only then, since
  // making it on a share that does not answer waits as long as the share (under Wine, every
  // program waits with it).
  bool shareAnswered = false;
};

class OverviewModel {
 public:
  // `windowShows` tells whether the code window shows: the status files are read only then.
  OverviewModel(AdminState& state, const SharedSettings& settings,
                std::function<bool()> windowShows);
  OverviewModel(const OverviewModel&) = delete;
  OverviewModel& operator=(const OverviewModel&) = delete;

  const OverviewTab& view() const { return view_; }

  // The window refreshes every 2 seconds and whenever the stav folder changes.
  void OnPrehledRefresh();
  void OnPrehledSelected(std::optional<std::size_t> index);
  // The commands to the selected PC. The minutes and the text come from the window's small
  // dialogs as typed; anything out of range is refused with a box and nothing is written.
  void OnZamknout();
  void OnPridatCas(std::string minutes);
  void OnZprava(std::string message);
  // Each confirmed by the window first: out of service or back, restart, shutdown, wake-up.
  void OnUdrzba();
  void OnRestartovat();
  void OnVypnout();
  void OnProbudit();
  // The question the window asks before the action, about the selected PC.
  std::string Confirmation(std::string (*question)(std::string_view pc)) const;

 private:
  void SelectStation(std::string station);
  void UpdatePrikazInfo();
  void Send(const StationCommand& command);

  AdminState& state_;
  const SharedSettings& settings_;
  std::function<bool()> windowShows_;
  OverviewTab view_;
  // The latest command this program wrote to each PC, as "Zamknout (14:05:00)", for the label.
  struct SentCommand {
    std::string caption;
    std::string at;
    bool pickedUp = false;
  };
  std::map<std::string, SentCommand> sent_;
  std::string woken_;  // the latest wake-up's line, for the PC it woke
  // The refresh's reading of the share. With the gate it runs in the gate's worker: the window
  // waits kReadingWait for it and otherwise takes it at a later refresh.
  struct Reading {
    std::string share;
    StationRows stations;
    std::string asked;  // the PC whose command file was looked for
    bool commandGone = false;
    LocalTime began;
    bool folderGone = false;  // no status file, and the stav folder is not there either
  };
  void Apply(Reading read);
  std::optional<PendingReading<Reading>> reading_;
  std::map<std::string, RecentRow> recent_;  // see KeepRecentlyRead; of the share recentShare_
  std::string recentShare_;
  std::string silentSince_;  // when the unfinished reading began; empty while the share answers
  std::string wokenStation_;
};

}  // namespace sentavo::admin
