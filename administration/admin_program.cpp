#include "administration/admin_program.h"

#include "administration/admin_texts.h"
#include "platform/temp_litter.h"

namespace sentavo::admin {

AdminProgram::AdminProgram(AdminServices services, const std::string& currentFolder)
    : state_(services, currentFolder), codes_(state_, *this), login_(state_, *this) {}

void AdminProgram::ReadConfiguration() {
  codes_.settings().ReadConfiguration();
}

void AdminProgram::LogIn(const std::string& password) {
  SettingsModel& settings = codes_.settings();
  if (!settings.IsAdminPassword(password)) {
    state_.requests.Push(ErrorMessage(std::string(text::kWrongPassword)));
    return;
  }
  // Should codes.dat not be read, the code window shows what it holds and the login stays.
  RunHandled(state_.requests, [this] {
    codes_.ShowAfterLogin();
    login_.Hide();
  });
  // The temporary files that writers cut off mid-replacement left in the shared folder, and
  // those of batches killed midway in the batches' own folder.
  SweepReplacementLitter(state_.services.files, settings.CodeFolder(), IsCodeFileTarget);
  SweepReplacementLitter(state_.services.files,
                         settings.CodeFolder() + std::string(kBatchFolder) + "\\",
                         IsCodeFileTarget);
}

void AdminProgram::CodeWindowClosed() {
  login_.Show();
}

}  // namespace sentavo::admin
