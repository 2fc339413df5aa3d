#include "pc/dos/host_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include "pc/dos/beneath.h"
#include "pc/dos/drives.h"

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

}  // namespace

HostDrive::HostDrive(const std::filesystem::path& directory) {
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

int HostDrive::OpenDirectory(const std::string& dir) { return OpenBeneath(root_fd_, dir, kDirFlags); }

int HostDrive::ReadEntries(int dir_fd, std::vector<HostEntry>& raw) {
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
  if (listing.Current(st)) {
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
  error = ReadEntries(fd, raw);
  if (fd != root_fd_) ::close(fd);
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
  // The target is resolved one component at a time, from the drive's directory:
  // `done` holds the components reached so far (none of them a link), `todo` the
  // rest in reverse order. ".." leaves the last of `done`, and leaving the drive's
  // directory, like an absolute target outside it, ends the walk.
  std::vector<std::string> done, todo;
  auto push = [&todo](std::string_view text) {
    std::vector<std::string> parts;
    while (!text.empty()) {
      const size_t cut = text.find('/');
      parts.emplace_back(text.substr(0, cut));
      text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
    }
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
  };
  auto joined = [&done] {
    std::string p;
    for (const std::string& d : done) p = JoinPath(p, d);
    return p;
  };
  push(path);
  int links = 0;
  struct stat st {};
  if (fstat(root_fd_, &st) != 0) return false;
  while (!todo.empty()) {
    const std::string part = std::move(todo.back());
    todo.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (done.empty()) return false;
      done.pop_back();
      if (fstat(root_fd_, &st) != 0) return false;
      if (!done.empty() && Status(joined(), st) != 0) return false;
      continue;
    }
    if (!S_ISDIR(st.st_mode)) return false;  // a path through a file
    const std::string dir = joined();
    const int fd = dir.empty() ? root_fd_ : OpenBeneath(root_fd_, dir, kDirFlags);
    if (fd < 0) return false;
    bool ok = fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    std::string target;
    if (ok && S_ISLNK(st.st_mode)) {
      char buffer[PATH_MAX];
      const ssize_t n = readlinkat(fd, part.c_str(), buffer, sizeof buffer);
      ok = n > 0 && n < static_cast<ssize_t>(sizeof buffer) && ++links <= 40;
      if (ok) target.assign(buffer, static_cast<size_t>(n));
    }
    if (fd != root_fd_) ::close(fd);
    if (!ok) return false;
    if (!S_ISLNK(st.st_mode)) {
      done.push_back(part);
      continue;
    }
    if (target[0] == '/') {
      if (!Inside(root_, target)) return false;
      target.erase(0, root_ == "/" ? 1 : root_.size());
      done.clear();
      if (fstat(root_fd_, &st) != 0) return false;
    } else if (!done.empty()) {
      // The link's own directory is where a relative target starts.
      if (Status(dir, st) != 0) return false;
    } else if (fstat(root_fd_, &st) != 0) {
      return false;
    }
    push(target);
  }
  real = joined();
  kind = KindOfMode(st.st_mode);
  return kind == EntryKind::kFile || kind == EntryKind::kDirectory;
}

int HostDrive::Status(const std::string& path, struct stat& st) {
  if (path.empty()) return fstat(root_fd_, &st) == 0 ? 0 : errno;
  const int fd = OpenBeneath(root_fd_, path, O_PATH | O_NOFOLLOW);
  if (fd < 0) return errno;
  const int result = fstat(fd, &st) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

int HostDrive::OpenFile(const std::string& path, int flags, struct stat& st) {
  // O_NONBLOCK: an open of a FIFO or a device returns at once instead of waiting for
  // the other end, and the status of what was opened decides.
  const int fd = OpenBeneath(root_fd_, path, flags | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, 0666);
  if (fd < 0) {
    if (errno == ENXIO || errno == EISDIR || errno == EWOULDBLOCK) errno = ENOENT;
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = ENOENT;
    return -1;
  }
  // O_NONBLOCK stays set: on a regular file it changes nothing, for reads and writes
  // of regular files never wait for another party, and clearing it would cost every
  // open a host call.
  return fd;
}

int HostDrive::Remove(const std::string& path) {
  const std::string dir = ParentPath(path);
  const int fd = dir.empty() ? root_fd_ : OpenBeneath(root_fd_, dir, kDirFlags);
  if (fd < 0) return errno;
  const int result = unlinkat(fd, LastComponent(path).c_str(), 0) == 0 ? 0 : errno;
  if (fd != root_fd_) ::close(fd);
  return result;
}

int HostDrive::Rename(const std::string& from, const std::string& to) {
  const std::string from_dir = ParentPath(from), to_dir = ParentPath(to);
  const int from_fd = from_dir.empty() ? root_fd_ : OpenBeneath(root_fd_, from_dir, kDirFlags);
  if (from_fd < 0) return errno;
  const int to_fd = to_dir.empty() ? root_fd_ : OpenBeneath(root_fd_, to_dir, kDirFlags);
  if (to_fd < 0) {
    const int error = errno;
    if (from_fd != root_fd_) ::close(from_fd);
    return error;
  }
  const std::string from_name = LastComponent(from), to_name = LastComponent(to);
  int result = renameat2(from_fd, from_name.c_str(), to_fd, to_name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
  if (result == EINVAL || result == ENOSYS) {
    // A file system without the no-replace rename: look first, then rename.
    struct stat st {};
    if (fstatat(to_fd, to_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      result = EEXIST;
    else
      result = renameat(from_fd, from_name.c_str(), to_fd, to_name.c_str()) == 0 ? 0 : errno;
  }
  if (from_fd != root_fd_) ::close(from_fd);
  if (to_fd != root_fd_) ::close(to_fd);
  return result;
}

int HostDrive::FreeSpace(struct statvfs& vfs) { return fstatvfs(root_fd_, &vfs) == 0 ? 0 : errno; }

}  // namespace pc::dos
