#include "pc/dos/host_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include "pc/dos/host_beneath.h"
#include "pc/dos/host_file.h"
#include "pc/dos/link_walk.h"
#include "pc/dos/paths.h"

namespace pc::dos {
namespace {

constexpr int kDirFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW;

// See the header: a time within one tick of the host's clock, either side, may
// still change without moving.
bool TooCloseToTrust(const timespec& t) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const double age_s = double(now.tv_sec - t.tv_sec) + double(now.tv_nsec - t.tv_nsec) * 1e-9;
  const double granularity_s = t.tv_nsec == 0 ? 2.0 : 0.02;
  return age_s < granularity_s && age_s > -granularity_s;
}

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  if (S_ISLNK(mode)) return EntryKind::kLink;
  return EntryKind::kOther;
}

EntryKind KindOf(unsigned char d_type, int dir_fd, const char* name) {
  switch (d_type) {
    case DT_REG:
      return EntryKind::kFile;
    case DT_DIR:
      return EntryKind::kDirectory;
    case DT_LNK:
      return EntryKind::kLink;
    case DT_UNKNOWN: {
      struct stat st {};
      if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::kOther;
      return KindOfMode(st.st_mode);
    }
    default:
      return EntryKind::kOther;
  }
}

void CloseKeepingErrno(int fd) {
  const int error = errno;
  if (fd >= 0) ::close(fd);
  errno = error;
}

// A descriptor that one call opened for itself, closed when the call is over, also when
// a test's hook throws out of it; `keep` (the drive's own directory) is never closed.
class CallFd {
 public:
  CallFd(int fd, int keep) : fd_(fd), keep_(keep) {}
  ~CallFd() {
    if (fd_ >= 0 && fd_ != keep_) CloseKeepingErrno(fd_);
  }
  CallFd(const CallFd&) = delete;
  CallFd& operator=(const CallFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_, keep_;
};

constexpr std::string_view kHiddenPrefix = ".morvante-";
constexpr std::string_view kHiddenSuffix = ".part";
constexpr size_t kHiddenDigits = 16;

std::string NewHiddenName() {
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    bits = (uint64_t(t.tv_nsec) << 20) ^ uint64_t(t.tv_sec) ^ (uint64_t(getpid()) << 44);
  }
  char digits[kHiddenDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(bits));
  return std::string(kHiddenPrefix) + digits + std::string(kHiddenSuffix);
}

// A flush that the file system refuses (it has nothing to flush, or cannot) is no
// failure; an error of the disk is.
bool FlushRefused(int error) { return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EROFS; }

bool SameFile(const struct stat& st, const FileId& id) { return st.st_dev == id.dev && st.st_ino == id.ino; }

// Replace's answer when the name it was to take is free after all.
constexpr int kNameFree = -1;

}  // namespace

