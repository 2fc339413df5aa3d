#include "pc/dos/host_trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "pc/dos/paths.h"

namespace pc::dos {
namespace {

constexpr int kDirFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::string_view kInfoSuffix = ".trashinfo";

// A descriptor closed when the call that opened it is over, also when a test's hook
// throws out of it.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// The file system an entry lies on: its device and, where the host tells it, its
// mount, so that a directory mounted a second time (a bind mount) counts as another:
// a rename between them fails as between two file systems.
struct Mount {
  dev_t dev = 0;
  uint64_t id = 0;  // 0: not known
  bool operator==(const Mount& o) const { return dev == o.dev && (id == 0 || o.id == 0 || id == o.id); }
};

bool MountOf(int at, const char* path, int flags, Mount& mount) {
  struct statx stx {};
  if (statx(at, path, flags | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &stx) != 0) return false;
  mount.dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
  mount.id = (stx.stx_mask & STATX_MNT_ID) != 0 ? stx.stx_mnt_id : 0;
  return true;
}

std::string ParentOf(const std::string& path) {
  const size_t cut = path.rfind('/');
  return cut == 0 || cut == std::string::npos ? "/" : path.substr(0, cut);
}

// The highest directory above `dir_path` (itself included) on the file system `here`.
std::string TopDirectory(const std::string& dir_path, const Mount& here) {
  std::string top = dir_path;
  while (top != "/") {
    const std::string parent = ParentOf(top);
    Mount m;
    if (!MountOf(AT_FDCWD, parent.c_str(), 0, m) || !(m == here)) break;
    top = parent;
  }
  return top;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool Unreserved(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

// `text` cut to at most `max` bytes at the start of a UTF-8 character.
std::string CutAtCharacter(std::string text, size_t max) {
  if (text.size() <= max) return text;
  size_t at = max;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  text.resize(at);
  return text;
}

}  // namespace

void TrashSlot::Close() {
  if (files_fd_ >= 0) ::close(files_fd_);
  if (info_fd_ >= 0) ::close(info_fd_);
  files_fd_ = info_fd_ = -1;
  name_.clear();
  holds_ = false;
}

std::string EscapeTrashPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c) || c == '/') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string TrashInfoText(const std::string& path, time_t when) {
  tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + EscapeTrashPath(path) + "\nDeletionDate=" + date + "\n";
}

std::string TrashName(const std::string& name, int n) {
  constexpr size_t kMax = NAME_MAX - kInfoSuffix.size();
  // The extension stays last, so that the file in the trash still shows its kind; a
  // name that only begins with a point has none.
  const size_t point = name.rfind('.');
  const bool has_extension = point != std::string::npos && point > 0 && name.size() - point <= 16;
  const std::string stem = has_extension ? name.substr(0, point) : name;
  const std::string extension = has_extension ? name.substr(point) : "";
  const std::string number = n <= 1 ? "" : "." + std::to_string(n);
  const size_t room = kMax > extension.size() + number.size() ? kMax - extension.size() - number.size() : 1;
  return CutAtCharacter(stem, room) + number + extension;
}

HostTrash::HostTrash(HostFaults* faults) : faults_(faults) {
  // The XDG rule: a relative XDG_DATA_HOME is not to be used.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') {
    home_ = std::string(data) + "/Trash";
    return;
  }
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
    home = h;
  } else {
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
      home = found->pw_dir;
  }
  if (!home.empty()) home_ = (home == "/" ? "" : home) + "/.local/share/Trash";
}

void HostTrash::SyncDirectory(int dir_fd) {
  if (Inject(faults_, HostChange::kSync) != HostFaults::kProceed) return;
  const Fd fd(openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) fsync(fd.get());  // a directory that cannot be flushed is still changed
}

