#pragma once
// A host drive's open file and held directory: the host descriptor behind a DOS
// handle or a search, and every host call made on it. Reads and writes go at the
// offset the handle gives (pread, pwrite), so a seek costs no host call. Each call
// that changes the file asks the drive's fault hook first (faults.h).
#include "pc/dos/drive.h"
#include "pc/dos/faults.h"

namespace pc::dos {

class HostFile final : public File {
 public:
  // Takes `fd` over; `faults` may be null.
  HostFile(int fd, HostFaults* faults) : fd_(fd), faults_(faults) {}
  ~HostFile() override;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  int64_t Read(void* to, size_t n, int64_t at, int& error) override;
  int64_t Write(const void* from, size_t n, int64_t at, int& error) override;
  int Truncate(int64_t size) override;
  int SetTime(int64_t mtime_s) override;
  void SetPermissions(mode_t permissions) override;
  int Status(struct stat& st) override;
  int Sync() override;

 private:
  int fd_;
  HostFaults* faults_;
};

class HostDirectory final : public HeldDirectory {
 public:
  // Takes `fd` (an O_PATH descriptor of the directory) over.
  explicit HostDirectory(int fd) : fd_(fd) {}
  ~HostDirectory() override;
  HostDirectory(const HostDirectory&) = delete;
  HostDirectory& operator=(const HostDirectory&) = delete;

  int Status(struct stat& st) override;
  int EntryStatus(const std::string& host, struct stat& st) override;

 private:
  int fd_;
};

}  // namespace pc::dos
