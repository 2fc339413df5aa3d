#pragma once
// The toolbox's buffer layout in conventional memory and the two scoped swaps that
// every disk routine makes: the critical-error vector (interrupt 24h, read with DOS
// function 35h and set with 25h) and, for the directory routines, the disk transfer
// area where DOS writes what find first (4Eh) and find next (4Fh) return (read with
// 2Fh, set with 1Ah). The destructors put back what the constructors found, so no exit
// path of a routine leaves the program's vector or find buffer changed. Guards nest: one
// made while another is in place (a routine run under Toolbox::HookHeld) finds the hook
// installed and leaves the vector to the outermost.
#include <cstdint>

#include "toolbox/toolbox.h"

namespace morvante {

// Offsets inside the toolbox's one block of conventional memory.
namespace layout {
inline constexpr uint16_t kNameSize = 80;  // 79 characters and a NUL
inline constexpr uint16_t kName[3] = {0, 80, 160};
inline constexpr uint16_t kFindSize = 43;
inline constexpr uint16_t kCountFind = 240;
inline constexpr uint16_t kListFind = 283;
inline constexpr uint16_t kDirectory = 336;  // 64 bytes for function 47h
inline constexpr uint16_t kCopy = 512;
inline constexpr uint16_t kCopySize = 16384;
inline constexpr uint16_t kTransfer = kCopy + kCopySize;
// The canonical name (60h) comes back in the read transfer buffer, 128 bytes at most.
inline constexpr uint16_t kCanonical = kTransfer;
inline constexpr uint16_t kCanonicalSize = 128;
inline constexpr uint32_t kTotal = kTransfer + Toolbox::kMaxRead + 1;
}  // namespace layout

class CriticalErrorGuard {
 public:
  explicit CriticalErrorGuard(Toolbox& toolbox);
  ~CriticalErrorGuard();
  CriticalErrorGuard(const CriticalErrorGuard&) = delete;
  CriticalErrorGuard& operator=(const CriticalErrorGuard&) = delete;

 private:
  Toolbox& toolbox_;
  platform::FarAddress saved_{};
};

class FindBufferSwap {
 public:
  FindBufferSwap(Toolbox& toolbox, uint16_t findBuffer);
  ~FindBufferSwap();
  FindBufferSwap(const FindBufferSwap&) = delete;
  FindBufferSwap& operator=(const FindBufferSwap&) = delete;

 private:
  Toolbox& toolbox_;
  platform::FarAddress saved_{};
};

}  // namespace morvante
