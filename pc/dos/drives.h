#pragma once
// The drive letters, and the walk from a DOS path to an entry of a drive. Every path
// stays inside its drive: ".." at a root stays at the root, and the drive itself
// (drive.h) follows a link only while it stays inside and opens nothing outside.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/dos/config.h"
#include "pc/dos/directory.h"
#include "pc/dos/drive.h"
#include "pc/dos/outcome.h"

namespace pc::dos {

// The longest path text DOS takes (a 128-byte buffer with its NUL); a longer one is
// "path not found".
inline constexpr size_t kMaxPathText = 127;

// What stands behind one letter.
struct Letter {
  bool mapped = false;
  bool floppy = false;
  bool read_only = false;
  bool empty = false;              // a diskette drive with no diskette
  std::shared_ptr<Drive> files;    // nullptr when empty or its directory is not there
};

// Where a DOS path leads. Paths are drive-relative (see beneath.h).
struct Resolved {
  int drive = 0;                   // 0 = A
  const Letter* info = nullptr;
  Drive* files = nullptr;          // the drive's files
  std::string dir;                 // the directory holding the name
  Directory* listing = nullptr;    // that directory's view
  bool at_root = false;            // the directory is the drive's root
  bool has_name = false;           // false: the path names the directory itself
  Fcb11 name{};                    // the last component
  std::optional<DirEntry> entry;   // a copy of the entry the name shows: later reads of the
                                   // directory may replace the view it came from
  std::string target;              // its path, links followed
  EntryKind kind = EntryKind::kOther;  // of the target; kOther also for a link leading out
};

// How a path is walked.
struct ResolveOptions {
  // The last component is a search pattern: it may hold wildcards, or be "." or "..".
  bool pattern = false;
  // The error for a last component that DOS refuses: 2 when looking a name up, 3
  // when making one.
  uint16_t bad_name_error = kErrPathNotFound;
  // What the call will do, for the critical error of an empty diskette drive.
  Access access = Access::kRead;
  // An open by name: a view found current a moment ago serves without a new look
  // (Drive::RecentListing); the caller looks again when what it found fails.
  bool recent = false;
};

class Drives {
 public:
  explicit Drives(const DosConfig& config);

  const Letter* Get(int drive) const;  // 0 = A; nullptr when not mapped
  // The files of a mapped drive that holds a directory, else nullptr.
  Drive* Files(int drive) const;
  int current() const { return current_; }
  void set_current(int drive) { current_ = drive; }

  // Walks `text` (an optional "L:", then components split by '\' or '/'), of at
  // most kMaxPathText characters.
  Outcome Resolve(const std::string& text, const ResolveOptions& options, Resolved& out);

  // The DOS path ("L:\DIR\NAME.EXT": the lowest drive letter whose directory holds
  // it, DOS names) of `path` on `drive`; "" when it has none.
  std::string DosPathOf(int drive, const std::string& path);

  // The next listing of `dir` on `drive` reads the host again; so does that of the
  // same host directory on every other drive that holds it.
  void Invalidate(int drive, const std::string& dir);
  // DOS's own change of `dir` on `drive` succeeded: that drive's view goes by
  // Drive::AfterOwnChange, and every other drive that holds the same host directory
  // reads it again.
  void AfterOwnChange(int drive, const std::string& dir);
  // A write in `dir` on `drive` makes the statuses read there stale, on every drive.
  void ForgetStatuses(int drive, const std::string& dir);
  // A write changed only the entry `host` of `dir`: its status alone is stale, on
  // every drive, and the statuses of the rest still serve the next listing.
  void ForgetStatus(int drive, const std::string& dir, const std::string& host);

 private:
  // Every (drive, drive-relative path) that names the host directory `dir` on `drive`.
  template <typename Each>
  void ForEachHolder(int drive, const std::string& dir, Each each);

  std::array<Letter, 26> letters_{};
  int current_ = 2;
};

}  // namespace pc::dos
