#pragma once
// The per-pixel work of writing an indexed PNG: the palette of the colours that show, in
// the order they first appear, and the rows packed at the smallest depth that holds it.
// Where the processor has SSSE3, the 16-colour cases take 16 pixels a step.
#include <png.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/host.h"

namespace host {

// The palette of an indexed picture: the colours that show, each once, in the order
// they first appear; `entry` takes an index of the picture to its palette entry; the
// rows are packed `depth` bits a pixel (1, 2, 4 or 8).
struct Palette {
  std::vector<png_color> colours;
  std::array<uint8_t, 256> entry{};
  int depth = 8;
};

// The palette of indices already numbered in the order their colours first appear,
// each colour once: index k is entry k.
Palette PaletteInOrder(const std::vector<png_color>& colours);

// The palette of a picture of indices 0 to 15 (taken modulo 16) into the colours
// given; indices whose colours are equal share an entry.
Palette PaletteOf16(const uint8_t* indices, size_t width, size_t height, const pc::Colours& colours);

// One row of width indices as palette entries, 8 / depth to a byte with the leftmost
// in the highest bits, the unused low bits of the last byte 0: (width * depth + 7) / 8
// bytes at `to`.
void PackRow(const uint8_t* indices, size_t width, const Palette& palette, uint8_t* to);

}  // namespace host
