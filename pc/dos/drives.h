#pragma once
// Drive letters on host directories, and the walk from a DOS path to a host entry.
// Every path stays inside its drive: ".." at a root stays at the root, a symbolic
// link is followed only when its target lies inside the same drive's directory, and
// the host paths built here always start at the drive's canonical root.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pc/dos/config.h"
#include "pc/dos/directory.h"
#include "pc/dos/outcome.h"

namespace pc::dos {

struct Drive {
  bool mapped = false;
  bool floppy = false;
  bool read_only = false;
  bool empty = false;  // a diskette drive with no diskette
  std::string root;    // canonical host path of the drive's directory
};

// Where a DOS path leads.
struct Resolved {
  int drive = 0;               // 0 = A
  const Drive* info = nullptr;
  std::string dir;             // canonical host path of the directory holding the name
  Directory* listing = nullptr;  // that directory's view
  bool at_root = false;        // the directory is the drive's root
  bool has_name = false;       // false: the path names the directory itself
  Fcb11 name{};                // the last component
  std::optional<DirEntry> entry;  // a copy of the entry the name shows: later reads of the
                                 // directory may replace the view it came from
  std::string target;          // its host path, links followed
  EntryKind kind = EntryKind::kOther;  // of the target; kOther also for a link leading out
};

class Drives {
 public:
  Drives(const DosConfig& config, DirectoryCache& cache);

  const Drive* Get(int drive) const;  // 0 = A; nullptr when not mapped
  int current() const { return current_; }
  void set_current(int drive) { current_ = drive; }

  // Walks `text` (an optional "L:", then components split by '\' or '/'). With
  // `pattern`, the last component may hold wildcards (or be "." or ".."). A last
  // component that DOS refuses gives `bad_name_error`. `writing` marks the critical
  // error of an empty diskette drive as one of a write.
  Outcome Resolve(const std::string& text, bool pattern, uint16_t bad_name_error, bool writing, Resolved& out);

  // The DOS path (drive letter of the lowest drive whose directory holds it, DOS
  // names) of a canonical host path; "" when no drive holds it.
  std::string DosPathOf(const std::string& host_path);

  // Follows the link at `path`: true with its canonical target and kind when the
  // target exists inside `drive`.
  bool FollowLink(const Drive& drive, const std::string& path, std::string& real, EntryKind& kind) const;

  DirectoryCache& cache() { return cache_; }

 private:
  std::array<Drive, 26> drives_{};
  int current_ = 2;
  DirectoryCache& cache_;
};

bool Inside(const std::string& root, const std::string& path);

}  // namespace pc::dos
