/*
 * Keeps a directory tree as one ordered map from full path to node and serves listings, status,
 * opens, creates, removals and renames from it. A file's bytes, permissions and time sit in a
 * shared Blob that its node and the handles opened on it both point to, so a write through a
 * handle shows at once in the tree. A new file starts as a blob in a separate hidden map and
 * enters the tree only through PutInPlace. Changes to a directory's entries go through Changed,
 * whose version number tells a cached listing that it is stale. Handles and held directories refer
 * back to the drive, so it must outlive them.
 */
#include "pc/dos/memory_drive.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/dos/link_walk.h"
#include "pc/dos/paths.h"

namespace pc::dos {
namespace {

// Each memory drive is a device of its own, so that two of them never share a file's
// identity; the numbers stay clear of the host's.
std::atomic<dev_t> next_device{0x4D454D00};

// Puts the raw bytes in, zero bytes included, and the mode in octal without a leading zero: bytes
// "abc", permissions 0644 and time 0 give "file abc mode 644 time 0".
std::string SnapshotOf(const MemoryDrive::Blob& b) {
  char mode[16];
  std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(b.permissions));
  return "file " + b.bytes + " mode " + mode + " time " + std::to_string(b.mtime_s);
}

}  // namespace

// A handle's file: the blob it was opened on, whatever happens to the entry since.
class MemoryDrive::MemoryFile final : public File {
 public:
  // Shares ownership of the blob but only refers to the drive, for its faults, room and
  // generation.
  MemoryFile(MemoryDrive& drive, std::shared_ptr<Blob> blob, OpenFor access)
      : drive_(drive), blob_(std::move(blob)), access_(access) {}

  // At or past the end, and for a negative offset, this gives 0 bytes and leaves `error` alone; a
  // read that crosses the end is cut. With 10 bytes stored, asking for 8 at offset 6 gives 4.
  int64_t Read(void* to, size_t n, int64_t at, int& error) override {
    if (access_ == OpenFor::kWrite) {
      error = EBADF;
      return -1;
    }
    const std::string& bytes = blob_->bytes;
    if (at < 0 || static_cast<uint64_t>(at) >= bytes.size()) return 0;
    const size_t got = std::min(n, bytes.size() - static_cast<size_t>(at));
    std::memcpy(to, bytes.data() + at, got);
    return static_cast<int64_t>(got);
  }

  // The fault hook is asked before the access check, so an injected error wins over EBADF on a
  // read-only handle. A positive answer is the errno to fail with, while kStoreNothing reports 0
  // bytes written and no error.
  int64_t Write(const void* from, size_t n, int64_t at, int& error) override {
    const int injected = Inject(drive_.faults_, HostChange::kWrite);
    if (injected > 0) {
      error = injected;
      return -1;
    }
    if (injected == HostFaults::kStoreNothing) return 0;
    if (access_ == OpenFor::kRead) {
      error = EBADF;
      return -1;
    }
    std::string& bytes = blob_->bytes;
    const uint64_t end = static_cast<uint64_t>(at) + n;
    // Only bytes past the present end use up room; overwriting is free. With 10 bytes stored,
    // writing 8 at offset 6 ends at 14 and grows the file by 4.
    const uint64_t grows = end > bytes.size() ? end - bytes.size() : 0;
    size_t put = n;
    if (grows > drive_.Room()) {
      const uint64_t fits = drive_.Room();
      put = static_cast<uint64_t>(at) + fits > bytes.size() ? static_cast<size_t>(bytes.size() + fits - at) : 0;
      if (put == 0) {
        error = ENOSPC;
        return -1;
      }
    }
    // Growing comes before the copy, because memcpy needs the target bytes to exist. A write past
    // the end leaves zeros in the gap: 3 bytes stored and 2 written at offset 5 make 7, with
    // offsets 3 and 4 zero.
    if (bytes.size() < static_cast<size_t>(at) + put) bytes.resize(static_cast<size_t>(at) + put, '\0');
    std::memcpy(bytes.data() + at, from, put);
    ++drive_.generation_;
    return static_cast<int64_t>(put);
  }

