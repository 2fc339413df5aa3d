#pragma once
// Drives a fresh virtual PC's DOS through interrupt 21h, as a program would: names
// and buffers in the program's data segment, registers in, carry and AX out.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pc/dos/faults.h"
#include "pc/dos/memory_drive.h"
#include "pc/machine.h"
#include "tests/support/test_pc.h"

namespace dos_test {

// A drive list: each a letter and a host directory ("" for an empty diskette drive).
inline pc::MachineConfig Config(std::vector<pc::DriveMapping> drives) {
  pc::MachineConfig config;
  config.dos.drives = std::move(drives);
  return config;
}

inline pc::DriveMapping Hd(char letter, const std::filesystem::path& dir, bool read_only = false) {
  return pc::DriveMapping{letter, dir, false, read_only};
}

inline pc::DriveMapping Floppy(char letter, const std::filesystem::path& dir = {}) {
  return pc::DriveMapping{letter, dir, true, false};
}

// One letter of a drive list on a memory drive (see InMemory).
struct Letter {
  // A letter as Config takes it: on a host directory, or an empty diskette drive.
  // Not explicit, so that a list mixes both kinds.
  Letter(pc::DriveMapping m) : mapping(std::move(m)) {}
  Letter(pc::DriveMapping m, std::shared_ptr<pc::dos::MemoryDrive> on) : mapping(std::move(m)), drive(std::move(on)) {}
  pc::DriveMapping mapping;
  std::shared_ptr<pc::dos::MemoryDrive> drive;
};

inline Letter Hd(char letter, std::shared_ptr<pc::dos::MemoryDrive> drive, bool read_only = false) {
  return Letter(pc::DriveMapping{letter, {}, false, read_only}, std::move(drive));
}

inline Letter Floppy(char letter, std::shared_ptr<pc::dos::MemoryDrive> drive) {
  return Letter(pc::DriveMapping{letter, {}, true, false}, std::move(drive));
}

// A drive list whose letters stand on memory drives: Hd and Floppy with a drive, or
// an empty diskette drive. Two letters on one drive reach the same files.
inline pc::MachineConfig InMemory(std::vector<Letter> letters) {
  pc::MachineConfig config;
  for (Letter& l : letters) {
    if (l.drive != nullptr) config.dos.own_drives[l.mapping.letter] = std::move(l.drive);
    config.dos.drives.push_back(std::move(l.mapping));
  }
  return config;
}

// A memory drive that a test fills as it would a temporary directory: Write, MakeDir
// and Read take drive-relative paths ("SUB/A.ICO"). At its end it checks that the DOS
// handed the drive only drive-relative paths, so that a fixture holding one checks
// that after every test; it is to outlive the DosCalls on it.
class MemoryDir {
 public:
  // `faults` may be null.
  explicit MemoryDir(pc::dos::HostFaults* faults = nullptr)
      : drive(std::make_shared<pc::dos::MemoryDrive>(faults)) {}
  ~MemoryDir() { EXPECT_EQ(drive->misuse(), ""); }
  MemoryDir(const MemoryDir&) = delete;
  MemoryDir& operator=(const MemoryDir&) = delete;

  // A file, its directories made as needed; `permissions` as the host's bits (0444
  // for a file without its owner write bit).
  void Write(const std::string& path, const std::string& bytes, mode_t permissions = 0644) const {
    drive->AddFile(path, bytes, pc::dos::MemoryDrive::kDefaultTime_s, permissions);
  }
  void MakeDir(const std::string& path) const { drive->AddDirectory(path); }
  // The bytes of a file; "" when there is none.
  std::string Read(const std::string& path) const { return drive->Contents(path).value_or(""); }
  bool Exists(const std::string& path) const { return drive->Snapshot().count(path) != 0; }
  // Every entry's path, at every level, in byte order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> paths;
    for (const auto& [path, what] : drive->Snapshot()) paths.push_back(path);
    return paths;
  }

  const std::shared_ptr<pc::dos::MemoryDrive> drive;
};

// Runs `body` on a thread without the capabilities that let root read any
// directory, so that a directory's permission bits hold also when the tests run as
// root. Capabilities are per thread: the rest of the test process keeps its own.
template <typename Body>
void WithoutOverridingPermissions(Body body) {
  std::thread([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) == 0) {
      for (__user_cap_data_struct& d : data) d.effective = 0;
      syscall(SYS_capset, &header, data);
    }
    body();
  }).join();
}

struct Found {
  std::string name;
  std::string name_field;  // the 13 bytes of the name field, NUL and all
  uint8_t attribute = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;
};

class DosCalls {
 public:
  // Offsets in the data segment.
  static constexpr uint16_t kName1 = 0x0000, kName2 = 0x0200, kDta = 0x0400, kOut = 0x0500, kData = 0x1000;

  explicit DosCalls(pc::MachineConfig config) : pc_(std::move(config)) {}

  pc::Machine& machine() { return pc_.machine; }
  uint16_t seg() const { return pc_.machine.data_segment; }
  uint32_t At(uint16_t off) const { return pc::Memory::Linear(seg(), off); }

