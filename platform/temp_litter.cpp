/*
 * Recognises the names that an interrupted replacement leaves behind, and deletes those of chosen
 * targets once they are old enough. ReplacedTarget takes off ".tmp" and the last ".~<hex>" part to
 * recover the target. A target test passed by the caller picks which targets count, and
 * SweepReplacementLitter lists one folder and removes each match older than kLitterAgeSeconds.
 */
#include "platform/temp_litter.h"

#include <algorithm>

namespace sentavo {
namespace {

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool IsLowerHex(char c) {
  // Only '0'-'9' and 'a'-'f' pass, so a name with uppercase hex is not taken for litter.
  return (c >= '0' && c <= 'f' && (c <= '9' || c >= 'a'));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Folds ASCII letters only; other bytes, UTF-8 included, must match exactly.
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::string_view ReplacedTarget(std::string_view name) {
  // The unique part is hexadecimal: the process, a counter and a few bits of a timer or random.
  constexpr std::size_t kMaxUnique = 48;
  if (!EndsWith(name, ".tmp")) return {};
  name.remove_suffix(4);
  // The last ".~" counts, so "a.~b.dat.~1f.tmp" gives "a.~b.dat". A mark at 0 would leave an empty
  // target, which is refused.
  const std::size_t mark = name.rfind(".~");
  if (mark == std::string_view::npos || mark == 0) return {};
  const std::string_view unique = name.substr(mark + 2);
  if (unique.empty() || unique.size() > kMaxUnique ||
      !std::all_of(unique.begin(), unique.end(), IsLowerHex))
    return {};
  return name.substr(0, mark);
}

bool IsCodeFileTarget(std::string_view target) {
  return target.size() > 4 && EqualsIgnoringCase(target.substr(target.size() - 4), ".dat");
}

bool IsClientFolderTarget(std::string_view target) {
  return EqualsIgnoringCase(target, "Sentavo.cfg") || EqualsIgnoringCase(target, "Sentavo.uid") ||
         EqualsIgnoringCase(target, "Sentavo.run") || EqualsIgnoringCase(target, "Sentavo.udrzba");
}

int SweepReplacementLitter(FileAccess& files, const std::string& folder,
                           bool (*isTarget)(std::string_view)) {
  int removed = 0;
  for (const FolderFile& f : files.ListFiles(folder)) {
    const std::string_view target = ReplacedTarget(f.name);
    // A file exactly kLitterAgeSeconds old is still kept; only older ones go.
    if (target.empty() || !isTarget(target) || f.ageSeconds <= kLitterAgeSeconds) continue;
    // A failed removal is not counted and not reported; the next sweep meets the file again.
    if (files.Remove(folder + f.name) == io::kOk) ++removed;
  }
  return removed;
}

}  // namespace sentavo
