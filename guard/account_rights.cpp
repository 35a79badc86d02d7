/*
 * Takes the clock rights from an account through an AccountRights backend and later gives them
 * back, logging every call. TakeClockRights merges what an earlier install recorded with what the
 * account holds now, so GiveBackRights, fed that list at uninstall, adds back only rights the
 * account really held.
 */
#include "guard/account_rights.h"

#include <algorithm>

namespace sentavo::guard {

TakenRights TakeClockRights(AccountRights& rights, std::string_view sid,
                            const std::vector<std::string>& recorded,
                            const std::function<void(const std::string&)>& log) {
  const std::optional<std::vector<std::string>> held = rights.Held(sid);
  std::vector<std::string> giveBack = recorded;
  for (const std::string_view right : kClockRights) {
    const std::string name(right);
    // When Held gives no answer, nothing counts as granted here and giveBack stays the recorded
    // list. The duplicate check keeps a right recorded earlier and granted again from appearing
    // twice.
    const bool granted = held && std::find(held->begin(), held->end(), name) != held->end();
    if (granted && std::find(giveBack.begin(), giveBack.end(), name) == giveBack.end()) {
      giveBack.push_back(name);
    }
  }
  // Removed whether it looked granted or not: a right that cannot be asked about may still be
  // there, and removing one that is not there changes nothing.
  const std::vector<std::string> all(std::begin(kClockRights), std::end(kClockRights));
  const bool ok = rights.Remove(sid, all);
  for (const std::string& name : all) {
    const bool granted = held && std::find(held->begin(), held->end(), name) != held->end();
    log("remove " + name + " from " + std::string(sid) +
        (granted ? " (granted)" : " (not granted)") + (ok ? ": done" : ": failed"));
  }
  // After a failed removal the recorded list comes back unchanged, so no right is claimed as taken
  // while it may still be held.
  return {ok, ok ? giveBack : recorded};
}

bool GiveBackRights(AccountRights& rights, std::string_view sid,
                    const std::vector<std::string>& recorded,
                    const std::function<void(const std::string&)>& log) {
  // An empty record never calls Add and counts as success.
  if (recorded.empty()) {
    log("give back to " + std::string(sid) + ": nothing was taken");
    return true;
  }
  const bool ok = rights.Add(sid, recorded);
  for (const std::string& name : recorded) {
    log("give back " + name + " to " + std::string(sid) + (ok ? ": done" : ": failed"));
  }
  return ok;
}

}  // namespace sentavo::guard
