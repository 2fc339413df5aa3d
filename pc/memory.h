#pragma once
// Conventional memory: 1 MiB addressed as segment:offset, linear = segment * 16 + offset,
// wrapping at 1 MiB as on an 8086. The interrupt vector table lives at 0000:0000.
// A small allocator hands out paragraph-aligned blocks above the vector table and the
// BIOS data area, for the program's DOS-facing buffers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
  // Inline, so that the copy of a block of a size known where it is called (a search's
  // 22-byte record, at every step of a listing) is a few moves rather than a call.
  void Read(uint32_t linear, void* dst, size_t n) const {
    linear &= kSize - 1;
    if (linear + n > kSize) return ReadWrapping(linear, dst, n);
    std::memcpy(dst, bytes_.get() + linear, n);
  }
  void Write(uint32_t linear, const void* src, size_t n) {
    linear &= kSize - 1;
    if (linear + n > kSize) return WriteWrapping(linear, src, n);
    Touch(linear, n);
    std::memcpy(bytes_.get() + linear, src, n);
  }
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
    if (n == 0) return;
    const uint32_t last = (linear + static_cast<uint32_t>(n) - 1) >> kPageShift;
    for (uint32_t page = linear >> kPageShift; page <= last; ++page) written_[page >> 6] |= uint64_t{1} << (page & 63);
  }
  // Read and Write of a block that runs past the end of the megabyte, a byte at a time.
  void ReadWrapping(uint32_t linear, void* dst, size_t n) const;
  void WriteWrapping(uint32_t linear, const void* src, size_t n);
  bool Written(uint32_t page) const { return (written_[page >> 6] >> (page & 63)) & 1; }
  // Zeroes what was written of the n bytes from linear; the rest is zero still.
  void ZeroWritten(uint32_t linear, uint32_t n);

  struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  // From calloc: the system hands the megabyte over zeroed, so the pages a run never
  // touches cost it nothing, not even the zeroing.
  std::unique_ptr<uint8_t[], FreeBytes> bytes_;
  // The 4 KiB pages of the megabyte ever written, a bit each: the others are zero
  // still, and a block there needs no zero-filling (which would touch, and so cost,
  // their pages; a block of the program's is mostly its own first use of them).
  static constexpr uint32_t kPageShift = 12;
  std::array<uint64_t, (kSize >> kPageShift) / 64> written_{};
  std::map<uint16_t, uint32_t> blocks_;  // first segment -> paragraphs
};

}  // namespace pc
