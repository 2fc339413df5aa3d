#pragma once
// The drive-relative paths that name a drive's entries: "" for the drive's directory
// itself, else its components joined by '/', with no "." or ".." and no link in it:
// the walk from a DOS path resolves links before a drive is asked for anything.
#include <string>
#include <string_view>

namespace pc::dos {

// "dir/name", or "name" in the drive's directory.
std::string JoinPath(const std::string& dir, std::string_view name);
// The directory part and the last component of a drive-relative path.
std::string ParentPath(const std::string& path);
std::string LastComponent(const std::string& path);
// True when the host path `path` is `root` or lies below it.
bool Inside(const std::string& root, const std::string& path);

}  // namespace pc::dos
