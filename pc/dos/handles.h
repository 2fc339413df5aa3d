#pragma once
// The process's file handles. Handles 0 to 4 are the standard devices (input,
// output, error, auxiliary, printer); files get 5 to 19, twenty in all as with
// FILES=20, and the next open fails with 4 (too many open files).
//
// Sharing modes hold across handles by host file identity (device and inode), so a
// file reached through two drive letters, a link or a case twin is one file. Open
// mode byte (3Dh AL): bits 0-2 access (0 read, 1 write, 2 both), bits 4-6 sharing
// (0 compatibility, 1 deny all, 2 deny write, 3 deny read, 4 deny none). A new open
// is refused (32) when it asks for an access that an open handle denies, or denies
// an access that an open handle has. Compatibility mode denies nothing here.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "pc/dos/drive.h"

namespace pc::dos {

enum : uint8_t { kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2 };
enum : uint8_t { kShareCompat = 0, kShareDenyAll = 1, kShareDenyWrite = 2, kShareDenyRead = 3, kShareDenyNone = 4 };

// A file that a create makes: it is written under a hidden name and takes its own
// name at the close (Drive::CreateHidden, Drive::PutInPlace).
struct Creation {
  std::string dir;     // the directory it is made in (drive-relative)
  std::string hidden;  // its host name until the close
  std::string name;    // the host name it takes
  bool replaces = false;
  std::string link_dir;  // with replaces through a link: the directory that shows the link
  dev_t dev = 0;  // with replaces: the file whose place it takes
  ino_t ino = 0;
  // A write, truncation or new time failed or stored short: at the close the file is
  // dropped and the name keeps what it held.
  bool failed = false;
};

struct OpenFile {
  std::unique_ptr<File> file;  // the drive's file; nullptr for a free handle
  uint8_t access = kAccessRead;
  uint8_t share = kShareCompat;
  dev_t dev = 0;
  ino_t ino = 0;
  int drive = 0;            // 0 = A, for critical errors
  bool write_protected = false;  // on a --read-only drive
  std::string dir;          // the directory holding it (drive-relative), whose view a write may change
  // The file pointer: every read and write says where it goes, so a seek asks the
  // drive nothing.
  off_t position = 0;
  // The size as the open found it, or as this handle's own writes left it, while the
  // DOS has written nothing anywhere since (`writes`, its count of writes, then).
  off_t size = 0;
  uint64_t writes = 0;
  std::string target;       // the host file's drive-relative path
  // For a handle that may write: its host name in `dir` when it is an entry there
  // itself (not reached through a link) with no other name (one link count at the
  // open), for a write then changes that one entry's status. "" otherwise, and a write
  // makes every status read in `dir` stale, for another name of the file may show the
  // change too.
  std::string name;
  uint64_t generation = 0;  // that of the directory view the open went by
  std::optional<Creation> creation;  // for a handle of a create
};

class Handles {
 public:
  static constexpr int kCount = 20;
  static constexpr int kFirstFile = 5;

  Handles() = default;
  // Closes every file; the hidden file of a create that was never closed stays,
  // as a run that ends on the way leaves it (see Dos::~Dos).
  ~Handles();
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  // A free handle number, or nullopt.
  std::optional<uint16_t> Free() const;
  OpenFile* Get(uint16_t handle);
  void Put(uint16_t handle, OpenFile file) { files_[handle] = std::move(file); }
  // Closes the handle; false for one that is not open. The file of a read-only handle
  // stays open for a moment, as the kept file, for a program that opens a file twice
  // in a row (for its size, then for its contents) opens it on the drive once.
  bool Close(uint16_t handle);
  // The kept file when it is `target` on `drive`, closed less than kKeep_ns before
  // `now_ns` and found through a view of the same `generation`, ready to read from
  // its start; else nothing, and the kept file is closed.
  std::optional<OpenFile> TakeKept(int drive, const std::string& target, uint64_t generation, int64_t now_ns);
  // Closes the kept file: the DOS changed something, or is about to.
  void DropKept();
  // Read from the coarse monotonic clock, so in practice until its next tick or two.
  static constexpr int64_t kKeep_ns = 2'000'000;

  bool SharingAllows(dev_t dev, ino_t ino, uint8_t access, uint8_t share) const;
  // The handles of creates not closed yet, for the DOS's end.
  template <typename Visit>
  void ForEachCreation(Visit visit) {
    for (OpenFile& f : files_)
      if (f.file && f.creation) visit(f);
  }
  bool IsOpen(dev_t dev, ino_t ino) const;

 private:
  std::array<OpenFile, kCount> files_{};
  OpenFile kept_;
  int64_t kept_ns_ = 0;  // when it was closed (CLOCK_MONOTONIC)
};

}  // namespace pc::dos
