// The administration program on files in memory and a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "administration/admin_program.h"
#include "administration/admin_texts.h"
#include "formats/code_record.h"
#include "formats/config_record.h"
#include "memory_files.h"
#include "test_support.h"

namespace sentavo::ui {

inline void PrintTo(const Message& m, std::ostream* os) {
  *os << "{" << static_cast<int>(m.kind) << ", \"" << m.caption << "\", \"" << m.text << "\"}";
}

}  // namespace sentavo::ui

namespace sentavo::admin {
namespace test {

class ManualClock final : public Clock {
 public:
  DateTime LocalNow() const override { return now; }
  std::uint32_t UtcMillisecondsOfDay() const override { return utcMs; }
  std::uint64_t MonotonicMilliseconds() const override { return monoMs; }

  DateTime now{2026, 3, 14, 9, 26, 53, 589};
  std::uint64_t monoMs = 0;
  std::uint32_t utcMs = 12345;
};

// The network of "Probudit": what was sent where, and the errors the test chose.
class RecordingWake final : public WakePort {
 public:
  struct Sent {
    std::string address;
    std::uint16_t port = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Sent&) const = default;
  };
  std::vector<std::string> SubnetBroadcasts() override { return broadcasts; }
  int SendUdp(const std::string& address, std::uint16_t port,
              std::span<const std::uint8_t> bytes) override {
    if (const auto it = failing.find(address); it != failing.end()) return it->second;
    sent.push_back({address, port, {bytes.begin(), bytes.end()}});
    return 0;
  }
  std::vector<std::string> broadcasts;
  std::map<std::string, int> failing;
  std::vector<Sent> sent;
};

inline const std::string kWork = "C:\\Sentavo";  // as the system reports it: no backslash
inline const std::string kConfig = "C:\\Sentavo\\Sentavo.cfg";
inline const std::string kCodesDat = "C:\\Sentavo\\codes.dat";
inline const std::string kShare = "\\\\server\\kody\\";

inline std::vector<Message> Messages(const Requests& requests) {
  std::vector<Message> out;
  for (const Request& r : requests) {
    if (const auto* m = std::get_if<Message>(&r)) out.push_back(*m);
  }
  return out;
}

inline Message Error(std::string_view text) {
  return ErrorMessage(std::string(text));
}
inline Message Info(std::string_view text) {
  return InformationMessage(std::string(text));
}
inline Message Stop(std::string_view text) {
  return GeneralErrorMessage(std::string(text));
}

class AdminTest : public ::testing::Test {
 protected:
  AdminTest() {
    files.AddFolder(kWork);
    files.AddFolder(kShare);
  }

  // Creates the program and shows the login; the requests of that showing.
  Requests Start() {
    program = std::make_unique<AdminProgram>(
        AdminServices{files, clock, formats, names, &wake, share, waitForShare}, kWork);
    program->Start();
    return Taken();
  }
  Requests LogIn(const std::string& password) {
    Taken();  // the earlier events', which the dispatcher would have carried out by now
    login().OnAdminpassChanged(password);
    login().OnOveritKod();
    return Taken();
  }
  // What the models asked for since the last look, as the dispatcher takes it after an event.
  Requests Taken() { return program->TakeRequests(); }
  // Starts on a saved configuration with its own password and the shared folder, and logs in.
  void StartLoggedIn(const std::string& establishment = "Kavárna U Lípy") {
    TConfigRecord config;
    config.adminPassword = "tajne";
    config.establishment = establishment;
    config.serverPath = kShare;
    PutConfig(config);
    ASSERT_EQ(Messages(Start()), std::vector<Message>{});
    ASSERT_EQ(Messages(LogIn("tajne")), std::vector<Message>{});
  }

  void PutConfig(const TConfigRecord& config) {
    const ConfigRecordBytes bytes = EncodeConfigRecord(config);
    files.Put(kConfig, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  std::optional<TConfigRecord> SavedConfig() const {
    const auto bytes = files.Get(kConfig);
    return bytes ? DecodeConfigRecord(*bytes) : std::nullopt;
  }
  std::optional<TCodeRecord> CodeFile(const std::string& name) const {
    const auto bytes = files.Get(kShare + name + ".dat");
    return bytes ? DecodeCodeRecord(*bytes) : std::nullopt;
  }

  // Every rights box unticked, as the operator would do one by one.
  void ClearRights() {
    for (const Right r : kAllRights) creation().OnRightChanged(r, false);
  }

  LoginWindowModel& login() { return program->login(); }
  CodeWindowModel& codes() { return program->codes(); }
  OverviewModel& overview() { return codes().overview(); }
  IssuedCodesModel& issued() { return codes().issued(); }
  CodeCreationModel& creation() { return codes().creation(); }
  SettingsModel& settings() { return codes().settings(); }
  StatisticsModel& statistics() { return codes().statistics(); }

  sentavo::test::MemoryFiles files;
  ManualClock clock;
  CzechFormats formats;
  sentavo::test::ListedCodeNames names;
  RecordingWake wake;
  ShareGate* share = nullptr;  // the share's work goes through it when a test gives one
  std::function<bool(const std::function<bool()>&, std::chrono::milliseconds)> waitForShare;
  std::unique_ptr<AdminProgram> program;
};

}  // namespace test
}  // namespace sentavo::admin
