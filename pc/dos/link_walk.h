#pragma once
// The walk that follows the links of a drive-relative path, the same for every drive:
// one component at a time from the drive's directory, ".." leaving the last component
// reached, a climb above the drive's directory or a link that leads out of the drive
// ending the walk, and at most kMaxLinks links on the way. The drive only says what
// each entry is.
#include <functional>
#include <string>

#include "pc/dos/directory.h"

namespace pc::dos {

// One entry as the walk meets it.
struct WalkEntry {
  EntryKind kind = EntryKind::kOther;
  // A link's target: relative to the link's own directory, or, after a leading '/',
  // a path from the drive's directory (a drive turns an absolute target that stays
  // inside into that, and refuses one that leads out).
  std::string target;
};

// Says what entry `name` of directory `dir` is (a link's target read, not followed);
// false when there is none, it cannot be read, or a link leads out of the drive.
using LookAtEntry = std::function<bool(const std::string& dir, const std::string& name, WalkEntry& entry)>;

inline constexpr int kMaxLinks = 40;

// Follows the links in `path`: true with the drive-relative path `real` of what it
// leads to (no link in it) and its kind when that is a file or a directory.
bool WalkLinks(const std::string& path, const LookAtEntry& look, std::string& real, EntryKind& kind);

}  // namespace pc::dos
