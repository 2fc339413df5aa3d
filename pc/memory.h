#pragma once
// Conventional memory: 1 MiB addressed as segment:offset, linear = segment * 16 + offset,
// wrapping at 1 MiB as on an 8086. The interrupt vector table lives at 0000:0000.
// A small allocator hands out paragraph-aligned blocks above the vector table and the
// BIOS data area, for the program's DOS-facing buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pc {

struct FarPtr {
  uint16_t seg = 0;
  uint16_t off = 0;
  friend bool operator==(const FarPtr&, const FarPtr&) = default;
};

class Memory {
 public:
  static constexpr uint32_t kSize = 1u << 20;
  // Blocks come from this range of segments (the "transient program area").
  static constexpr uint16_t kFirstFreeSegment = 0x0800;
  static constexpr uint16_t kEndSegment = 0xA000;

  Memory();

  static uint32_t Linear(uint16_t seg, uint16_t off) { return ((uint32_t{seg} << 4) + off) & (kSize - 1); }
  static uint32_t Linear(FarPtr p) { return Linear(p.seg, p.off); }

  uint8_t Read8(uint32_t linear) const { return bytes_[linear & (kSize - 1)]; }
  void Write8(uint32_t linear, uint8_t v) {
    linear &= kSize - 1;
    Touch(linear, 1);
    bytes_[linear] = v;
  }
  uint16_t Read16(uint32_t linear) const;
  void Write16(uint32_t linear, uint16_t v);
  uint32_t Read32(uint32_t linear) const;
  void Write32(uint32_t linear, uint32_t v);
  void Read(uint32_t linear, void* dst, size_t n) const;
  void Write(uint32_t linear, const void* src, size_t n);
  void Fill(uint32_t linear, uint8_t v, size_t n);
  // The bytes up to the first NUL, at most max_len of them.
  std::string ReadCString(uint32_t linear, size_t max_len) const;
  // Writes s and a terminating NUL.
  void WriteCString(uint32_t linear, const std::string& s);

  // Paragraph-aligned blocks of conventional memory, zero-filled; nullopt when no
  // block of that size is free. The returned pointer has offset 0.
  std::optional<FarPtr> Allocate(uint32_t bytes);
  void Free(FarPtr block);
  // The most bytes that one Allocate can give now (whole paragraphs).
  uint32_t LargestFree() const;

  // As freshly made: every byte zero and every block free, at the cost of clearing
  // only what was written, for a process that starts one PC after another on it.
  void Reset();

 private:
  // Notes that n bytes from linear (within the megabyte) are written.
  void Touch(uint32_t linear, size_t n) {
    if (linear + n > written_end_) written_end_ = static_cast<uint32_t>(linear + n);
  }

  struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  // From calloc: the system hands the megabyte over zeroed, so the pages a run never
  // touches cost it nothing, not even the zeroing.
  std::unique_ptr<uint8_t[], FreeBytes> bytes_;
  // Nothing at or above this address was ever written: it is zero still, and a block
  // there needs no zero-filling (which would touch, and so cost, its pages).
  uint32_t written_end_ = 0;
  std::map<uint16_t, uint32_t> blocks_;  // first segment -> paragraphs
};

}  // namespace pc
