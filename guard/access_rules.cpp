/*
 * Evaluates and builds access lists. GrantedTo walks a Dacl's entries in order to find the rights
 * a set of SIDs receives. WritableByStandardUsers uses GrantedTo to find a standard-user SID that
 * holds write rights. The lock-window builders produce entry lists, which Sddl renders as
 * protected SDDL text.
 */
#include "guard/access_rules.h"

#include <algorithm>
#include <cstdio>

namespace sentavo::guard {
namespace {

constexpr std::uint32_t kSynchronize = 0x00100000;
constexpr std::uint32_t kProcessQuery = 0x0400 | 0x1000;  // information, limited information
constexpr std::uint32_t kThreadQueryLimited = 0x0800;

bool Holds(std::span<const std::string> sids, std::string_view sid) {
  return std::find(sids.begin(), sids.end(), sid) != sids.end();
}

}  // namespace

std::uint32_t GrantedTo(const Dacl& dacl, std::span<const std::string> sids, bool owner) {
  // An absent list restricts nothing, so every bit is granted.
  if (!dacl.present) return 0xFFFFFFFFu;
  std::uint32_t granted = 0, denied = 0;
  bool ownerRightsListed = false;
  for (const Ace& ace : dacl.aces) {
    if (ace.inheritOnly) continue;
    const bool applies = Holds(sids, ace.sid) || (owner && ace.sid == kOwnerRightsSid);
    if (ace.sid == kOwnerRightsSid) ownerRightsListed = true;
    if (!applies) continue;
    if (ace.allow) {
      // Each bit is settled by the first applying entry that mentions it. An allow never re-grants
      // a denied bit, and a deny never revokes a granted one. For example, deny 0x2 followed by
      // allow 0x3 grants only 0x1.
      granted |= ace.mask & ~denied;
    } else {
      denied |= ace.mask & ~granted;
    }
  }
  // Without an OWNER RIGHTS entry, the owner implicitly receives READ_CONTROL and WRITE_DAC unless
  // an earlier deny covered them.
  if (owner && !ownerRightsListed) granted |= (kReadControl | kWriteDac) & ~denied;
  return granted;
}

std::optional<std::string> WritableByStandardUsers(const Dacl& dacl) {
  for (const std::string_view sid : kEveryStandardUser) {
    // Each SID is checked alone, so rights spread over several of these groups are not added
    // together.
    const std::string one[] = {std::string(sid)};
    if (GrantedTo(dacl, one, /*owner=*/false) & kFileWriteRights) return std::string(sid);
  }
  return std::nullopt;
}

namespace {

// Everything to SYSTEM and the administrators; to the owner as such and to the user `guest`.
Dacl AdminsAndGuest(std::string_view userSid, std::uint32_t guest) {
  return {true,
          {{true, std::string(kSystemSid), 0x1FFFFF},
           {true, std::string(kAdministratorsSid), 0x1FFFFF},
           {true, std::string(kOwnerRightsSid), guest},
           {true, std::string(userSid), guest}}};
}

}  // namespace

Dacl LockWindowProcessDacl(std::string_view userSid) {
  return AdminsAndGuest(userSid, kSynchronize | kReadControl | kProcessQuery);
}

Dacl LockWindowThreadDacl(std::string_view userSid) {
  return AdminsAndGuest(userSid, kSynchronize | kReadControl | kThreadQueryLimited);
}

std::string Sddl(const Dacl& dacl) {
  std::string text = "D:P";
  for (const Ace& ace : dacl.aces) {
    char mask[16];
    std::snprintf(mask, sizeof mask, "0x%x", ace.mask);
    text += std::string("(") + (ace.allow ? "A" : "D") + ";" + (ace.inheritOnly ? "IO" : "") + ";" +
            mask + ";;;" + ace.sid + ")";
  }
  return text;
}

}  // namespace sentavo::guard
