#pragma once
// DOS, interrupt 21h, on host directories. See README.md in this folder.
//
// Functions: 06h direct console I/O, 0Eh select disk, 19h current drive, 1Ah set
// DTA, 25h set vector, 29h parse file name, 2Fh get DTA, 30h version (5.0), 35h get
// vector, 36h free space, 3Ch create, 3Dh open, 3Eh close, 3Fh read, 40h write, 41h
// delete, 42h seek, 5Bh create new, 47h current directory, 4Eh find first, 4Fh find next, 56h
// rename, 57h file time, 60h canonical name. Others answer carry and AX = 1.
//
// Failures come back with carry set and AX = the DOS error code. A device failure
// (a write to a --read-only drive, any access to an empty diskette drive, a host
// EIO) goes to whatever interrupt 24h points at first, with AH bit 0 set for a
// write, AL = the drive (0 = A) and DI = the critical-error code; the handler's
// answer in AL (0 ignore, 1 retry, 2 abort, 3 fail) decides: a retry tries once
// more, and every other answer fails the function with AX = 19 + the code (this
// DOS never ends the program on abort). At start 24h points at a handler that
// answers fail.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/dos/config.h"
#include "pc/dos/directory.h"
#include "pc/dos/drives.h"
#include "pc/dos/find.h"
#include "pc/dos/handles.h"
#include "pc/dos/outcome.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/regs.h"

namespace pc {

class Dos {
 public:
  Dos(Memory& memory, InterruptTable& interrupts, Keyboard& keyboard, DosConfig config);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Interrupt 21h.
  void Handle(Regs& regs);

  // The current drive, 0 = A.
  int current_drive() const { return drives_.current(); }

 private:
  // Runs one attempt of a function and puts its outcome into the registers, going
  // through interrupt 24h for a critical error (and trying again when its handler asks
  // for that). True when it succeeded. A template, for a search calls it once an entry.
  template <typename Attempt>
  bool Settle(Regs& regs, const Attempt& attempt) {
    dos::Outcome o = attempt();
    if (o.critical >= 0 && RaiseCritical(o) == 1) o = attempt();
    return Answer(regs, o);
  }
  // Puts an outcome into the registers: true when it is a success.
  bool Answer(Regs& regs, const dos::Outcome& o);
  uint8_t RaiseCritical(const dos::Outcome& o);
  std::string ReadPath(uint16_t seg, uint16_t off) const;

  void ConsoleIo(Regs& regs);
  void ParseFileName(Regs& regs);
  void DiskFree(Regs& regs);
  void CurrentDirectory(Regs& regs);
  void CanonicalName(Regs& regs);
  // 3Ch, or 5Bh with only_new (an existing name is refused with 80).
  dos::Outcome Create(Regs& regs, bool only_new);
  dos::Outcome Open(Regs& regs);
  // One try of Open: with `recent`, by a directory view found current a moment ago.
  dos::Outcome OpenWith(Regs& regs, bool recent);
  dos::Outcome Close(Regs& regs);
  dos::Outcome Read(Regs& regs);
  dos::Outcome Write(Regs& regs);
  dos::Outcome Seek(Regs& regs);
  dos::Outcome FileTime(Regs& regs);
  dos::Outcome Delete(Regs& regs);
  dos::Outcome Rename(Regs& regs);
  // A write through `f` is about to change its file: the statuses that it makes stale.
  void ForgetWritten(const dos::OpenFile& f);

  // AL of 3Eh that closes a created file without giving it its name.
  static constexpr uint8_t kCloseAndDrop = 0xFF;
  // How often an interrupted, refused or empty host read or write is tried again.
  static constexpr int kHostRetries = 8;

  Memory& memory_;
  InterruptTable& interrupts_;
  Keyboard& keyboard_;
  DosConfig config_;
  dos::Drives drives_;
  dos::Handles handles_;
  dos::Finder finder_;
  FarPtr dta_{};
  std::vector<uint8_t> buffer_;  // one read or write at a time
  uint64_t writes_ = 0;          // writes, truncations and creates through any handle
};

}  // namespace pc
