// The guest part takes from the Users group the rights to change the time zone and the system
// time: a guest who moves the clock could reopen a code whose validity ended or renew a daily code
// at once. What was granted before is kept, so that the uninstaller gives back exactly that.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sentavo::guard {

inline constexpr std::string_view kClockRights[] = {"SeTimeZonePrivilege", "SeSystemtimePrivilege"};

// The machine's rights of an account (LSA on Windows).
class AccountRights {
 public:
  virtual ~AccountRights() = default;
  // The rights the account holds; none when it cannot be asked.
  virtual std::optional<std::vector<std::string>> Held(std::string_view sid) = 0;
  virtual bool Remove(std::string_view sid, const std::vector<std::string>& rights) = 0;
  virtual bool Add(std::string_view sid, const std::vector<std::string>& rights) = 0;
};

struct TakenRights {
  bool done = false;                  // the removal succeeded
  std::vector<std::string> giveBack;  // what the uninstall gives back
};

// Takes the clock rights from `sid`. What is to be given back at the uninstall is what was
// recorded before (an earlier install took it already) and what was granted now; a failed removal
// changes nothing. Each call and its outcome goes to `log`.
TakenRights TakeClockRights(AccountRights& rights, std::string_view sid,
                            const std::vector<std::string>& recorded,
                            const std::function<void(const std::string&)>& log);

// Gives back what TakeClockRights recorded; true when nothing is left to give back.
bool GiveBackRights(AccountRights& rights, std::string_view sid,
                    const std::vector<std::string>& recorded,
                    const std::function<void(const std::string&)>& log);

}  // namespace sentavo::guard
