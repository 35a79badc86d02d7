// What the administration program keeps for its whole run apart from its controls, the services it
// works through, the queue of its models' requests, and the general error handler for failed file
// operations.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "administration/ui_requests.h"
#include "administration/wake_up.h"
#include "formats/code_record.h"
#include "formats/codes_list.h"
#include "formats/config_record.h"
#include "formats/issuing.h"
#include "platform/clock.h"
#include "platform/file_access.h"
#include "platform/share_gate.h"
#include "ui/request_queue.h"

namespace sentavo::admin {

struct AdminServices {
  FileAccess& files;
  const Clock& clock;
  const DateTimeFormats& formats;
  CodeNameSource& names;
  // The network for "Probudit"; with none, no PC is woken.
  WakePort* wake = nullptr;
  // The shared folder's work goes through this gate, when there is one: the overview's and the
  // statistics' readings, a code's saving and deletion. A share that stops answering then costs
  // the window a moment, not its life (platform/share_gate.h, share_work.h).
  ShareGate* share = nullptr;
  // Waits until `finished` says so or `limit` has passed, and says which; the window's messages
  // meanwhile go on. With none, the gate's wait blocks.
  std::function<bool(const std::function<bool()>& finished, std::chrono::milliseconds limit)>
      waitForShare = {};
};

struct AdminState {
  // `currentFolder` is the folder current at start, as the system reports it.
  AdminState(AdminServices services, const std::string& currentFolder);

  std::string ConfigPath() const { return workingFolder + "Sentavo.cfg"; }
  std::string CodesListPath() const { return workingFolder + "codes.dat"; }
  std::string CodesListBackupPath() const { return CodesListPath() + ".bak"; }

  AdminServices services;
  std::string workingFolder;  // fixed for the run, ends in a backslash
  TConfigRecord config;  // read at each showing of the login window, set by "Uložit nastavení"
  TCodeRecord code;      // all zero until the first "Uložit kód"
  // Every model of the program queues here, so that its requests keep the order they were made
  // in; the dispatcher takes them after each event.
  ui::RequestQueue requests;
};

// A file operation that failed: ends the handling of the current event, and the general error
// handler shows what() in its box.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs an event's handling; a FileError ends it and queues the general error box after whatever
// the handling had requested before it failed.
template <class Body>
void RunHandled(ui::RequestQueue& requests, Body&& body) {
  try {
    body();
  } catch (const FileError& e) {
    requests.Push(GeneralErrorMessage(e.what()));
  }
}

// The characters a record's text field holds.
inline constexpr std::size_t kMaxRecordText = 255;
// Whether any of `texts` holds a character that Windows-1250, the records' encoding, lacks.
bool AnyUnencodable(std::initializer_list<std::string_view> texts);

// Record files, replaced whole; a failure throws FileError with the record error text.
std::vector<std::uint8_t> ReadRecord(const FileAccess& files, const std::string& path,
                                     std::size_t size);
void WriteRecord(FileAccess& files, const std::string& path, std::span<const std::uint8_t> bytes);

// No operator keeps a list of this size; the limit only keeps a damaged file from taking memory.
inline constexpr std::size_t kMaxCodesListBytes = 256u << 20;

// codes.dat as it is on the disk now. A file longer than `maxBytes` is Unreadable: read in part,
// it would be saved back without the rest.
struct CodesListFile {
  enum class State { Absent, Read, Unreadable };
  State state = State::Absent;
  std::vector<std::uint8_t> bytes;  // when Read
};
CodesListFile ReadCodesListFile(const FileAccess& files, const std::string& path,
                                std::size_t maxBytes = kMaxCodesListBytes);
CodeNames ParseCodesListBytes(std::span<const std::uint8_t> bytes);

// codes.dat: "Cannot open file <path>" on failure.
CodeNames LoadCodesList(const FileAccess& files, const std::string& path);

// Writes `names` to codes.dat. `previous`, the file's bytes as they are now, is first written
// whole to codes.dat.bak, and codes.dat is replaced only once that copy stands, so a failure of
// either write loses no list. "Cannot create file <path>" names the file that failed.
void SaveCodesList(FileAccess& files, const std::string& path, const CodeNames& names,
                   const std::optional<std::vector<std::uint8_t>>& previous);

}  // namespace sentavo::admin
