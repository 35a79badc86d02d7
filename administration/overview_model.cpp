/*
 * Keeps the "Přehled" tab's view state up to date from readings of the share, and turns the
 * operator's actions into command files or wake-up packets for the selected PC. A refresh reads
 * the status folder, either at once or through the share gate's worker with a bounded wait, and
 * Apply moves a finished reading into view_. Every change ends in SelectStation, which finds the
 * selection again by station name among the new rows and rebuilds prikazInfo. Send records each
 * written command in sent_, and later readings set its pickedUp flag once the PC's command file is
 * gone.
 */
#include "administration/overview_model.h"

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "administration/admin_texts.h"

namespace sentavo::admin {

OverviewModel::OverviewModel(AdminState& state, const SharedSettings& settings,
                             std::function<bool()> windowShows)
    : state_(state), settings_(settings), windowShows_(std::move(windowShows)) {}

void OverviewModel::OnPrehledRefresh() {
  OverviewTab& o = view_;
  const std::string share = settings_.Share();
  // This is set before the visibility check, so the watched folder follows a changed share setting
  // even while the window is hidden.
  o.watchFolder = share + std::string(kStatusFolder) + "\\";
  if (!windowShows_()) return;
  const LocalTime now = LocalNowWithOffset(state_.services.clock);
  // Only the selected PC's command file is looked for: whether it still waits to be picked up.
  const std::string asked = sent_.contains(o.selectedStation) ? o.selectedStation : std::string();
  // The reading captures copies of share, now and asked, and takes only formats by reference,
  // because it may run in the gate's worker after this call returns.
  const auto read = [share, now, asked, &formats = state_.services.formats](const FileAccess& f) {
    Reading r;
    r.share = share;
    r.stations = ReadOverview(f, share, now, formats);
    r.asked = asked;
    r.commandGone = !asked.empty() && !f.IsFile(StationFile(share, kCommandFolder, asked));
    r.began = now;
    // An empty but present stav folder is a room without PCs; only a missing folder with no rows
    // counts as gone.
    r.folderGone = r.stations.rows.empty() && !f.IsFolder(share + std::string(kStatusFolder));
    return r;
  };
  ShareGate* gate = state_.services.share;
  // Without a gate, the reading runs here and is applied at once.
  if (!gate) return Apply(read(state_.services.files));

  // Only a reading begun now is waited for: one the share has held since an earlier refresh is
  // looked at, so that a hung share does not cost the window a wait at every refresh.
  std::chrono::milliseconds wait{0};
  // A reading still pending from an earlier refresh gets a zero wait: it is only checked for being
  // done.
  if (!reading_) {
    reading_.emplace(read, now);
    wait = kReadingWait;
  }
  if (auto done = reading_->Take(*gate, wait)) {
    reading_.reset();
    return Apply(std::move(*done));
  }
  o.shareAnswered = false;
  // The list stays as the share last showed it, and the line says since when it has not.
  if (silentSince_.empty() && reading_->Silent(now)) {
    silentSince_ = FormatMoment(reading_->began(), now, state_.services.formats);
  }
  SelectStation(o.selectedStation);
}

void OverviewModel::Apply(Reading read) {
  OverviewTab& o = view_;
  // A folder that cannot be reached (a server that is gone answers every call with an error) is
  // no room without PCs: the list stays, and the line says since when the share has not answered.
  o.shareAnswered = !read.folderGone;
  // The old rows are kept only when the same share stops answering; after a switch to an
  // unreachable share, the list empties.
  if (read.folderGone && read.share == recentShare_ && !o.rows.empty()) {
    if (silentSince_.empty()) {
      silentSince_ = FormatMoment(read.began, LocalNowWithOffset(state_.services.clock),
                                  state_.services.formats);
    }
    return SelectStation(o.selectedStation);
  }
  silentSince_.clear();
  // A different share drops the remembered rows, so that no PC of the old share stands in for a
  // missing file.
  if (read.share != recentShare_) {
    recent_.clear();
    recentShare_ = read.share;
  }
  KeepRecentlyRead(read.stations, recent_, state_.services.clock.MonotonicMilliseconds());
  o.rows = std::move(read.stations.rows);
  o.cut = read.stations.cut;
  // Only the PC asked about when the reading began is updated, even if the selection has moved
  // since.
  if (const auto it = sent_.find(read.asked); it != sent_.end()) {
    it->second.pickedUp = read.commandGone;
  }
  SelectStation(o.selectedStation);
}

void OverviewModel::SelectStation(std::string station) {
  OverviewTab& o = view_;
  o.selectedStation.clear();
  o.selected.reset();
  for (std::size_t i = 0; i < o.rows.size(); ++i) {
    if (!station.empty() && o.rows[i].station == station) {
      o.selected = i;
      o.selectedStation = std::move(station);
      break;
    }
  }
  o.actionsEnabled = o.selected.has_value();
  o.selectedInMaintenance = o.selected && o.rows[*o.selected].maintenance;
  UpdatePrikazInfo();
}

void OverviewModel::UpdatePrikazInfo() {
  OverviewTab& o = view_;
  std::vector<std::string> lines;
  // The line order is fixed: silence, cut, the command sent, the wake-up, then the PC's own last
  // outcome.
  if (!silentSince_.empty()) lines.push_back(text::ShareNotAnswering(silentSince_));
  if (o.cut) lines.push_back(text::StationsCut(kMaxStations));
  if (o.selected) {
    const OverviewRow& row = o.rows[*o.selected];
    if (const auto it = sent_.find(row.station); it != sent_.end()) {
      lines.push_back(text::CommandSent(it->second.caption, it->second.at, it->second.pickedUp));
    }
    if (wokenStation_ == row.station) lines.push_back(woken_);
    lines.push_back(row.lastCommand.empty() ? std::string(text::kLastCommandNone)
                                            : row.lastCommand);
  }
  o.prikazInfo.clear();
  for (const std::string& line : lines) {
    if (!o.prikazInfo.empty()) o.prikazInfo += '\n';
    o.prikazInfo += line;
  }
}

void OverviewModel::OnPrehledSelected(std::optional<std::size_t> index) {
  const OverviewTab& o = view_;
  // No index, or one past the rows, clears the selection.
  SelectStation(index && *index < o.rows.size() ? o.rows[*index].station : std::string());
}

void OverviewModel::Send(const StationCommand& command) {
  OverviewTab& o = view_;
  if (!o.selected) {
    state_.requests.Push(ErrorMessage(std::string(text::kNoSelection)));
    return;
  }
  const std::string station = o.selectedStation;
  // The error is held in shared ownership, so the lambda's write lands in storage that lives as
  // long as the lambda does, whenever it runs.
  auto error = std::make_shared<int>(io::kOk);
  const bool answered =
      RunOnShare(state_.services, [share = settings_.Share(), station, command, error](
                                      FileAccess& files, ShareWorkState& work) {
        if (work.GivenUp()) return;
        *error = SendStationCommand(files, share, station, command);
        // A command the operator was told was not sent is not carried out.
        if (*error == io::kOk && !work.Finish()) {
          files.Remove(StationFile(share, kCommandFolder, station));
        }
      });
  // An unanswered share overrides whatever the lambda wrote.
  if (!answered) *error = io::kShareNotAnswering;
  if (*error != io::kOk) {
    state_.requests.Push(ErrorMessage(CommandErrorText(o.rows[*o.selected].pocitac, *error)));
    return;
  }
  // LockCommand keeps this default; AddTimeCommand{15}, for example, becomes the add-time caption
  // followed by " 15 min".
  std::string caption(text::kZamknout);
  if (const auto* add = std::get_if<AddTimeCommand>(&command)) {
    caption = std::string(text::kAddTimeCaption) + " " + std::to_string(add->minutes) + " min";
  } else if (std::holds_alternative<MessageCommand>(command)) {
    caption = std::string(text::kMessageCaption);
  } else if (const auto* maintenance = std::get_if<MaintenanceCommand>(&command)) {
    caption = std::string(maintenance->on ? text::kUdrzba : text::kDoProvozu);
  } else if (const auto* power = std::get_if<PowerCommand>(&command)) {
    caption = std::string(power->restart ? text::kRestartovat : text::kVypnout);
  }
  const LocalTime now = LocalNowWithOffset(state_.services.clock);
  // One slot per station: a new command replaces the old one, and pickedUp stays false until a
  // refresh finds the file gone.
  sent_[station] = {caption, FormatMoment(now, now, state_.services.formats), false};
  UpdatePrikazInfo();
}

void OverviewModel::OnZamknout() {
  Send(LockCommand{});
}

void OverviewModel::OnPridatCas(std::string minutes) {
  const std::optional<int> value = ParseMinutes(minutes);
  if (!value) {
    state_.requests.Push(ErrorMessage(std::string(text::kBadMinutes)));
    return;
  }
  Send(AddTimeCommand{*value});
}

void OverviewModel::OnZprava(std::string message) {
  if (message.find_first_not_of(" \t\r\n") == std::string::npos) {
    state_.requests.Push(ErrorMessage(std::string(text::kEmptyMessage)));
    return;
  }
  // The limit counts code points, so "čau" counts as 3, not its 4 bytes.
  if (CharacterCount(message) > kMaxMessageChars) {
    state_.requests.Push(ErrorMessage(std::string(text::kLongMessage)));
    return;
  }
  Send(MessageCommand{std::move(message)});
}

std::string OverviewModel::Confirmation(std::string (*question)(std::string_view pc)) const {
  const OverviewTab& o = view_;
  return o.selected ? question(o.rows[*o.selected].pocitac) : std::string();
}

void OverviewModel::OnUdrzba() {
  // Toggles: a PC shown in maintenance is sent off=false, returning it to service.
  Send(MaintenanceCommand{!view_.selectedInMaintenance});
}

void OverviewModel::OnRestartovat() {
  Send(PowerCommand{/*restart=*/true});
}

void OverviewModel::OnVypnout() {
  Send(PowerCommand{/*restart=*/false});
}

// A PC that is off reads no command file: it is woken over the network by the addresses of its
// last report, whatever has become of the report since.
void OverviewModel::OnProbudit() {
  const OverviewTab& o = view_;
  if (!o.selected) {
    state_.requests.Push(ErrorMessage(std::string(text::kNoSelection)));
    return;
  }
  const OverviewRow& row = o.rows[*o.selected];
  WakePort* network = state_.services.wake;
  if (row.macs.empty() || !network) {
    state_.requests.Push(ErrorMessage(text::NoMacs(row.pocitac)));
    return;
  }
  const std::vector<std::string> destinations =
      WakeDestinations(settings_.WakeAddress(), network->SubnetBroadcasts());
  std::string sentTo;
  // Each destination is tried with every MAC; a failing destination gets its own box, keeping the
  // last nonzero error, and only destinations without errors are listed.
  for (const std::string& address : destinations) {
    int error = 0;
    for (const std::string& text : row.macs) {
      // A MAC text that does not parse is skipped without a box.
      if (const std::optional<Mac> mac = ParseMac(text)) {
        const auto packet = MagicPacket(*mac);
        if (const int e = network->SendUdp(address, kWakeOnLanPort, packet)) error = e;
      }
    }
    if (error) {
      state_.requests.Push(ErrorMessage(text::WakeNotSent(address, error)));
      continue;
    }
    sentTo += (sentTo.empty() ? "" : ", ") + address;
  }
  // If no destination succeeded, the previous wake-up line stays as it was.
  if (sentTo.empty()) return;
  const LocalTime now = LocalNowWithOffset(state_.services.clock);
  woken_ = text::WakeSent(FormatMoment(now, now, state_.services.formats), sentTo);
  // A single slot: the line shows only while this PC is selected, and a later wake-up of any PC
  // replaces it.
  wokenStation_ = row.station;
  UpdatePrikazInfo();
}

}  // namespace sentavo::admin
