#include "host/png/png_rows.h"

#include <cpuid.h>
#include <immintrin.h>

namespace host {
namespace {

void SetDepth(Palette& palette) {
  const size_t n = palette.colours.size();
  palette.depth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
}

// SSSE3's byte shuffle looks up 16 indices at once in a 16-entry table; the processors
// without it take the plain loops.
// Asked of the processor itself (CPUID leaf 1, ECX bit 9): __builtin_cpu_supports
// would link in libgcc's processor model, whose set-up runs at every start.
bool HaveSsse3() {
  static const bool have = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_SSSE3) != 0;
  }();
  return have;
}

// Whether any of the n indices (each below 16) is marked in `marked` (0xFF marked, 0 not).
bool AnyMarkedPlain(const uint8_t* indices, size_t n, const std::array<uint8_t, 16>& marked) {
  unsigned any = 0;
  for (size_t x = 0; x < n; ++x) any |= marked[indices[x] & 15];
  return any != 0;
}

[[gnu::target("ssse3")]] bool AnyMarkedSsse3(const uint8_t* indices, size_t n, const std::array<uint8_t, 16>& marked) {
  const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(marked.data()));
  const __m128i low = _mm_set1_epi8(0x0F);
  __m128i any = _mm_setzero_si128();
  size_t x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + x));
    any = _mm_or_si128(any, _mm_shuffle_epi8(table, _mm_and_si128(v, low)));
  }
  return _mm_movemask_epi8(any) != 0 || AnyMarkedPlain(indices + x, n - x, marked);
}

template <int Depth>
void PackPlain(const uint8_t* indices, size_t width, const std::array<uint8_t, 256>& entry, uint8_t* to) {
  constexpr size_t kPerByte = 8 / Depth;
  const size_t whole = width / kPerByte;
  for (size_t b = 0; b < whole; ++b, indices += kPerByte) {
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) byte = (byte << Depth) | entry[indices[k]];
    to[b] = static_cast<uint8_t>(byte);
  }
  if (const size_t left = width % kPerByte; left != 0) {
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) byte = (byte << Depth) | (k < left ? entry[indices[k]] : 0u);
    to[whole] = static_cast<uint8_t>(byte);
  }
}

// 4 bits a pixel, 16 pixels a step: the entries looked up by the shuffle, then each
// pair of bytes (left, right) made one byte left << 4 | right. Every index of a
// picture of at most 16 colours is below 16, and entries repeat every 16 indices.
[[gnu::target("ssse3")]] void Pack4Ssse3(const uint8_t* indices, size_t width, const std::array<uint8_t, 256>& entry,
                                          uint8_t* to) {
  const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry.data()));
  const __m128i low = _mm_set1_epi8(0x0F);
  const __m128i low_byte = _mm_set1_epi16(0x00FF);
  size_t x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + x));
    const __m128i e = _mm_shuffle_epi8(table, _mm_and_si128(v, low));
    const __m128i pairs = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(e, low_byte), 4), _mm_srli_epi16(e, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + x / 2), _mm_packus_epi16(pairs, pairs));
  }
  PackPlain<4>(indices + x, width - x, entry, to + x / 2);
}

}  // namespace

Palette PaletteInOrder(const std::vector<png_color>& colours) {
  Palette out;
  out.colours = colours;
  for (size_t k = 0; k < out.entry.size(); ++k) out.entry[k] = static_cast<uint8_t>(k);
  SetDepth(out);
  return out;
}

// Each row is first looked at for an index not seen before (a pass without branches);
// only a row that has one is looked at pixel by pixel, for the order.
Palette PaletteOf16(const uint8_t* indices, size_t width, size_t height, const pc::Colours& colours) {
  Palette out;
  std::array<uint8_t, 16> unseen;
  unseen.fill(0xFF);
  const bool ssse3 = HaveSsse3();
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* row = indices + y * width;
    if (!(ssse3 ? AnyMarkedSsse3(row, width, unseen) : AnyMarkedPlain(row, width, unseen))) continue;
    for (size_t x = 0; x < width; ++x) {
      const uint8_t index = row[x] & 15;
      if (!unseen[index]) continue;
      unseen[index] = 0;
      const png_color c{colours[index][0], colours[index][1], colours[index][2]};
      size_t k = 0;
      while (k < out.colours.size() &&
             (out.colours[k].red != c.red || out.colours[k].green != c.green || out.colours[k].blue != c.blue))
        ++k;
      if (k == out.colours.size()) out.colours.push_back(c);
      // Every index that is the same modulo 16 takes the same entry.
      for (size_t i = index; i < out.entry.size(); i += 16) out.entry[i] = static_cast<uint8_t>(k);
    }
  }
  SetDepth(out);
  return out;
}

void PackRow(const uint8_t* indices, size_t width, const Palette& palette, uint8_t* to) {
  switch (palette.depth) {
    case 1: PackPlain<1>(indices, width, palette.entry, to); break;
    case 2: PackPlain<2>(indices, width, palette.entry, to); break;
    case 4:
      if (HaveSsse3()) {
        Pack4Ssse3(indices, width, palette.entry, to);
      } else {
        PackPlain<4>(indices, width, palette.entry, to);
      }
      break;
    default: PackPlain<8>(indices, width, palette.entry, to); break;
  }
}

}  // namespace host
