#pragma once
// One drive's files, whatever holds them: everything DOS reads or changes on a drive
// goes through its `Drive`, which keeps the drive's DOS view of its directories (the
// 8.3 names and their cache) and its confinement rules in one place. Entries are
// named by drive-relative paths (see paths.h): "" for the drive's directory,
// "ICONS/A.ICO" for an entry below it, never a link among the components.
//
// Every call answers at once and acts only on the entry named: a name that another
// program turned into something else meanwhile fails instead.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "pc/dos/directory.h"
#include "pc/dos/names.h"

namespace pc::dos {

// A file's identity on its drive: two names, two drive letters or a link that lead
// to one file give the same.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
};

// What a file is opened for.
enum class OpenFor : uint8_t { kRead, kWrite, kReadWrite };

// A drive's room, in bytes.
struct Space {
  uint64_t free = 0;
  uint64_t total = 0;
};

// One file that a drive opened, held by a DOS handle; closed when it goes. Every call
// answers 0 or an errno, and the reads and writes their count of bytes or -1 with
// `error` set. The position is the caller's: each read and write says where.
class File {
 public:
  virtual ~File() = default;
  // Up to `n` bytes at `at`; fewer at the file's end, 0 beyond it.
  virtual int64_t Read(void* to, size_t n, int64_t at, int& error) = 0;
  // Stores up to `n` bytes at `at`: the count stored, which a full disk (or a file
  // system that answers so) may make short or 0.
  virtual int64_t Write(const void* from, size_t n, int64_t at, int& error) = 0;
  // Sets the file's end at `size`.
  virtual int Truncate(int64_t size) = 0;
  // Sets the modification time, in seconds since 1970 (UTC).
  virtual int SetTime(int64_t mtime_s) = 0;
  // Sets the permission bits (07777); a failure changes nothing a caller relies on.
  virtual void SetPermissions(mode_t permissions) = 0;
  // The file's status now.
  virtual int Status(struct stat& st) = 0;
  // Flushes its data to the disk.
  virtual int Sync() = 0;
};

// A directory held open while a search runs over it: its entries' statuses are read
// relative to it, without walking the path from the drive's directory each time.
class HeldDirectory {
 public:
  virtual ~HeldDirectory() = default;
  // The directory's own status: 0 or an errno.
  virtual int Status(struct stat& st) = 0;
  // The status of its entry `host` itself (a link is not followed): 0 or an errno.
  virtual int EntryStatus(const std::string& host, struct stat& st) = 0;
};

class Drive {
 public:
  virtual ~Drive() = default;

  // The host directory that holds the drive, canonical, for naming a place that
  // several drives share; "" when none does.
  virtual const std::string& HostRoot() const = 0;
  // True while the drive's directory is there.
  virtual bool Present() = 0;

  // The view of directory `dir`, read again when it changed; nullptr with `error` (an
  // errno) when it is not there. A view lives as long as the drive: each later listing
  // of the same directory brings that same view up to date. A directory that is there
  // but cannot be read shows no entries, so a search still finds its "." and "..".
  virtual Directory* Listing(const std::string& dir, int& error) = 0;
  // The view as last read, without looking at the host; nullptr when never read.
  virtual Directory* Peek(const std::string& dir) = 0;
  // The view of `dir` when it was found current within the last kRecentView_ns, else
  // nullptr (then Listing looks). An open by name goes by it: the open of the host
  // entry finds out itself whether the entry is still there and still a file, and a
  // name the view lacks is looked up again with a fresh look.
  Directory* RecentListing(const std::string& dir) {
    Directory* d = Peek(dir);
    return d != nullptr && d->VerifiedWithin(MonotonicNow_ns(), kRecentView_ns) ? d : nullptr;
  }
  // As long as a status a search read serves: the names in a view never change while
  // their entries stay, and the open itself finds out everything else, so a page of
  // icons drawn looks at the directory once.
  static constexpr int64_t kRecentView_ns = kStatusLife_ns;
  // Follows the link at `path`: true with the drive-relative path `real` of its
  // target (links resolved) and its kind when it leads to a file or a directory
  // inside the drive; false for a link that leads out, nowhere or round in circles.
  virtual bool FollowLink(const std::string& path, std::string& real, EntryKind& kind) = 0;

  // The status of the entry at `path` itself (a link is not followed): 0 or an errno.
  virtual int Status(const std::string& path, struct stat& st) = 0;
  // Opens the regular file at `path`: the file with its status, or nullptr with
  // `error`. It never waits: a FIFO, device or socket is not there (ENOENT), like a
  // directory.
  virtual std::unique_ptr<File> Open(const std::string& path, OpenFor access, struct stat& st, int& error) = 0;
  // A created file is made whole out of sight and takes its name only then, so that a
  // name never holds a part of a file, whatever stops the run on the way:
  //
  // CreateHidden makes a new file in directory `dir` under a hidden name (`hidden`),
  // one that no listing shows and that the drive removes when it finds it left behind
  // by a run that ended on the way; the file is locked for as long as it is open, so
  // that no other run takes it for such a one. The file, open for reading and
  // writing, with its status, or nullptr with `error`.
  virtual std::unique_ptr<File> CreateHidden(const std::string& dir, std::string& hidden, struct stat& st,
                                             int& error) = 0;
  // Gives the hidden file `hidden` of `dir`, open as `file`, the name `name` in `dir`:
  // its data are flushed to the disk first; then, in one step, it takes a free name
  // (EEXIST when the name is taken meanwhile) or, with `replaces`, the place of the
  // file that the name holds, only while that is still the file `replaces` names
  // (EEXIST when another file took its place; a name that went meanwhile counts as
  // free); the directory is flushed after it. 0 or an errno; on failure the hidden
  // file stays, for DropHidden.
  virtual int PutInPlace(File& file, const std::string& dir, const std::string& hidden, const std::string& name,
                         const FileId* replaces) = 0;
  // Removes a hidden file of `dir` that is not to take its name.
  virtual void DropHidden(const std::string& dir, const std::string& hidden) = 0;
  // Directory `dir` held for the statuses of its entries, or nullptr.
  virtual std::unique_ptr<HeldDirectory> Hold(const std::string& dir) = 0;

  // Removes the entry at `path` (a file or a link, never what a link leads to).
  virtual int Remove(const std::string& path) = 0;
  // Renames `from` to `to`, never replacing an entry that is there: 0 or an errno.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // The room on the drive: 0 or an errno.
  virtual int FreeSpace(Space& space) = 0;

  // The next listing of `dir` reads the host again.
  virtual void Invalidate(const std::string& dir) = 0;
  // DOS changed `dir` through this drive (a create put in place, a delete, a
  // rename) and the change succeeded. A drive that brings its views up to date in
  // the change itself keeps the view; by default the next listing reads again.
  virtual void AfterOwnChange(const std::string& dir) { Invalidate(dir); }
  // A write in `dir` changed some entry: statuses read earlier no longer serve.
  virtual void ForgetStatuses(const std::string& dir) = 0;
  // A write changed the entry `host` of `dir` and no other: its status no longer serves.
  virtual void ForgetStatus(const std::string& dir, const std::string& host) = 0;
};

}  // namespace pc::dos
