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
#include <optional>
#include <string>

namespace pc::dos {

enum : uint8_t { kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2 };
enum : uint8_t { kShareCompat = 0, kShareDenyAll = 1, kShareDenyWrite = 2, kShareDenyRead = 3, kShareDenyNone = 4 };

struct OpenFile {
  int fd = -1;
  uint8_t access = kAccessRead;
  uint8_t share = kShareCompat;
  dev_t dev = 0;
  ino_t ino = 0;
  int drive = 0;            // 0 = A, for critical errors
  bool write_protected = false;  // on a --read-only drive
  std::string dir;          // the directory holding it (drive-relative), whose view a write may change
};

class Handles {
 public:
  static constexpr int kCount = 20;
  static constexpr int kFirstFile = 5;

  Handles() = default;
  ~Handles();
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  // A free handle number, or nullopt.
  std::optional<uint16_t> Free() const;
  OpenFile* Get(uint16_t handle);
  void Put(uint16_t handle, const OpenFile& file) { files_[handle] = file; }
  // Closes the host file; false for a handle that is not open.
  bool Close(uint16_t handle);

  bool SharingAllows(dev_t dev, ino_t ino, uint8_t access, uint8_t share) const;
  bool IsOpen(dev_t dev, ino_t ino) const;

 private:
  std::array<OpenFile, kCount> files_{};
};

}  // namespace pc::dos
