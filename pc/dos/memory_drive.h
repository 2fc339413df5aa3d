#pragma once
// A drive whose whole tree lives in memory: directories, files with their bytes,
// permissions and times, links with their target text, and a fixed room. It answers
// as a host directory would (the same errnos for the same cases), asks the fault hook
// before each change as the host drive does, and never touches the host: the DOS
// tests that do not test the host mapping itself, and the fuzz targets, run on it.
//
// A created file is kept apart from the tree until its close puts it in place, so no
// listing ever shows it. Every path the DOS hands the drive must be drive-relative
// (paths.h); one that is not is refused (EINVAL) and remembered in `misuse()`, for a
// test or fuzzer to report.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/dos/drive.h"
#include "pc/dos/faults.h"

namespace pc::dos {

class MemoryDrive final : public Drive {
 public:
  // `faults` may be null.
  explicit MemoryDrive(HostFaults* faults = nullptr);
  ~MemoryDrive() override;
  MemoryDrive(const MemoryDrive&) = delete;
  MemoryDrive& operator=(const MemoryDrive&) = delete;

  // The tree, set up by a test. Parents are made as needed; times in seconds since
  // 1970 (UTC); `permissions` as the host's bits (0644 writable, 0444 read-only).
  void AddFile(const std::string& path, std::string bytes, int64_t mtime_s = kDefaultTime_s, mode_t permissions = 0644);
  void AddDirectory(const std::string& path);
  // A link whose target is `target` as a link holds it: relative to the link's own
  // directory, with ".." where it climbs; one starting with '/' leads out of the drive.
  void AddLink(const std::string& path, std::string target);
  // The room: at most `free_bytes` more bytes stored than now (a write beyond stores
  // what fits and then fails with ENOSPC), of `total_bytes`.
  void SetRoom(uint64_t free_bytes, uint64_t total_bytes);
  // The drive's directory goes away, or comes back.
  void SetPresent(bool present) { present_ = present; }

  // The tree, as a test looks at it.
  // The bytes of the file at `path`, or nothing when there is no file there.
  std::optional<std::string> Contents(const std::string& path) const;
  // Every entry by path, each "file <bytes> mode <octal> time <s>", "dir" or "link <target>".
  std::map<std::string, std::string> Snapshot() const;
  // The first path the drive was handed that is no drive-relative path, or "".
  const std::string& misuse() const { return misuse_; }
  // Files created and not yet put in place or dropped.
  size_t unfinished_creates() const { return hidden_.size(); }

  // One entry of the tree as it is kept: a file with its bytes, permissions and time,
  // a directory with its time, a link with its target text.
  struct Entry {
    std::string path;
    EntryKind kind = EntryKind::kOther;
    std::string bytes;  // a file's bytes, a link's target
    mode_t permissions = 0644;
    int64_t mtime_s = kDefaultTime_s;
  };
  // Every entry but the drive's directory, parents before what they hold: what a copy
  // of the drive kept elsewhere needs, to be made again with AddFile, AddDirectory and
  // AddLink.
  std::vector<Entry> Entries() const;
  // Moves on at every change of the tree or of a file's bytes, permissions or time,
  // those of files not yet put in place included: a copy kept elsewhere is stale once
  // it moved.
  uint64_t generation() const { return generation_; }

  static constexpr int64_t kDefaultTime_s = 946684800;  // 2000-01-01 00:00:00 UTC

  const std::string& HostRoot() const override { return no_root_; }
  bool Present() override { return present_; }
  Directory* Listing(const std::string& dir, int& error) override;
  Directory* Peek(const std::string& dir) override { return cache_.Peek(dir); }
  bool FollowLink(const std::string& path, std::string& real, EntryKind& kind) override;
  int Status(const std::string& path, struct stat& st) override;
  std::unique_ptr<File> Open(const std::string& path, OpenFor access, struct stat& st, int& error) override;
  std::unique_ptr<File> CreateHidden(const std::string& dir, std::string& hidden, struct stat& st, int& error) override;
  int PutInPlace(File& file, const std::string& dir, const std::string& hidden, const std::string& name,
                 const FileId* replaces) override;
  void DropHidden(const std::string& dir, const std::string& hidden) override;
  std::unique_ptr<HeldDirectory> Hold(const std::string& dir) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int FreeSpace(Space& space) override;
  void Invalidate(const std::string& dir) override { cache_.Invalidate(dir); }
  void ForgetStatuses(const std::string& dir) override { cache_.ForgetStatuses(dir); }
  void ForgetStatus(const std::string& dir, const std::string& host) override { cache_.ForgetStatus(dir, host); }

  // A file's bytes and status, shared by its entry and the handles open on it, so
  // that a file removed while open stays readable through them, as on the host.
  struct Blob {
    std::string bytes;
    mode_t permissions = 0644;
    int64_t mtime_s = kDefaultTime_s;
    ino_t ino = 0;
  };

 private:
  class MemoryFile;
  class MemoryHeld;
  struct Node {
    EntryKind kind = EntryKind::kOther;
    std::shared_ptr<Blob> blob;  // a file's
    std::string target;          // a link's
    int64_t mtime_s = kDefaultTime_s;
    ino_t ino = 0;
    uint64_t version = 0;  // a directory's: moved at every change of its entries
  };

  // False (and the path remembered) for a path that is no drive-relative path.
  bool Proper(const std::string& path);
  Node* Find(const std::string& path);
  const Node* Find(const std::string& path) const;
  // The directory `dir`, or nullptr with `error` (ENOENT, ENOTDIR).
  Node* DirectoryAt(const std::string& dir, int& error);
  void Changed(const std::string& dir);
  void Fill(const Node& node, struct stat& st) const;
  // Bytes that stored data hold now; a write may add at most `room` more.
  uint64_t Used() const;
  uint64_t Room() const;

  std::map<std::string, Node> tree_;                     // by drive-relative path; "" the drive's directory
  std::map<std::string, std::shared_ptr<Blob>> hidden_;  // by "dir/hidden"
  DirectoryCache cache_;
  HostFaults* faults_ = nullptr;
  dev_t dev_ = 0;
  ino_t next_ino_ = 2;
  uint64_t next_hidden_ = 1;
  uint64_t clock_ = 1;  // directory versions
  uint64_t generation_ = 0;
  bool present_ = true;
  uint64_t room_base_ = 0;  // Used() when the room was set
  uint64_t free_ = uint64_t{64} << 20;
  uint64_t total_ = uint64_t{128} << 20;
  std::string misuse_;
  std::string no_root_;
};

}  // namespace pc::dos
