/*
 * Makes the host calls on descriptors that its two classes own until destruction. Before a change,
 * the fault hook is asked, and a positive answer is handed back as the errno with the host left
 * untouched.
 */
#include "pc/dos/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pc::dos {

HostFile::~HostFile() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t HostFile::Read(void* to, size_t n, int64_t at, int& error) {
  const ssize_t got = ::pread(fd_, to, n, off_t(at));
  // `error` keeps its old value on success, so only a result of -1 makes it meaningful; 0 is the
  // end of the file.
  if (got < 0) error = errno;
  return got;
}

int64_t HostFile::Write(const void* from, size_t n, int64_t at, int& error) {
  const int injected = Inject(faults_, HostChange::kWrite);
  if (injected > 0) {
    error = injected;
    return -1;
  }
  // Looks like a short write: zero bytes stored, `error` untouched.
  if (injected == HostFaults::kStoreNothing) return 0;
  // May store fewer than `n` bytes; nothing here retries the rest.
  const ssize_t put = ::pwrite(fd_, from, n, off_t(at));
  if (put < 0) error = errno;
  return put;
}

int HostFile::Truncate(int64_t size) {
  // An answer that is neither kProceed nor positive reports success with the size unchanged.
  if (const int injected = Inject(faults_, HostChange::kTruncate); injected != HostFaults::kProceed)
    return injected > 0 ? injected : 0;
  return ftruncate(fd_, off_t(size)) == 0 ? 0 : errno;
}

int HostFile::SetTime(int64_t mtime_s) {
  if (const int injected = Inject(faults_, HostChange::kSetTime); injected != HostFaults::kProceed)
    return injected > 0 ? injected : 0;
  // UTIME_OMIT keeps the access time; the modification time gets whole seconds.
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(mtime_s), 0}};
  return futimens(fd_, times) == 0 ? 0 : errno;
}

void HostFile::SetPermissions(mode_t permissions) {
  // A failure goes unreported.
  if (Inject(faults_, HostChange::kSetMode) == HostFaults::kProceed) fchmod(fd_, permissions);
}

int HostFile::Status(struct stat& st) { return fstat(fd_, &st) == 0 ? 0 : errno; }

int HostFile::Sync() {
  if (const int injected = Inject(faults_, HostChange::kSync); injected != HostFaults::kProceed)
    return injected > 0 ? injected : 0;
  // Flushes data and size, but not necessarily the time from SetTime.
  return fdatasync(fd_) == 0 ? 0 : errno;
}

HostDirectory::~HostDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

int HostDirectory::Status(struct stat& st) { return fstat(fd_, &st) == 0 ? 0 : errno; }

int HostDirectory::EntryStatus(const std::string& host, struct stat& st) {
  // A link yields its own status, not its target's.
  return fstatat(fd_, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

}  // namespace pc::dos
