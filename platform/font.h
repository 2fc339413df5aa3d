#pragma once
// The IBM PC 8 x 8 character set, codes 0 to 127: eight row bytes per character from
// the top, bit 7 the leftmost pixel.
#include <array>
#include <cstdint>

namespace platform {

using Glyph = std::array<uint8_t, 8>;
extern const std::array<Glyph, 128> kFont8x8;

}  // namespace platform
