/*
 * Backs the PC's megabyte with one host buffer and hands out blocks of it. Multi-byte accesses
 * mask the address first, then take a direct path when they fit below the end and a piecewise one
 * when they wrap. Writes pass through Touch before storing, so that written_ marks the pages that
 * may be non-zero; Allocate and Reset rely on those marks to clear no others. Which blocks are
 * taken is kept in blocks_, outside the emulated memory.
 */
#include "pc/memory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pc {

Memory::Memory() : bytes_(static_cast<uint8_t*>(std::calloc(kSize, 1))) {
  if (!bytes_) throw std::bad_alloc();
}

void Memory::Reset() {
  // Must come before the marks are cleared: ZeroWritten skips pages without one, so the other
  // order would leave old bytes in place.
  ZeroWritten(0, kSize);
  written_.fill(0);
  blocks_.clear();
}

void Memory::ZeroWritten(uint32_t linear, uint32_t n) {
  const uint32_t end = linear + n;
  for (uint32_t at = linear; at < end;) {
    const uint32_t page = at >> kPageShift;
    const uint32_t page_end = std::min(end, (page + 1) << kPageShift);
    // Clearing 1000h bytes from 1800h runs as 1800h-1FFFh on page 1, then 2000h-27FFh on page 2.
    // The marks stay set, since the rest of each page may still hold data.
    if (Written(page)) std::memset(bytes_.get() + at, 0, page_end - at);
    at = page_end;
  }
}

// The words are little-endian, as the bytes lie; one that would cross the end of the
// megabyte wraps byte by byte.
uint16_t Memory::Read16(uint32_t linear) const {
  linear &= kSize - 1;
  // At FFFFFh the low byte comes from FFFFFh and the high byte from 0, since Read8 masks 100000h.
  if (linear + 2 > kSize) return static_cast<uint16_t>(Read8(linear) | (Read8(linear + 1) << 8));
  const uint8_t* at = bytes_.get() + linear;
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

void Memory::Write16(uint32_t linear, uint16_t v) {
  linear &= kSize - 1;
  if (linear + 2 > kSize) {
    Write8(linear, static_cast<uint8_t>(v));
    Write8(linear + 1, static_cast<uint8_t>(v >> 8));
    return;
  }
  Touch(linear, 2);
  uint8_t* at = bytes_.get() + linear;
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

uint32_t Memory::Read32(uint32_t linear) const {
  linear &= kSize - 1;
  if (linear + 4 > kSize) return uint32_t{Read16(linear)} | (uint32_t{Read16(linear + 2)} << 16);
  const uint8_t* at = bytes_.get() + linear;
  return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) | (uint32_t{at[3]} << 24);
}

void Memory::Write32(uint32_t linear, uint32_t v) {
  linear &= kSize - 1;
  if (linear + 4 > kSize) {
    Write16(linear, static_cast<uint16_t>(v));
    Write16(linear + 2, static_cast<uint16_t>(v >> 16));
    return;
  }
  Touch(linear, 4);
  uint8_t* at = bytes_.get() + linear;
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Memory::ReadWrapping(uint32_t linear, void* dst, size_t n) const {
  auto* out = static_cast<uint8_t*>(dst);
  for (size_t i = 0; i < n; ++i) out[i] = Read8(static_cast<uint32_t>(linear + i));
}

void Memory::WriteWrapping(uint32_t linear, const void* src, size_t n) {
  const auto* in = static_cast<const uint8_t*>(src);
  for (size_t i = 0; i < n; ++i) Write8(static_cast<uint32_t>(linear + i), in[i]);
}

void Memory::Fill(uint32_t linear, uint8_t v, size_t n) {
  linear &= kSize - 1;
  if (linear + n <= kSize) {
    Touch(linear, n);
    std::memset(bytes_.get() + linear, v, n);
    return;
  }
  for (size_t i = 0; i < n; ++i) Write8(static_cast<uint32_t>(linear + i), v);
}

std::string Memory::ReadCString(uint32_t linear, size_t max_len) const {
  linear &= kSize - 1;
  // Within the megabyte, the text up to its NUL at once (every path DOS is given).
  if (linear + max_len <= kSize) {
    const char* at = reinterpret_cast<const char*>(bytes_.get() + linear);
    const void* nul = std::memchr(at, 0, max_len);
    return std::string(at, nul != nullptr ? static_cast<const char*>(nul) - at : max_len);
  }
  std::string s;
  for (size_t i = 0; i < max_len; ++i) {
    uint8_t c = Read8(static_cast<uint32_t>(linear + i));
    if (c == 0) break;
    s.push_back(static_cast<char>(c));
  }
  return s;
}

void Memory::WriteCString(uint32_t linear, const std::string& s) {
  Write(linear, s.data(), s.size());
  Write8(static_cast<uint32_t>(linear + s.size()), 0);
}

std::optional<FarPtr> Memory::Allocate(uint32_t bytes) {
  // Rounds up to 16-byte paragraphs: 17 bytes take 2. A request for 0 takes one, so that the next
  // block cannot land on the same segment.
  const uint32_t paragraphs = bytes == 0 ? 1 : (bytes + 15) / 16;
  uint32_t candidate = kFirstFreeSegment;
  for (const auto& [seg, size] : blocks_) {
    // The map runs in ascending segments, so candidate is the end of the block before, and the
    // first gap that fits wins. With one block of 1000h paragraphs at 0800h, the search moves on
    // to 1800h.
    if (candidate + paragraphs <= seg) break;
    candidate = std::max<uint32_t>(candidate, uint32_t{seg} + size);
  }
  if (candidate + paragraphs > kEndSegment) return std::nullopt;
  const auto seg = static_cast<uint16_t>(candidate);
  blocks_[seg] = paragraphs;
  // Free leaves a block's bytes as they were, so reused space is cleared here.
  ZeroWritten(Linear(seg, 0), paragraphs * 16);
  return FarPtr{seg, 0};
}

void Memory::Free(FarPtr block) { blocks_.erase(block.seg); }

uint32_t Memory::LargestFree() const {
  // Allocate takes the first gap between blocks that is large enough: the largest gap
  // is the most it can give.
  uint32_t largest = 0, candidate = kFirstFreeSegment;
  for (const auto& [seg, size] : blocks_) {
    if (seg > candidate) largest = std::max(largest, seg - candidate);
    candidate = std::max<uint32_t>(candidate, uint32_t{seg} + size);
  }
  // The space after the last block counts too: with no blocks, A000h - 0800h gives 9800h
  // paragraphs, 622,592 bytes.
  if (kEndSegment > candidate) largest = std::max(largest, kEndSegment - candidate);
  return largest * 16;
}

}  // namespace pc