  pc::Regs Call(pc::Regs r) {
    r.ds = r.ds ? r.ds : seg();
    r.es = r.es ? r.es : seg();
    pc_.machine.interrupts.Issue(0x21, r);
    return r;
  }
  pc::Regs Call(uint16_t ax) {
    pc::Regs r;
    r.ax = ax;
    return Call(r);
  }
  void PutName(uint16_t off, const std::string& s) { pc_.machine.memory.WriteCString(At(off), s); }
  std::string GetString(uint16_t off, size_t max = 128) { return pc_.machine.memory.ReadCString(At(off), max); }

  // The error code of a failed call, 0 for success.
  static uint16_t Err(const pc::Regs& r) { return r.carry() ? r.ax : 0; }

  pc::Regs WithName(uint16_t ax, const std::string& name, uint16_t cx = 0) {
    PutName(kName1, name);
    pc::Regs r;
    r.ax = ax;
    r.cx = cx;
    r.dx = kName1;
    return Call(r);
  }
  pc::Regs Open(const std::string& name, uint8_t mode) { return WithName(static_cast<uint16_t>(0x3D00 | mode), name); }
  pc::Regs Create(const std::string& name, uint16_t attribute = 0) { return WithName(0x3C00, name, attribute); }
  pc::Regs Delete(const std::string& name) { return WithName(0x4100, name); }
  pc::Regs Close(uint16_t handle) {
    pc::Regs r;
    r.ax = 0x3E00;
    r.bx = handle;
    return Call(r);
  }
  pc::Regs Rename(const std::string& from, const std::string& to) {
    PutName(kName1, from);
    PutName(kName2, to);
    pc::Regs r;
    r.ax = 0x5600;
    r.dx = kName1;
    r.di = kName2;
    return Call(r);
  }
  pc::Regs Write(uint16_t handle, const std::string& data) {
    pc_.machine.memory.Write(At(kData), data.data(), data.size());
    pc::Regs r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = static_cast<uint16_t>(data.size());
    r.dx = kData;
    return Call(r);
  }
  pc::Regs Read(uint16_t handle, uint16_t count, std::string* out = nullptr) {
    pc::Regs r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = count;
    r.dx = kData;
    r = Call(r);
    if (out != nullptr && !r.carry()) {
      out->assign(r.ax, '\0');
      pc_.machine.memory.Read(At(kData), out->data(), r.ax);
    }
    return r;
  }
  pc::Regs Seek(uint16_t handle, uint8_t how, int32_t offset) {
    pc::Regs r;
    r.ax = static_cast<uint16_t>(0x4200 | how);
    r.bx = handle;
    r.cx = static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16);
    r.dx = static_cast<uint16_t>(offset);
    return Call(r);
  }
  pc::Regs FileTime(uint16_t handle, uint8_t al, uint16_t time = 0, uint16_t date = 0) {
    pc::Regs r;
    r.ax = static_cast<uint16_t>(0x5700 | al);
    r.bx = handle;
    r.cx = time;
    r.dx = date;
    return Call(r);
  }

  // The contents of the file `name` as a program reads it (open, read, close), or
  // "error N" when the open fails.
  std::string Contents(const std::string& name) {
    const pc::Regs r = Open(name, 0x00);
    if (r.carry()) return "error " + std::to_string(r.ax);
    std::string got;
    Read(r.ax, 1000, &got);
    Close(r.ax);
    return got;
  }

  // Every entry that 4Eh/4Fh return, in order; `error` gets the code that ended
  // the search.
  // 1Ah to the test's disk transfer area, then 4Eh, as a program starts a search.
  pc::Regs FindFirst(const std::string& pattern, uint16_t attribute) {
    pc::Regs r;
    r.ax = 0x1A00;
    r.dx = kDta;
    Call(r);
    return WithName(0x4E00, pattern, attribute);
  }
  std::vector<Found> FindAll(const std::string& pattern, uint16_t attribute, uint16_t* error = nullptr) {
    pc::Regs r = FindFirst(pattern, attribute);
    std::vector<Found> found;
    while (!r.carry()) {
      found.push_back(Dta());
      r = Call(0x4F00);
    }
    if (error != nullptr) *error = r.ax;
    return found;
  }
  std::vector<std::string> Names(const std::string& pattern, uint16_t attribute) {
    std::vector<std::string> names;
    for (const Found& f : FindAll(pattern, attribute)) names.push_back(f.name);
    return names;
  }
  Found Dta() {
    const pc::Memory& m = pc_.machine.memory;
    Found f;
    f.attribute = m.Read8(At(kDta + 0x15));
    f.time = m.Read16(At(kDta + 0x16));
    f.date = m.Read16(At(kDta + 0x18));
    f.size = m.Read32(At(kDta + 0x1A));
    f.name = m.ReadCString(At(kDta + 0x1E), 13);
    f.name_field.resize(13);
    m.Read(At(kDta + 0x1E), f.name_field.data(), 13);
    return f;
  }

  // 60h: the canonical name, or "" with `error` set.
  std::string Canonical(const std::string& path, uint16_t* error = nullptr) {
    PutName(kName1, path);
    pc::Regs r;
    r.ax = 0x6000;
    r.si = kName1;
    r.di = kOut;
    r = Call(r);
    if (error != nullptr) *error = Err(r);
    return r.carry() ? std::string() : GetString(kOut);
  }

 private:
  testing_support::TestPc pc_;
};

}  // namespace dos_test
