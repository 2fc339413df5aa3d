#pragma once
// DOS, interrupt 21h, on host directories. See README.md in this folder.
#include <filesystem>
#include <vector>

#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/regs.h"

namespace pc {

// One drive letter and what stands behind it.
struct DriveMapping {
  char letter = 'C';               // 'A' to 'Z'
  std::filesystem::path directory;  // empty for an empty diskette drive
  bool floppy = false;              // A or B as a diskette drive
  bool read_only = false;           // write-protected
};

struct DosConfig {
  std::vector<DriveMapping> drives;
};

class Dos {
 public:
  Dos(Memory& memory, InterruptTable& interrupts, Keyboard& keyboard, DosConfig config);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Interrupt 21h.
  void Handle(Regs& regs);

 private:
  Memory& memory_;
  InterruptTable& interrupts_;
  Keyboard& keyboard_;
  DosConfig config_;
};

}  // namespace pc
