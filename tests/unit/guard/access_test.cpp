// What the guard decides from access lists, and the clock rights it takes from the guests.
#include <gtest/gtest.h>

#include <map>

#include "guard/access_rules.h"
#include "guard/account_rights.h"

namespace sentavo::guard {
namespace {

constexpr std::uint32_t kReadExecute = 0x1200A9;
constexpr std::uint32_t kModify = 0x1301BF;
constexpr std::uint32_t kFull = 0x1F01FF;

// The guard runs as SYSTEM and loads lockgina.dll from its folder: a folder any standard account
// may write is refused, whichever group of theirs the list names.
TEST(FolderAccess, AFolderThatAnyStandardAccountMayChangeIsRefused) {
  const std::string user = "S-1-5-21-1-2-3-1001";
  struct Case {
    const char* what;
    Dacl dacl;
    std::optional<std::string> writer;
  } cases[] = {
      {"as the installer sets it",
       {true,
        {{true, "S-1-5-18", kFull},
         {true, "S-1-5-32-544", kFull},
         {true, "S-1-5-32-545", kReadExecute}}},
       std::nullopt},
      {"Users may modify", {true, {{true, "S-1-5-32-545", kModify}}}, "S-1-5-32-545"},
      {"Authenticated Users may add files", {true, {{true, "S-1-5-11", 0x2}}}, "S-1-5-11"},
      {"Everyone in full", {true, {{true, "S-1-1-0", 0x10000000}}}, "S-1-1-0"},
      {"no list at all", {false, {}}, "S-1-1-0"},
      {"write denied before it is allowed",
       {true, {{false, "S-1-5-32-545", kModify & ~kReadExecute}, {true, "S-1-5-32-545", kModify}}},
       std::nullopt},
      {"only for what is created inside",
       {true, {{true, "S-1-5-32-545", kModify, true}}},
       std::nullopt},
      {"one user's own account, not a group", {true, {{true, user, kModify}}}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WritableByStandardUsers(c.dacl), c.writer) << c.what;
  }
}

// The guest owns the lock window's process: neither its own SID, nor its groups, nor the owner's
// implicit rights let it suspend, end, patch or re-permit the process; SYSTEM and the
// administrators keep everything.
TEST(LockWindowProcess, TheGuestWhoOwnsItMayOnlyQueryIt) {
  const std::string guest = "S-1-5-21-1-2-3-1001";
  std::vector<std::string> guestToken(std::begin(kEveryStandardUser), std::end(kEveryStandardUser));
  guestToken.push_back(guest);
  const std::pair<Dacl, std::uint32_t> objects[] = {
      {LockWindowProcessDacl(guest), kDeniedOnLockWindow},
      {LockWindowThreadDacl(guest), kDeniedOnLockWindowThread}};
  for (const auto& [dacl, denied] : objects) {
    SCOPED_TRACE(Sddl(dacl));
    const std::uint32_t granted = GrantedTo(dacl, guestToken, /*owner=*/true);
    EXPECT_EQ(granted & denied, 0u);
    EXPECT_NE(granted & 0x00100000, 0u) << "the guest's shell may still wait for it";
    const std::string admin[] = {std::string(kAdministratorsSid)};
    EXPECT_EQ(GrantedTo(dacl, admin, false) & denied, denied & 0x1FFFFF);
  }
  // Without its OWNER RIGHTS entry the owner would get the access list back into its hands.
  Dacl withoutOwnerRights = LockWindowProcessDacl(guest);
  std::erase_if(withoutOwnerRights.aces, [](const Ace& a) { return a.sid == kOwnerRightsSid; });
  EXPECT_NE(GrantedTo(withoutOwnerRights, guestToken, true) & kWriteDac, 0u);
  EXPECT_EQ(Sddl(LockWindowProcessDacl("S-1-5-21-9")),
            "D:P(A;;0x1fffff;;;S-1-5-18)(A;;0x1fffff;;;S-1-5-32-544)(A;;0x121400;;;S-1-3-4)"
            "(A;;0x121400;;;S-1-5-21-9)");
}

class FakeLsa final : public AccountRights {
 public:
  std::map<std::string, std::vector<std::string>> held;
  bool askable = true, changeable = true;
  std::optional<std::vector<std::string>> Held(std::string_view sid) override {
    if (!askable) return std::nullopt;
    return held[std::string(sid)];
  }
  bool Remove(std::string_view sid, const std::vector<std::string>& rights) override {
    if (!changeable) return false;
    std::erase_if(held[std::string(sid)], [&](const std::string& r) {
      return std::find(rights.begin(), rights.end(), r) != rights.end();
    });
    return true;
  }
  bool Add(std::string_view sid, const std::vector<std::string>& rights) override {
    if (!changeable) return false;
    for (const std::string& r : rights) held[std::string(sid)].push_back(r);
    return true;
  }
};

// The install takes both clock rights from Users and records what was there; a second install
// keeps the first record; the uninstall gives back exactly what was recorded.
TEST(ClockRights, AreTakenFromUsersAndGivenBackAsTheyWere) {
  const std::string users(kUsersSid);
  struct Case {
    const char* what;
    std::vector<std::string> before;
    std::vector<std::string> recorded;  // by an earlier install
    bool askable, changeable;
    std::vector<std::string> giveBack;
  } cases[] = {
      {"as Windows grants them",
       {"SeTimeZonePrivilege", "SeChangeNotifyPrivilege"},
       {},
       true,
       true,
       {"SeTimeZonePrivilege"}},
      {"both granted",
       {"SeSystemtimePrivilege", "SeTimeZonePrivilege"},
       {},
       true,
       true,
       {"SeTimeZonePrivilege", "SeSystemtimePrivilege"}},
      {"installed again", {}, {"SeTimeZonePrivilege"}, true, true, {"SeTimeZonePrivilege"}},
      {"cannot be asked", {"SeTimeZonePrivilege"}, {}, false, true, {}},
      {"cannot be changed", {"SeTimeZonePrivilege"}, {}, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeLsa lsa;
    lsa.held[users] = c.before;
    lsa.askable = c.askable;
    lsa.changeable = c.changeable;
    std::vector<std::string> log;
    const TakenRights taken =
        TakeClockRights(lsa, users, c.recorded, [&](const std::string& l) { log.push_back(l); });
    EXPECT_EQ(taken.done, c.changeable);
    EXPECT_EQ(taken.giveBack, c.changeable ? c.giveBack : c.recorded);
    EXPECT_EQ(log.size(), 2u);
    if (c.changeable) {
      for (const std::string_view r : kClockRights) {
        EXPECT_EQ(std::count(lsa.held[users].begin(), lsa.held[users].end(), r), 0) << r;
      }
    }
    lsa.askable = true;
    GiveBackRights(lsa, users, taken.giveBack, [](const std::string&) {});
    if (c.changeable && c.askable && c.recorded.empty()) {
      std::vector<std::string> after = lsa.held[users], expected = c.before;
      std::sort(after.begin(), after.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(after, expected) << "not given back as they were";
    }
  }
}

}  // namespace
}  // namespace sentavo::guard
