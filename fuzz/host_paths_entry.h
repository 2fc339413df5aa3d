#pragma once
// Paths from outside at the host drive itself: the input, cut at its first NUL, is
// handed to `pc::dos::HostDrive` as a drive-relative path, as no DOS walk would hand
// it (with "..", absolute, through a link out): its listing, link following, open,
// rename and remove must reach nothing outside the drive's directory. The drive is a
// fresh host directory with a few files, a subdirectory and links that climb one and
// two levels out onto watched files; afterwards nothing outside it may have changed.
#include <sys/stat.h>

#include "fuzz/scratch.h"
#include "pc/dos/host_drive.h"

namespace fuzz {

namespace host_paths {

namespace fs = std::filesystem;

// Every entry under root, by relative path, with its kind, mode and content (files)
// or target (links); the subtree at `skip` is left out but the entry itself is kept.
inline std::map<std::string, std::string> Snapshot(const fs::path& root, const fs::path& skip = {}) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    struct stat st {};
    std::string what;
    if (lstat(p.c_str(), &st) != 0) {
      what = "gone";
    } else if (S_ISLNK(st.st_mode)) {
      what = "link " + fs::read_symlink(p, ec).string();
    } else if (S_ISDIR(st.st_mode)) {
      what = "dir";
    } else {
      what = "file " + ReadFile(p);
    }
    entries[fs::relative(p, root).string()] = what + " mode " + std::to_string(st.st_mode & 07777);
    if (!skip.empty() && p == skip) it.disable_recursion_pending();
  }
  return entries;
}

// What the drive's own access does with `path`: "" when it kept inside, else what
// it reached outside.
inline std::string DriveAccess(const std::filesystem::path& drive, const std::string& path) {
  pc::dos::HostDrive files(drive);
  // Names that only the places outside the drive hold, and the contents of their files.
  auto outside_name = [](const std::string& n) {
    return n == "KEEP.TXT" || n == "SENTINEL" || n == "OUTSIDE.TXT" || n == "drive" || n == "up";
  };
  int error = 0;
  if (const pc::dos::Directory* listing = files.Listing(path, error)) {
    for (const pc::dos::DirEntry& e : listing->entries())
      if (outside_name(e.host)) return "the listing of \"" + path + "\" shows " + e.host + " from outside";
  }
  std::string real;
  pc::dos::EntryKind kind{};
  if (files.FollowLink(path, real, kind)) {
    if (!real.empty() && (real[0] == '/' || real == ".." || real.rfind("../", 0) == 0 ||
                          real.find("/../") != std::string::npos))
      return "the link \"" + path + "\" was followed to \"" + real + "\", which is no path inside";
    struct stat st {};
    if (files.Status(real, st) != 0) return "the link \"" + path + "\" leads to \"" + real + "\", which is not there";
  }
  struct stat st {};
  if (const auto file = files.Open(path, pc::dos::OpenFor::kRead, st, error)) {
    char buffer[16] = {};
    const int64_t n = file->Read(buffer, sizeof buffer, 0, error);
    const std::string got(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    if (got == "outside" || got == "keep") return "\"" + path + "\" opened a file outside the drive";
  }
  files.Rename(path, "RENAMED.TXT");
  files.Remove(path);
  return "";
}

}  // namespace host_paths

inline std::string HostPaths(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string_view input = Bytes(data, size);
  const std::string path(input.substr(0, std::min<size_t>(input.find('\0'), 500)));

  // <scratch>/OUTSIDE.TXT, <scratch>/up/SENTINEL/KEEP.TXT and the drive at
  // <scratch>/up/drive, so that climbs of one and two levels land on something watched.
  ScratchDir scratch;
  const fs::path up = scratch.path() / "up";
  const fs::path drive = up / "drive";
  WriteFile(scratch.path() / "OUTSIDE.TXT", "outside");
  WriteFile(up / "SENTINEL" / "KEEP.TXT", "keep");
  WriteFile(drive / "A.TXT", "alpha");
  WriteFile(drive / "Long Name.txt", "long");
  WriteFile(drive / "ICONS" / "C.ICO", std::string(766, 'c'));
  fs::create_directory_symlink("../SENTINEL", drive / "OUT");
  fs::create_symlink("../../OUTSIDE.TXT", drive / "ICONS" / "LINK.TXT");
  const auto outside_before = host_paths::Snapshot(scratch.path(), drive);

  if (const std::string broken = host_paths::DriveAccess(drive, path); !broken.empty()) return broken;
  if (host_paths::Snapshot(scratch.path(), drive) != outside_before) return "something outside the drive changed";
  return "";
}

}  // namespace fuzz