  // An injected answer that is neither an errno nor kProceed reports success with the size
  // unchanged. A read-only handle gets EINVAL here, where Write gives EBADF. Growing needs room
  // for the added bytes and fills them with zeros; shrinking needs none.
  int Truncate(int64_t size) override {
    if (const int injected = Inject(drive_.faults_, HostChange::kTruncate); injected != HostFaults::kProceed)
      return injected > 0 ? injected : 0;
    if (access_ == OpenFor::kRead) return EINVAL;
    std::string& bytes = blob_->bytes;
    if (static_cast<uint64_t>(size) > bytes.size() && static_cast<uint64_t>(size) - bytes.size() > drive_.Room())
      return ENOSPC;
    bytes.resize(static_cast<size_t>(size), '\0');
    ++drive_.generation_;
    return 0;
  }

  // The time goes into the blob, so it works on a hidden file too and stays with it when
  // PutInPlace moves the blob into the tree.
  int SetTime(int64_t mtime_s) override {
    if (const int injected = Inject(drive_.faults_, HostChange::kSetTime); injected != HostFaults::kProceed)
      return injected > 0 ? injected : 0;
    blob_->mtime_s = mtime_s;
    ++drive_.generation_;
    return 0;
  }

  // There is no result to return, so an injected fault just leaves the old permissions. The mask
  // drops file-type bits, which Status and Fill add themselves: 0100644 is kept as 0644.
  void SetPermissions(mode_t permissions) override {
    if (Inject(drive_.faults_, HostChange::kSetMode) != HostFaults::kProceed) return;
    blob_->permissions = permissions & 07777;
    ++drive_.generation_;
  }

  // Built from the blob and not from the tree, so it still answers after the entry was renamed or
  // removed, and for a hidden file that has no entry yet. The inode must equal the node's, or the
  // same file would look like two when asked by handle and by path.
  int Status(struct stat& st) override {
    st = {};
    st.st_mode = S_IFREG | blob_->permissions;
    st.st_size = static_cast<off_t>(blob_->bytes.size());
    st.st_mtim.tv_sec = static_cast<time_t>(blob_->mtime_s);
    st.st_dev = drive_.dev_;
    st.st_ino = blob_->ino;
    st.st_nlink = 1;
    return 0;
  }

  // There is nothing to flush in memory; the call exists so that a fault can be injected, and
  // PutInPlace passes that fault on.
  int Sync() override {
    const int injected = Inject(drive_.faults_, HostChange::kSync);
    return injected > 0 ? injected : 0;
  }

  const std::shared_ptr<Blob>& blob() const { return blob_; }

 private:
  MemoryDrive& drive_;
  std::shared_ptr<Blob> blob_;
  OpenFor access_;
};

// Keeps the directory's path, not its node, and looks it up at each call. After a rename or
// SetPresent(false) the answer is therefore what the path leads to at that moment.
class MemoryDrive::MemoryHeld final : public HeldDirectory {
 public:
  MemoryHeld(MemoryDrive& drive, std::string dir) : drive_(drive), dir_(std::move(dir)) {}
  int Status(struct stat& st) override { return drive_.Status(dir_, st); }
  int EntryStatus(const std::string& host, struct stat& st) override { return drive_.Status(JoinPath(dir_, host), st); }

 private:
  MemoryDrive& drive_;
  std::string dir_;
};

// The root is stored under the empty path, with inode 2 and version 1. DirectoryAt needs it there
// to resolve top-level names, and Remove and Rename refuse to touch it.
MemoryDrive::MemoryDrive(HostFaults* faults) : faults_(faults), dev_(next_device++) {
  Node root;
  root.kind = EntryKind::kDirectory;
  root.ino = next_ino_++;
  root.version = clock_++;
  tree_[""] = std::move(root);
}

MemoryDrive::~MemoryDrive() = default;

// Makes missing parents first, recursing until it meets an existing entry or the empty path. The
// parent has to exist before Changed runs, or its version would not move.
void MemoryDrive::AddDirectory(const std::string& path) {
  if (path.empty() || Find(path) != nullptr) return;
  AddDirectory(ParentPath(path));
  Node n;
  n.kind = EntryKind::kDirectory;
  n.ino = next_ino_++;
  n.version = clock_++;
  tree_[path] = std::move(n);
  Changed(ParentPath(path));
}