bool IsHiddenFileName(std::string_view name) {
  if (name.size() != kHiddenPrefix.size() + kHiddenDigits + kHiddenSuffix.size()) return false;
  if (name.substr(0, kHiddenPrefix.size()) != kHiddenPrefix) return false;
  if (name.substr(name.size() - kHiddenSuffix.size()) != kHiddenSuffix) return false;
  const std::string_view digits = name.substr(kHiddenPrefix.size(), kHiddenDigits);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::shared_ptr<Drive> OpenHostDrive(const std::filesystem::path& directory, bool write_protected, HostFaults* faults,
                                     bool trash) {
  auto drive = std::make_shared<HostDrive>(directory, write_protected, faults, trash);
  if (!drive->opened()) return nullptr;
  return drive;
}

HostDrive::HostDrive(const std::filesystem::path& directory, bool write_protected, HostFaults* faults, bool trash)
    : write_protected_(write_protected), faults_(faults),
      trash_(trash && !write_protected ? std::make_unique<HostTrash>(faults) : nullptr) {
  std::error_code ec;
  char buffer[PATH_MAX];
  const std::string absolute = std::filesystem::absolute(directory, ec).string();
  if (realpath(absolute.c_str(), buffer) == nullptr) return;
  root_ = buffer;
  root_fd_ = ::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

HostDrive::~HostDrive() {
  if (root_fd_ >= 0) ::close(root_fd_);
}

bool HostDrive::Present() {
  struct stat st {};
  return root_fd_ >= 0 && fstat(root_fd_, &st) == 0 && st.st_nlink > 0;
}

std::unique_ptr<HeldDirectory> HostDrive::Hold(const std::string& dir) {
  const int fd = OpenBeneath(root_fd_, dir, kDirFlags);
  return fd >= 0 ? std::make_unique<HostDirectory>(fd) : nullptr;
}

int HostDrive::ReadEntries(int dir_fd, std::vector<HostEntry>& raw, std::vector<std::string>& left) {
  const int fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    CloseKeepingErrno(fd);
    return errno;
  }
  errno = 0;
  while (const dirent* d = readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    if (IsHiddenFileName(name)) {
      left.emplace_back(name);
      continue;
    }
    raw.push_back(HostEntry{std::string(name), KindOf(d->d_type, fd, d->d_name)});
  }
  const int error = errno;
  closedir(dir);
  return error;
}

Directory* HostDrive::Listing(const std::string& dir, int& error) {
  const int fd = dir.empty() ? root_fd_ : OpenBeneath(root_fd_, dir, kDirFlags);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    error = fd < 0 && root_fd_ < 0 ? ENOENT : errno;
    if (fd != root_fd_) CloseKeepingErrno(fd);
    return nullptr;
  }
  Directory& listing = cache_.Slot(dir);
  // After DOS's own change the view goes by its times until they lie beyond the
  // host clock's tick, and then the directory is read once more.
  const bool recheck_due = listing.recheck() && !TooCloseToTrust(st.st_mtim) && !TooCloseToTrust(st.st_ctim);
  if (listing.Current(st) && !recheck_due) {
    if (fd != root_fd_) ::close(fd);
    listing.MarkVerified(MonotonicNow_ns());
    return &listing;
  }
  // Room for the entries at once, so that a read of a large directory copies none of
  // them while it grows: a directory read again mostly holds what it held, and the
  // size of one read first is some 16 to 30 bytes an entry on the usual host file
  // systems. Room reserved but never filled costs no memory.
  std::vector<HostEntry> raw;
  const auto guess = static_cast<size_t>(std::clamp<off_t>(st.st_size / 16, 16, off_t{1} << 18));
  raw.reserve(std::max(listing.entries().size() + 16, guess));
  {
    const CallFd dir_fd(fd, root_fd_);
    std::vector<std::string> left;
    error = ReadEntries(fd, raw, left);
    if (!left.empty()) RemoveLeftBehind(fd, left);
  }
  // A directory that is there but cannot be read (no permission) shows no entries,
  // and is tried again at the next look, for the permission may come.
  const bool unreadable = error == EACCES || error == EPERM;
  if (error != 0 && !unreadable) return nullptr;
  if (unreadable) raw.clear();
  error = 0;
  const bool doubt = unreadable || TooCloseToTrust(st.st_mtim) || TooCloseToTrust(st.st_ctim);
  listing.Take(std::move(raw), st, doubt);
  if (!doubt) listing.MarkVerified(MonotonicNow_ns());
  return &listing;
}

