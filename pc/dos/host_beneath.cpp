/*
 * Opens a path below a directory descriptor, with one openat2 call where the kernel has it and
 * otherwise by walking the components. The first ENOSYS sets a process-wide flag, so later calls
 * go straight to the walk. Both ways add O_CLOEXEC and report failure as -1 with errno.
 */
#include "pc/dos/host_beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace pc::dos {
namespace {

// Set once a call found that the kernel has no openat2 (before Linux 5.6).
std::atomic<bool> no_openat2{false};

}  // namespace

// One component at a time, never following a link: a link, "..", or an empty
// component (an absolute path) is refused.
int OpenBeneathStepwise(int root_fd, const std::string& path, int flags, mode_t mode) {
  if (path.empty()) return openat(root_fd, ".", flags | O_CLOEXEC, mode);
  int dir = openat(root_fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  std::string_view rest = path;
  while (true) {
    const size_t cut = rest.find('/');
    const std::string part(rest.substr(0, cut));
    // A trailing slash is refused too: "a/" leaves an empty rest after "a".
    if (part.empty() || part == "." || part == "..") {
      ::close(dir);
      errno = EXDEV;
      return -1;
    }
    if (cut == std::string_view::npos) {
      const int fd = openat(dir, part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
      // Saved because close may overwrite errno.
      const int error = errno;
      ::close(dir);
      errno = error;
      return fd;
    }
    // O_PATH is enough for a directory that only starts the next openat, and needs no read
    // permission on it.
    const int next = openat(dir, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    ::close(dir);
    if (next < 0) {
      errno = error;
      return -1;
    }
    dir = next;
    rest.remove_prefix(cut + 1);
  }
}

int OpenBeneath(int root_fd, const std::string& path, int flags, mode_t mode) {
  if (root_fd < 0) {
    errno = ENOENT;
    return -1;
  }
  const char* name = path.empty() ? "." : path.c_str();
  if (!no_openat2.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    // openat2 rejects a nonzero mode with EINVAL when nothing is created, where openat ignores it.
    how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, root_fd, name, &how, sizeof how);
    // Other errors are the answer for this path and don't lead to the walk.
    if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
    no_openat2.store(true, std::memory_order_relaxed);
  }
  return OpenBeneathStepwise(root_fd, path, flags, mode);
}

}  // namespace pc::dos