int HostTrash::OpenOrMake(int at, const std::string& name) {
  const int fd = openat(at, name.c_str(), kDirFlags);
  if (fd >= 0 || errno != ENOENT) return fd;
  if (const int injected = Inject(faults_, HostChange::kTrash); injected > 0) {
    errno = injected;
    return -1;
  }
  if (mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  SyncDirectory(at);
  return openat(at, name.c_str(), kDirFlags);
}

bool HostTrash::OpenTrash(int at, TrashSlot& slot) {
  Fd files(OpenOrMake(at, "files"));
  if (files.get() < 0) return false;
  Fd info(OpenOrMake(at, "info"));
  if (info.get() < 0) return false;
  slot.files_fd_ = files.release();
  slot.info_fd_ = info.release();
  return true;
}

bool HostTrash::Find(int dir_fd, const std::string& dir_path, TrashSlot& slot, std::string& trash,
                     std::string& top) {
  Mount here;
  if (!MountOf(dir_fd, "", AT_EMPTY_PATH, here)) return false;

  // The home trash, when it is (or would be made) on this file system: the file
  // system of its nearest directory that is there.
  if (!home_.empty()) {
    std::string there = home_;
    Mount m;
    while (!MountOf(AT_FDCWD, there.c_str(), 0, m) && errno == ENOENT && there != "/") there = ParentOf(there);
    if (m == here && m.dev != 0) {
      std::vector<std::string> missing;
      std::string at = home_;
      Fd fd(::open(at.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      while (fd.get() < 0 && errno == ENOENT && at != "/") {
        missing.push_back(at.substr(at.rfind('/') + 1));
        at = ParentOf(at);
        fd.reset(::open(at.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      }
      // Made one directory at a time, downwards, none of them through a link.
      while (fd.get() >= 0 && !missing.empty()) {
        const int down = OpenOrMake(fd.get(), missing.back());
        missing.pop_back();
        fd.reset(down);
      }
      if (fd.get() >= 0 && OpenTrash(fd.get(), slot)) {
        // Canonical, as the drive's paths are, for the look whether a file lies in it.
        char real[PATH_MAX];
        trash = realpath(home_.c_str(), real) != nullptr ? std::string(real) : home_;
        top.clear();
        return true;
      }
    }
  }

  // The top directory's: $topdir/.Trash/$uid when .Trash is a directory with the
  // sticky bit (so that no user can take another's away), else $topdir/.Trash-$uid.
  top = TopDirectory(dir_path, here);
  const Fd top_fd(::open(top.c_str(), kDirFlags));
  if (top_fd.get() < 0) return false;
  const std::string uid = std::to_string(getuid());
  const std::string base = top == "/" ? "" : top;
  struct stat st {};
  if (fstatat(top_fd.get(), ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
      (st.st_mode & S_ISVTX) != 0) {
    const Fd shared(openat(top_fd.get(), ".Trash", kDirFlags));
    const Fd own(shared.get() >= 0 ? OpenOrMake(shared.get(), uid) : -1);
    if (own.get() >= 0 && fstat(own.get(), &st) == 0 && st.st_uid == getuid() && OpenTrash(own.get(), slot)) {
      trash = base + "/.Trash/" + uid;
      return true;
    }
  }
  const Fd own(OpenOrMake(top_fd.get(), ".Trash-" + uid));
  if (own.get() >= 0 && fstat(own.get(), &st) == 0 && st.st_uid == getuid() && OpenTrash(own.get(), slot)) {
    trash = base + "/.Trash-" + uid;
    return true;
  }
  return false;
}

bool HostTrash::Reserve(int dir_fd, const std::string& dir_path, const std::string& name, TrashSlot& slot) {
  slot.Close();
  std::string trash, top;
  if (!Find(dir_fd, dir_path, slot, trash, top)) {
    slot.Close();
    return false;
  }
  // A file in the trash itself has nowhere to go but away.
  if (Inside(trash, dir_path)) {
    slot.Close();
    return false;
  }
  const std::string original = dir_path == "/" ? "/" + name : dir_path + "/" + name;
  const std::string path = top.empty() ? original : original.substr(top == "/" ? 1 : top.size() + 1);
  const std::string text = TrashInfoText(path, std::time(nullptr));
  // The name itself, then numbered ones, then a few random ones for a trash that
  // holds a great many of the same name.
  for (int attempt = 1; attempt <= 80; ++attempt) {
    int n = attempt;
    if (attempt > 64) {
      uint32_t bits = 0;
      if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
        bits = static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(attempt);
      n = 65 + static_cast<int>(bits % 1000000000u);
    }
    const std::string candidate = TrashName(name, n);
    struct stat st {};
    if (fstatat(slot.files_fd_, candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (errno != ENOENT) break;
    if (Inject(faults_, HostChange::kTrash) != HostFaults::kProceed) break;
    const std::string info = candidate + std::string(kInfoSuffix);
    const Fd fd(openat(slot.info_fd_, info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    const bool written = WriteAll(fd.get(), text);
    if (written && Inject(faults_, HostChange::kSync) == HostFaults::kProceed) fdatasync(fd.get());
    if (!written) {
      // A part of an info file is no use to any trash can.
      if (Inject(faults_, HostChange::kRemove) == HostFaults::kProceed) unlinkat(slot.info_fd_, info.c_str(), 0);
      break;
    }
    SyncDirectory(slot.info_fd_);
    slot.name_ = candidate;
    return true;
  }
  slot.Close();
  return false;
}

int HostTrash::Move(TrashSlot& slot, int dir_fd, const std::string& entry) {
  if (!slot.reserved() || slot.holds_) return EINVAL;
  if (const int injected = Inject(faults_, HostChange::kTrash); injected > 0) return injected;
  const char* to = slot.name_.c_str();
  int result = renameat2(dir_fd, entry.c_str(), slot.files_fd_, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
  if (result == EINVAL || result == ENOSYS) {
    // A file system without the no-replace rename: look first, then rename.
    struct stat st {};
    if (fstatat(slot.files_fd_, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
      result = EEXIST;
    else
      result = renameat(dir_fd, entry.c_str(), slot.files_fd_, to) == 0 ? 0 : errno;
  }
  if (result != 0) return result;
  slot.holds_ = true;
  SyncDirectory(slot.files_fd_);
  return 0;
}

int HostTrash::Link(TrashSlot& slot, int dir_fd, const std::string& entry) {
  if (!slot.reserved() || slot.holds_) return EINVAL;
  if (const int injected = Inject(faults_, HostChange::kTrash); injected > 0) return injected;
  if (linkat(dir_fd, entry.c_str(), slot.files_fd_, slot.name_.c_str(), 0) != 0) return errno;
  slot.holds_ = true;
  SyncDirectory(slot.files_fd_);
  return 0;
}

int HostTrash::Status(const TrashSlot& slot, struct stat& st) const {
  if (!slot.holds_) return ENOENT;
  return fstatat(slot.files_fd_, slot.name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

void HostTrash::Abandon(TrashSlot& slot) {
  if (!slot.reserved()) return;
  bool keep = false;
  if (slot.holds_) {
    struct stat st {};
    keep = Status(slot, st) == 0 && st.st_nlink <= 1;
    if (!keep && Inject(faults_, HostChange::kRemove) == HostFaults::kProceed)
      unlinkat(slot.files_fd_, slot.name_.c_str(), 0);
  }
  if (!keep && Inject(faults_, HostChange::kRemove) == HostFaults::kProceed)
    unlinkat(slot.info_fd_, (slot.name_ + std::string(kInfoSuffix)).c_str(), 0);
  slot.Close();
}

int HostTrash::Take(int dir_fd, const std::string& dir_path, const std::string& name, const std::string& entry) {
  TrashSlot slot;
  // A name taken in files/ between the look and the rename (a file there without its
  // info file) means another try under the next name.
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (!Reserve(dir_fd, dir_path, name, slot)) return ENOTSUP;
    const int moved = Move(slot, dir_fd, entry);
    if (moved == 0) return 0;
    Abandon(slot);
    if (moved != EEXIST) return moved;
  }
  return EEXIST;
}

}  // namespace pc::dos