// Replacing an existing file makes a new blob with a new inode, so handles open on the old one
// keep the old bytes. The room is not checked here, but the bytes count in Used afterwards.
void MemoryDrive::AddFile(const std::string& path, std::string bytes, int64_t mtime_s, mode_t permissions) {
  AddDirectory(ParentPath(path));
  Node n;
  n.kind = EntryKind::kFile;
  n.ino = next_ino_++;
  n.blob = std::make_shared<Blob>(Blob{std::move(bytes), permissions & 07777, mtime_s, n.ino});
  n.mtime_s = mtime_s;
  tree_[path] = std::move(n);
  Changed(ParentPath(path));
}

// The target is kept as given and is not checked; whether it leads anywhere is found out in
// FollowLink.
void MemoryDrive::AddLink(const std::string& path, std::string target) {
  AddDirectory(ParentPath(path));
  Node n;
  n.kind = EntryKind::kLink;
  n.ino = next_ino_++;
  n.target = std::move(target);
  tree_[path] = std::move(n);
  Changed(ParentPath(path));
}

// Remembers what is stored now as the base from which Room counts. `total_bytes` is only reported
// by FreeSpace and limits nothing.
void MemoryDrive::SetRoom(uint64_t free_bytes, uint64_t total_bytes) {
  room_base_ = Used();
  free_ = free_bytes;
  total_ = total_bytes;
}

// Looks at the entry itself: a link is not followed and gives nothing, as do a directory and a
// hidden file.
std::optional<std::string> MemoryDrive::Contents(const std::string& path) const {
  const Node* n = Find(path);
  if (n == nullptr || n->kind != EntryKind::kFile) return std::nullopt;
  return n->blob->bytes;
}

// Leaves out the root and files still hidden.
std::map<std::string, std::string> MemoryDrive::Snapshot() const {
  std::map<std::string, std::string> out;
  for (const auto& [path, n] : tree_) {
    if (path.empty()) continue;
    if (n.kind == EntryKind::kFile)
      out[path] = SnapshotOf(*n.blob);
    else if (n.kind == EntryKind::kDirectory)
      out[path] = "dir";
    else
      out[path] = "link " + n.target;
  }
  return out;
}