bool HostDrive::FollowLink(const std::string& path, std::string& real, EntryKind& kind) {
  struct stat st {};
  if (fstat(root_fd_, &st) != 0) return false;
  return WalkLinks(path, [this](const std::string& dir, const std::string& name, WalkEntry& entry) {
    const CallFd fd(dir.empty() ? root_fd_ : OpenBeneath(root_fd_, dir, kDirFlags), root_fd_);
    struct stat st {};
    if (fd.get() < 0 || fstatat(fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    entry.kind = KindOfMode(st.st_mode);
    if (entry.kind != EntryKind::kLink) return true;
    char buffer[PATH_MAX];
    const ssize_t n = readlinkat(fd.get(), name.c_str(), buffer, sizeof buffer);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return false;
    entry.target.assign(buffer, static_cast<size_t>(n));
    if (entry.target[0] == '/') {
      // An absolute target counts only while it stays inside the drive's directory.
      if (!Inside(root_, entry.target)) return false;
      entry.target = "/" + entry.target.substr(root_ == "/" ? 1 : root_.size());
    }
    return true;
  }, real, kind);
}

int HostDrive::Status(const std::string& path, struct stat& st) {
  if (path.empty()) return fstat(root_fd_, &st) == 0 ? 0 : errno;
  const int fd = OpenBeneath(root_fd_, path, O_PATH | O_NOFOLLOW);
  if (fd < 0) return errno;
  const int result = fstat(fd, &st) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

std::unique_ptr<File> HostDrive::Open(const std::string& path, OpenFor access, struct stat& st, int& error) {
  const int flags = access == OpenFor::kRead ? O_RDONLY : access == OpenFor::kWrite ? O_WRONLY : O_RDWR;
  // O_NONBLOCK: an open of a FIFO or a device returns at once instead of waiting for
  // the other end, and the status of what was opened decides.
  const int fd = OpenBeneath(root_fd_, path, flags | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, 0666);
  if (fd < 0) {
    error = errno == ENXIO || errno == EISDIR || errno == EWOULDBLOCK ? ENOENT : errno;
    return nullptr;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = ENOENT;
    return nullptr;
  }
  // O_NONBLOCK stays set: on a regular file it changes nothing, for reads and writes
  // of regular files never wait for another party, and clearing it would cost every
  // open a host call.
  return std::make_unique<HostFile>(fd, faults_);
}

Directory* HostDrive::CurrentView(const std::string& dir, int dir_fd) {
  Directory* view = cache_.Peek(dir);
  struct stat st {};
  if (view == nullptr || fstat(dir_fd, &st) != 0 || !view->Current(st)) return nullptr;
  return view;
}

template <typename Apply>
void HostDrive::AfterChange(const std::string& dir, int dir_fd, Directory* view, Apply apply) {
  struct stat st {};
  if (view == nullptr || fstat(dir_fd, &st) != 0) {
    cache_.Invalidate(dir);
    return;
  }
  apply(*view);
  view->TakeOwnChange(st, MonotonicNow_ns());
}

void HostDrive::RemoveLeftBehind(int dir_fd, const std::vector<std::string>& left) {
  if (write_protected_) return;
  for (const std::string& name : left) {
    // A hidden file that some run holds open is locked; one whose run has ended is
    // not, and goes. Only a regular file is taken for one.
    const CallFd file(openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), -1);
    if (file.get() < 0) continue;
    struct stat st {};
    if (fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode) && flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
      struct stat now {};
      // Still the file that was locked under that name.
      if (fstatat(dir_fd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
          now.st_ino == st.st_ino && Inject(faults_, HostChange::kRemove) == HostFaults::kProceed)
        unlinkat(dir_fd, name.c_str(), 0);
    }
  }
}

void HostDrive::SyncDirectory(int dir_fd) {
  if (Inject(faults_, HostChange::kSync) != HostFaults::kProceed) return;
  const int fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // a directory that cannot be flushed is still changed
  ::close(fd);
}

std::unique_ptr<File> HostDrive::CreateHidden(const std::string& dir, std::string& hidden, struct stat& st,
                                              int& error) {
  const CallFd dir_guard(dir.empty() ? root_fd_ : OpenBeneath(root_fd_, dir, kDirFlags), root_fd_);
  const int dir_fd = dir_guard.get();
  if (dir_fd < 0) {
    error = errno;
    return nullptr;
  }
  Directory* view = CurrentView(dir, dir_fd);
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    if (const int injected = Inject(faults_, HostChange::kCreate); injected > 0) {
      errno = injected;
      break;
    }
    hidden = NewHiddenName();
    fd = openat(dir_fd, hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    // Locked before anything is written, and still under its name once locked: a run
    // that cleared away what it took for a leftover in between means a new try.
    struct stat now {};
    if (flock(fd, LOCK_EX) != 0 || fstat(fd, &st) != 0 ||
        fstatat(dir_fd, hidden.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != st.st_ino ||
        now.st_dev != st.st_dev) {
      ::close(fd);
      fd = -1;
      errno = EAGAIN;
    }
  }
  if (fd < 0) {
    error = errno;
    cache_.Invalidate(dir);
    return nullptr;
  }
  // No listing shows a hidden name: the view only takes the directory's new times.
  AfterChange(dir, dir_fd, view, [](Directory&) {});
  return std::make_unique<HostFile>(fd, faults_);
}

std::string HostDrive::HostPath(const std::string& dir) const {
  if (dir.empty()) return root_;
  return root_ == "/" ? "/" + dir : root_ + "/" + dir;
}

int HostDrive::Replace(int dir_fd, const std::string& dir, const std::string& from_name, const std::string& to_name,
                       const FileId& replaces) {
  const char* from = from_name.c_str();
  const char* to = to_name.c_str();
  // With --trash the old file takes a second name in the trash first, while it still
  // stands under its own, so that whatever stops the run it stands under one of them.
  // Where it cannot be linked, it is moved there once it is out of the name: from the
  // hidden name after the exchange (a stop just before that move leaves it under the
  // hidden name, which the next run removes, as without --trash), or from the name
  // itself before the rename where the file system has no exchange.
  TrashSlot slot;
  bool linked = false;
  if (trash_ != nullptr && trash_->Reserve(dir_fd, HostPath(dir), to_name, slot) &&
      trash_->Link(slot, dir_fd, to_name) == 0) {
    struct stat st {};
    if (trash_->Status(slot, st) != 0 || !SameFile(st, replaces)) {
      trash_->Abandon(slot);
      return EEXIST;
    }
    linked = true;
  }
  const auto give_up = [&] {
    if (slot.reserved()) trash_->Abandon(slot);
  };
  const auto remove_old = [&] {
    if (Inject(faults_, HostChange::kRemove) == HostFaults::kProceed) unlinkat(dir_fd, from, 0);
  };
  // Exchanged, the old file stands under the hidden name, where it is checked and then
  // removed; another file in its place is exchanged back and stays.
  if (renameat2(dir_fd, from, dir_fd, to, RENAME_EXCHANGE) == 0) {
    struct stat old {};
    if (fstatat(dir_fd, from, &old, AT_SYMLINK_NOFOLLOW) == 0 && !SameFile(old, replaces)) {
      renameat2(dir_fd, from, dir_fd, to, RENAME_EXCHANGE);
      give_up();
      return EEXIST;
    }
    if (!linked && slot.reserved() && trash_->Move(slot, dir_fd, from_name) != 0) give_up();
    if (linked || !slot.reserved()) remove_old();
    return 0;
  }
  const int error = errno;
  if (error != EINVAL && error != ENOSYS && error != ENOENT) {
    give_up();
    return error;
  }
  if (error != ENOENT) {
    // A file system without the exchange: a look, then a rename over it, which
    // replaces in one step too.
    struct stat old {};
    if (fstatat(dir_fd, to, &old, AT_SYMLINK_NOFOLLOW) == 0) {
      if (!SameFile(old, replaces)) {
        give_up();
        return EEXIST;
      }
      if (!linked && slot.reserved()) {
        if (trash_->Move(slot, dir_fd, to_name) == 0) return kNameFree;
        give_up();
      }
      const int result = renameat(dir_fd, from, dir_fd, to) == 0 ? 0 : errno;
      if (result != 0) give_up();
      return result;
    }
  }
  // The old file went meanwhile: the name is free.
  give_up();
  return kNameFree;
}

int HostDrive::PutInPlace(File& file, const std::string& dir, const std::string& hidden, const std::string& name,
                          const FileId* replaces) {
  // The data first, so that a power cut after the rename finds them on the disk.
  if (const int flushed = file.Sync(); flushed != 0 && !FlushRefused(flushed)) return flushed;
  const CallFd dir_guard(dir.empty() ? root_fd_ : OpenBeneath(root_fd_, dir, kDirFlags), root_fd_);
  const int dir_fd = dir_guard.get();
  if (dir_fd < 0) return errno;
  const char* from = hidden.c_str();
  const char* to = name.c_str();
  auto put = [&]() -> int {
    if (const int injected = Inject(faults_, HostChange::kPutInPlace); injected > 0) return injected;
    if (replaces != nullptr) {
      const int replaced = Replace(dir_fd, dir, hidden, name, *replaces);
      if (replaced != kNameFree) return replaced;
    }
    if (renameat2(dir_fd, from, dir_fd, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // Without the no-replace rename, a link refuses a taken name as well.
    if (linkat(dir_fd, from, dir_fd, to, 0) == 0) {
      unlinkat(dir_fd, from, 0);
      return 0;
    }
    if (errno == EEXIST || (errno != EPERM && errno != EOPNOTSUPP)) return errno;
    // Neither (a file system without links): a look, then the rename.
    struct stat taken {};
    if (fstatat(dir_fd, to, &taken, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return renameat(dir_fd, from, dir_fd, to) == 0 ? 0 : errno;
  };
  Directory* view = CurrentView(dir, dir_fd);
  const int result = put();
  if (result == 0) {
    SyncDirectory(dir_fd);
    // A new name joins the view; a replaced file keeps its entry.
    AfterChange(dir, dir_fd, view, [&name](Directory& d) { d.AddEntry(name, EntryKind::kFile); });
  }
  return result;
}

void HostDrive::DropHidden(const std::string& dir, const std::string& hidden) {
  const CallFd dir_fd(dir.empty() ? root_fd_ : OpenBeneath(root_fd_, dir, kDirFlags), root_fd_);
  if (dir_fd.get() < 0) return;
  Directory* view = CurrentView(dir, dir_fd.get());
  if (Inject(faults_, HostChange::kRemove) == HostFaults::kProceed && unlinkat(dir_fd.get(), hidden.c_str(), 0) == 0)
    AfterChange(dir, dir_fd.get(), view, [](Directory&) {});
  else
    cache_.Invalidate(dir);
}

int HostDrive::Remove(const std::string& path) {
  const std::string dir = ParentPath(path);
  const CallFd fd(dir.empty() ? root_fd_ : OpenBeneath(root_fd_, dir, kDirFlags), root_fd_);
  if (fd.get() < 0) return errno;
  const std::string name = LastComponent(path);
  Directory* view = CurrentView(dir, fd.get());
  const auto gone = [&name](Directory& d) { d.RemoveEntry(name); };
  // With --trash the file moves into the trash. Where its file system has no trash
  // that can be used, or the move fails, it is deleted as without: the trash never
  // holds a copy, and a delete that cannot be undone is still the delete asked for.
  if (trash_ != nullptr && trash_->Take(fd.get(), HostPath(dir), name, name) == 0) {
    SyncDirectory(fd.get());
    AfterChange(dir, fd.get(), view, gone);
    return 0;
  }
  int result = Inject(faults_, HostChange::kRemove);
  if (result == HostFaults::kProceed) result = unlinkat(fd.get(), name.c_str(), 0) == 0 ? 0 : errno;
  if (result == 0) {
    SyncDirectory(fd.get());
    AfterChange(dir, fd.get(), view, gone);
  }
  return result;
}

int HostDrive::Rename(const std::string& from, const std::string& to) {
  const std::string from_dir = ParentPath(from), to_dir = ParentPath(to);
  const CallFd from_fd(from_dir.empty() ? root_fd_ : OpenBeneath(root_fd_, from_dir, kDirFlags), root_fd_);
  if (from_fd.get() < 0) return errno;
  const CallFd to_fd(to_dir.empty() ? root_fd_ : OpenBeneath(root_fd_, to_dir, kDirFlags), root_fd_);
  if (to_fd.get() < 0) return errno;
  const std::string from_name = LastComponent(from), to_name = LastComponent(to);
  Directory* from_view = CurrentView(from_dir, from_fd.get());
  Directory* to_view = from_dir == to_dir ? from_view : CurrentView(to_dir, to_fd.get());
  const DirEntry* moved = from_view != nullptr ? from_view->FindHost(from_name) : nullptr;
  const EntryKind kind = moved != nullptr ? moved->kind : EntryKind::kOther;
  if (moved == nullptr) from_view = to_view = nullptr;  // a view without it is no view to go by
  if (const int injected = Inject(faults_, HostChange::kRename); injected > 0) return injected;
  int result =
      renameat2(from_fd.get(), from_name.c_str(), to_fd.get(), to_name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
  if (result == EINVAL || result == ENOSYS) {
    // A file system without the no-replace rename: look first, then rename.
    struct stat st {};
    if (fstatat(to_fd.get(), to_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      result = EEXIST;
    else
      result = renameat(from_fd.get(), from_name.c_str(), to_fd.get(), to_name.c_str()) == 0 ? 0 : errno;
  }
  if (result == 0) {
    SyncDirectory(to_fd.get());
    if (from_dir != to_dir) SyncDirectory(from_fd.get());
    if (from_dir == to_dir) {
      AfterChange(from_dir, from_fd.get(), from_view, [&](Directory& d) {
        d.RemoveEntry(from_name);
        d.AddEntry(to_name, kind);
      });
    } else {
      AfterChange(from_dir, from_fd.get(), from_view, [&](Directory& d) { d.RemoveEntry(from_name); });
      AfterChange(to_dir, to_fd.get(), to_view, [&](Directory& d) { d.AddEntry(to_name, kind); });
    }
  }
  return result;
}

int HostDrive::FreeSpace(Space& space) {
  struct statvfs vfs {};
  if (fstatvfs(root_fd_, &vfs) != 0) return errno;
  const uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  space.free = uint64_t(vfs.f_bavail) * unit;
  space.total = uint64_t(vfs.f_blocks) * unit;
  return 0;
}

}  // namespace pc::dos
