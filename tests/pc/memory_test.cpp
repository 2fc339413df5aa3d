#include "pc/memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool AllZero(const pc::Memory& m, pc::FarPtr block, size_t n) {
  std::vector<uint8_t> bytes(n, 0xFF);
  m.Read(pc::Memory::Linear(block), bytes.data(), n);
  for (uint8_t b : bytes)
    if (b != 0) return false;
  return true;
}

// A block comes zero-filled whether its memory is fresh, was written and freed, or
// straddles the end of what was ever written, by any of the ways of writing.
TEST(Memory, EveryBlockComesZeroFilled) {
  const struct {
    const char* how;
    void (*write)(pc::Memory&, uint32_t linear, size_t n);
  } writes[] = {
      {"Write8", [](pc::Memory& m, uint32_t at, size_t n) { for (size_t i = 0; i < n; ++i) m.Write8(static_cast<uint32_t>(at + i), 0x5A); }},
      {"Write16", [](pc::Memory& m, uint32_t at, size_t n) { for (size_t i = 0; i + 1 < n; i += 2) m.Write16(static_cast<uint32_t>(at + i), 0x5A5A); }},
      {"Write", [](pc::Memory& m, uint32_t at, size_t n) { const std::vector<uint8_t> b(n, 0x5A); m.Write(at, b.data(), n); }},
      {"Fill", [](pc::Memory& m, uint32_t at, size_t n) { m.Fill(at, 0x5A, n); }},
      {"WriteCString", [](pc::Memory& m, uint32_t at, size_t n) { m.WriteCString(at, std::string(n - 1, 'Z')); }},
  };
  for (const auto& w : writes) {
    pc::Memory m;
    const auto first = m.Allocate(4096);
    ASSERT_TRUE(first) << w.how;
    EXPECT_TRUE(AllZero(m, *first, 4096)) << w.how;
    // Written all through, and a little way past the end of the block.
    w.write(m, pc::Memory::Linear(*first), 4096 + 64);
    m.Free(*first);
    const auto again = m.Allocate(8192);
    ASSERT_TRUE(again) << w.how;
    EXPECT_EQ(again->seg, first->seg) << w.how;
    EXPECT_TRUE(AllZero(m, *again, 8192)) << w.how;
  }
}

// Bytes written here and there, one straddling two pages, one far above the rest:
// blocks that later cover them come zero-filled, whichever of their pages the bytes
// were on and wherever in a page a block begins.
TEST(Memory, BlocksOverScatteredWritesComeZeroFilled) {
  pc::Memory m;
  const auto big = m.Allocate(0x20000);
  ASSERT_TRUE(big);
  const uint32_t base = pc::Memory::Linear(*big);
  for (uint32_t at : {base + 5, base + 0x0FFF, base + 0x3001, base + 0x1FFFE}) m.Write16(at, 0xA55A);
  m.Write8(0x9FFFF, 0x77);
  m.Free(*big);
  const auto a = m.Allocate(0x1010);  // ends 16 bytes into the second page
  const auto b = m.Allocate(0x3000);
  const auto c = m.Allocate(0x1D000);
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(AllZero(m, *a, 0x1010));
  EXPECT_TRUE(AllZero(m, *b, 0x3000));
  EXPECT_TRUE(AllZero(m, *c, 0x1D000));
  const auto last = m.Allocate(pc::Memory::kEndSegment * 16u - pc::Memory::Linear(*c) - 0x1D000);
  ASSERT_TRUE(last);
  EXPECT_EQ(m.Read8(0x9FFFF), 0);
}

// Words lie little-endian, and one that crosses the end of the megabyte wraps to its
// start, at every place where it can cross it.
TEST(Memory, WordsAreLittleEndianAndWrapAtTheEnd) {
  for (uint32_t back = 1; back <= 5; ++back) {
    pc::Memory m;
    const uint32_t at = pc::Memory::kSize - back;
    m.Write32(at, 0x11223344);
    const uint8_t bytes[] = {0x44, 0x33, 0x22, 0x11};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(m.Read8(at + i), bytes[i]) << back << ' ' << i;
    EXPECT_EQ(m.Read32(at), 0x11223344u) << back;
    EXPECT_EQ(m.Read16(at + 1), 0x2233) << back;
    m.Write16(at + 2, 0xBEEF);
    EXPECT_EQ(m.Read8(at + 2), 0xEF) << back;
    EXPECT_EQ(m.Read8(at + 3), 0xBE) << back;
    EXPECT_EQ(m.Read32(at), 0xBEEF3344u) << back;
  }
}

// A C string is read up to its NUL or its most bytes, whichever comes first, also where
// it runs past the end of the megabyte and on from its start.
TEST(Memory, CStringsEndAtTheirNulOrTheirMostBytesAndWrapAtTheEnd) {
  const struct {
    uint32_t at;
    const char* text;
    size_t max_len;
    const char* read;
  } cases[] = {
      {0x1000, "C:\\ICON.ICO", 64, "C:\\ICON.ICO"},  {0x1000, "C:\\ICON.ICO", 4, "C:\\I"},
      {0x1000, "", 64, ""},                             {pc::Memory::kSize - 3, "ABCDEF", 64, "ABCDEF"},
      {pc::Memory::kSize - 3, "ABCDEF", 5, "ABCDE"},  {pc::Memory::kSize - 10, "AB", 64, "AB"},
  };
  for (const auto& c : cases) {
    pc::Memory m;
    m.WriteCString(c.at, c.text);
    EXPECT_EQ(m.ReadCString(c.at, c.max_len), c.read) << c.at << ' ' << c.text << ' ' << c.max_len;
  }
}

// A reset memory is a fresh one: every byte zero, whatever wrote it (also across the
// end of the megabyte), and the blocks handed out from the start again.
TEST(Memory, AResetMemoryIsAsFresh) {
  pc::Memory fresh;
  const auto first = fresh.Allocate(4096);
  ASSERT_TRUE(first);
  pc::Memory m;
  m.Allocate(0x10000);
  m.Write16(0, 0x1234);
  m.Fill(pc::Memory::kSize - 8, 0x5A, 16);  // wraps to the start
  m.WriteCString(0x9FFF0, "near the end of conventional memory");
  m.Reset();
  for (uint32_t at = 0; at < pc::Memory::kSize; ++at) {
    ASSERT_EQ(m.Read8(at), 0) << at;
  }
  const auto again = m.Allocate(4096);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->seg, first->seg);
}

}  // namespace

// The largest free gap, in bytes: what one Allocate can still give, and no more.
TEST(Memory, LargestFreeIsTheMostOneAllocateGives) {
  pc::Memory m;
  constexpr uint32_t kAll = (pc::Memory::kEndSegment - pc::Memory::kFirstFreeSegment) * 16u;
  EXPECT_EQ(m.LargestFree(), kAll);
  const auto a = m.Allocate(100 * 16);
  const auto b = m.Allocate(300 * 16);
  const auto c = m.Allocate(200 * 16);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(m.LargestFree(), kAll - 600 * 16);
  // A freed block in the middle is a gap of its own, smaller than the free end.
  m.Free(*b);
  EXPECT_EQ(m.LargestFree(), kAll - 600 * 16);
  const auto rest = m.Allocate(m.LargestFree());
  ASSERT_TRUE(rest);
  EXPECT_EQ(m.LargestFree(), 300u * 16);
  EXPECT_FALSE(m.Allocate(m.LargestFree() + 1));
  EXPECT_TRUE(m.Allocate(m.LargestFree()));
  EXPECT_EQ(m.LargestFree(), 0u);
}