std::vector<MemoryDrive::Entry> MemoryDrive::Entries() const {
  // The tree is ordered by path, and a parent's path is a prefix of its entries' paths,
  // so it comes before them.
  std::vector<Entry> out;
  for (const auto& [path, n] : tree_) {
    if (path.empty()) continue;
    Entry e;
    e.path = path;
    e.kind = n.kind;
    e.mtime_s = n.mtime_s;
    if (n.kind == EntryKind::kFile) {
      e.bytes = n.blob->bytes;
      e.permissions = n.blob->permissions;
      // SetTime changes only the blob, so for a file the blob's time replaces the node's, which
      // may be out of date.
      e.mtime_s = n.blob->mtime_s;
    } else if (n.kind == EntryKind::kLink) {
      e.bytes = n.target;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Checks each component between slashes, so "/A", "A//B" and "A/" fail on an empty one, and "."
// and ".." fail by name. The empty path is proper: it is the drive's directory. Only the first bad
// path is remembered; later ones are refused but do not overwrite it.
bool MemoryDrive::Proper(const std::string& path) {
  bool ok = true;
  if (!path.empty()) {
    size_t start = 0;
    while (ok) {
      const size_t cut = path.find('/', start);
      const std::string_view part = std::string_view(path).substr(start, cut == std::string::npos ? cut : cut - start);
      ok = !part.empty() && part != "." && part != ".." && part.find('\0') == std::string_view::npos;
      if (cut == std::string::npos) break;
      start = cut + 1;
    }
  }
  if (!ok && misuse_.empty()) misuse_ = path.empty() ? std::string("\"\"") : path;
  return ok;
}

MemoryDrive::Node* MemoryDrive::Find(const std::string& path) {
  const auto it = tree_.find(path);
  return it == tree_.end() ? nullptr : &it->second;
}

const MemoryDrive::Node* MemoryDrive::Find(const std::string& path) const {
  const auto it = tree_.find(path);
  return it == tree_.end() ? nullptr : &it->second;
}

// The common entry check of the path calls. Absence is tested before the path's form, so a drive
// that is not present gives ENOENT even for a malformed path and records no misuse. `error` is set
// only on failure.
MemoryDrive::Node* MemoryDrive::DirectoryAt(const std::string& dir, int& error) {
  if (!present_) {
    error = ENOENT;
    return nullptr;
  }
  if (!Proper(dir)) {
    error = EINVAL;
    return nullptr;
  }
  Node* n = Find(dir);
  if (n == nullptr || n->kind != EntryKind::kDirectory) {
    // A component on the way that is a file makes it "not a directory", as on the host.
    error = ENOENT;
    // Starts at `dir` itself and climbs. If "A/F" is a file, both "A/F" and "A/F/X" give ENOTDIR,
    // while a merely missing "A/NO/X" stays ENOENT. A link on the way also counts as not a
    // directory, since links are not followed here.
    for (std::string up = dir; !up.empty(); up = ParentPath(up)) {
      const Node* on_way = Find(up);
      if (on_way != nullptr && on_way->kind != EntryKind::kDirectory) error = ENOTDIR;
    }
    return nullptr;
  }
  return n;
}

// To be called after the entries of `dir` changed. The clock is shared by all directories of the
// drive, so a version number is not handed out twice.
void MemoryDrive::Changed(const std::string& dir) {
  if (Node* d = Find(dir)) d->version = clock_++;
  ++generation_;
}

// A file node must have its blob, which is read here without a check. Size, permissions and time
// come from it, so writes through open handles show.
void MemoryDrive::Fill(const Node& node, struct stat& st) const {
  st = {};
  st.st_dev = dev_;
  st.st_ino = node.ino;
  st.st_nlink = 1;
  switch (node.kind) {
    case EntryKind::kFile:
      st.st_mode = S_IFREG | node.blob->permissions;
      st.st_size = static_cast<off_t>(node.blob->bytes.size());
      st.st_mtim.tv_sec = static_cast<time_t>(node.blob->mtime_s);
      break;
    case EntryKind::kDirectory:
      st.st_mode = S_IFDIR | 0755;
      st.st_mtim.tv_sec = static_cast<time_t>(node.mtime_s);
      // The change time tells a listing that the entries moved.
      st.st_ctim.tv_sec = static_cast<time_t>(node.version);
      break;
    case EntryKind::kLink:
      st.st_mode = S_IFLNK | 0777;
      st.st_size = static_cast<off_t>(node.target.size());
      st.st_mtim.tv_sec = static_cast<time_t>(node.mtime_s);
      break;
    case EntryKind::kOther:
      st.st_mode = S_IFIFO | 0644;
      break;
  }
}

// Summed afresh at each call, so no running total has to be kept right. Hidden files count as
// well: while a replacement is being written, old and new bytes both take room until PutInPlace
// lets the old blob go.
uint64_t MemoryDrive::Used() const {
  uint64_t used = 0;
  for (const auto& [path, n] : tree_)
    if (n.kind == EntryKind::kFile) used += n.blob->bytes.size();
  for (const auto& [key, blob] : hidden_) used += blob->bytes.size();
  return used;
}

// With 100 bytes stored when SetRoom allowed 50, growth to 120 leaves 30, and removals down to 80
// leave 70. The comparison keeps the unsigned subtraction from wrapping when more is stored than
// allowed.
uint64_t MemoryDrive::Room() const {
  const uint64_t used = Used();
  return free_ + room_base_ > used ? free_ + room_base_ - used : 0;
}

// The cached listing is rebuilt only when the directory's fresh status no longer matches it; the
// version carried in the change time makes that happen after a change of entries.
Directory* MemoryDrive::Listing(const std::string& dir, int& error) {
  Node* d = DirectoryAt(dir, error);
  if (d == nullptr) return nullptr;
  struct stat st {};
  Fill(*d, st);
  Directory& listing = cache_.Slot(dir);
  if (!listing.Current(st)) {
    std::vector<HostEntry> raw;
    const std::string prefix = dir.empty() ? std::string() : dir + "/";
    // Entries below a directory stand together in the map from its prefix on. For "A" the prefix
    // "A/" passes over "A.TXT", which sorts before it; "A/B" is taken and "A/B/C" skipped as
    // deeper. For the root the prefix is empty, and the size test leaves out the root's own node.
    for (auto it = tree_.lower_bound(prefix); it != tree_.end(); ++it) {
      const std::string& path = it->first;
      if (path.compare(0, prefix.size(), prefix) != 0) break;
      if (path.size() == prefix.size() || path.find('/', prefix.size()) != std::string::npos) continue;
      raw.push_back(HostEntry{path.substr(prefix.size()), it->second.kind});
    }
    listing.Take(std::move(raw), st, false);
  }
  error = 0;
  listing.MarkVerified(MonotonicNow_ns());
  return &listing;
}

// The path itself may hold no ".."; only link targets may. A link "A/L" with target "../B/F" drops
// "A" and ends at "B/F". `real` and `kind` are written only if the walk gets to the end.
bool MemoryDrive::FollowLink(const std::string& path, std::string& real, EntryKind& kind) {
  if (!present_ || !Proper(path)) return false;
  return WalkLinks(path, [this](const std::string& dir, const std::string& name, WalkEntry& entry) {
    const Node* node = Find(JoinPath(dir, name));
    // There is nothing outside a memory drive: an absolute target leads nowhere.
    if (node == nullptr || (node->kind == EntryKind::kLink && node->target.rfind('/', 0) == 0)) return false;
    entry.kind = node->kind;
    entry.target = node->target;
    return true;
  }, real, kind);
}

// Checks the parent first, so a missing or non-directory parent decides the error. A link is
// reported as a link, not as its target.
int MemoryDrive::Status(const std::string& path, struct stat& st) {
  int error = 0;
  if (DirectoryAt(ParentPath(path), error) == nullptr) return error;
  if (!Proper(path)) return EINVAL;
  const Node* n = Find(path);
  if (n == nullptr) return ENOENT;
  Fill(*n, st);
  return 0;
}

// Success of Status proves that the entry exists, so the node found next needs no null check. The
// handle takes a share of the blob and stays valid when the entry goes.
std::unique_ptr<File> MemoryDrive::Open(const std::string& path, OpenFor access, struct stat& st, int& error) {
  if ((error = Status(path, st)) != 0) return nullptr;
  const Node* n = Find(path);
  if (n->kind == EntryKind::kLink) {
    error = ELOOP;  // a link is never followed by an open
    return nullptr;
  }
  if (n->kind != EntryKind::kFile) {
    error = ENOENT;
    return nullptr;
  }
  return std::make_unique<MemoryFile>(*this, n->blob, access);
}

std::unique_ptr<File> MemoryDrive::CreateHidden(const std::string& dir, std::string& hidden, struct stat& st,
                                                int& error) {
  if (DirectoryAt(dir, error) == nullptr) return nullptr;
  if (const int injected = Inject(faults_, HostChange::kCreate); injected > 0) {
    error = injected;
    return nullptr;
  }
  char name[40];
  // The counter makes the name unique within the drive. The result is 31 characters long and fits
  // the buffer with its terminator.
  std::snprintf(name, sizeof name, ".morvante-%016llx.part", static_cast<unsigned long long>(next_hidden_++));
  hidden = name;
  auto blob = std::make_shared<Blob>();
  blob->ino = next_ino_++;
  // The map and the handle share this blob: what the handle writes is what PutInPlace later moves
  // into the tree.
  hidden_[JoinPath(dir, hidden)] = blob;
  auto file = std::make_unique<MemoryFile>(*this, blob, OpenFor::kReadWrite);
  file->Status(st);
  return file;
}

// Makes a hidden file visible under `name`. Every failure returns before the tree or the hidden
// map is touched, so the hidden file is still there to be put again or dropped. `file` serves only
// for the flush; the content is found by the hidden name.
int MemoryDrive::PutInPlace(File& file, const std::string& dir, const std::string& hidden, const std::string& name,
                            const FileId* replaces) {
  if (const int flushed = file.Sync(); flushed != 0) return flushed;
  int error = 0;
  if (DirectoryAt(dir, error) == nullptr) return error;
  const auto made = hidden_.find(JoinPath(dir, hidden));
  if (made == hidden_.end()) return ENOENT;
  if (const int injected = Inject(faults_, HostChange::kPutInPlace); injected > 0) return injected;
  const std::string path = JoinPath(dir, name);
  if (!Proper(path)) return EINVAL;
  Node* there = Find(path);
  if (there != nullptr) {
    // Only in the place of the very file it replaces.
    if (replaces == nullptr || there->kind != EntryKind::kFile || replaces->dev != dev_ ||
        there->blob->ino != replaces->ino)
      return EEXIST;
    // The node gets another blob rather than new bytes in the old one, so handles open on the
    // replaced file go on reading its old content. The inode moves along to stay equal to the
    // blob's.
    there->blob = made->second;
    there->ino = made->second->ino;
  } else {
    Node n;
    n.kind = EntryKind::kFile;
    n.blob = made->second;
    n.ino = made->second->ino;
    tree_[path] = std::move(n);
  }
  hidden_.erase(made);
  Changed(dir);
  return 0;
}

// With any injected answer the hidden file stays, and goes on counting in unfinished_creates() and
// Used(). Dropping an unknown name does nothing.
void MemoryDrive::DropHidden(const std::string& dir, const std::string& hidden) {
  if (Inject(faults_, HostChange::kRemove) == HostFaults::kProceed) hidden_.erase(JoinPath(dir, hidden));
}

std::unique_ptr<HeldDirectory> MemoryDrive::Hold(const std::string& dir) {
  int error = 0;
  if (DirectoryAt(dir, error) == nullptr) return nullptr;
  return std::make_unique<MemoryHeld>(*this, dir);
}

// Removes files and links, a link without touching its target; directories give EISDIR. Handles
// still open keep the blob alive.
int MemoryDrive::Remove(const std::string& path) {
  struct stat st {};
  if (const int error = Status(path, st); error != 0) return error;
  if (path.empty() || S_ISDIR(st.st_mode)) return EISDIR;
  if (const int injected = Inject(faults_, HostChange::kRemove); injected > 0) return injected;
  tree_.erase(path);
  Changed(ParentPath(path));
  return 0;
}

// Never replaces: an existing `to` gives EEXIST, and so does renaming an entry to its own name.
// All checks and the fault come before the first move, so a failure leaves the tree as it was.
int MemoryDrive::Rename(const std::string& from, const std::string& to) {
  struct stat st {};
  if (const int error = Status(from, st); error != 0) return error;
  int error = 0;
  if (DirectoryAt(ParentPath(to), error) == nullptr) return error;
  if (!Proper(to)) return EINVAL;
  if (from.empty() || to.empty()) return EBUSY;
  if (Find(to) != nullptr) return EEXIST;
  // A directory never goes inside itself.
  if (to.compare(0, from.size() + 1, from + "/") == 0) return EINVAL;
  if (const int injected = Inject(faults_, HostChange::kRename); injected > 0) return injected;
  // The entry and, for a directory, everything below it.
  std::vector<std::pair<std::string, Node>> moved;
  const auto entry = tree_.find(from);
  moved.emplace_back(to, std::move(entry->second));
  tree_.erase(entry);
  const std::string below = from + "/";
  for (auto it = tree_.lower_bound(below); it != tree_.end() && it->first.compare(0, below.size(), below) == 0;) {
    // Only the leading part of the key changes: renaming "A" to "C/D" turns "A/X/Y" into
    // "C/D/X/Y". Nodes are moved whole, so inodes, blobs and open handles stay the same.
    moved.emplace_back(to + it->first.substr(from.size()), std::move(it->second));
    it = tree_.erase(it);
  }
  for (auto& [path, node] : moved) tree_[path] = std::move(node);
  Changed(ParentPath(from));
  Changed(ParentPath(to));
  return 0;
}

int MemoryDrive::FreeSpace(Space& space) {
  if (!present_) return ENOENT;
  space.free = Room();
  space.total = total_;
  return 0;
}

}  // namespace pc::dos
