#include "grafprin/grafprin.h"

#include <cstdint>

#include "platform/font.h"

// Every caption of the program goes through DrawScaledText: the 8 x 8 character set
// blown up by whole factors, the set glyph pixels of a row filled as boxes, one box
// for each run of neighbouring set pixels (the same pixels as a box each, in a few
// times fewer calls). Clear bits paint nothing, so text has no background and a
// shadow drawn first stays visible around the face drawn over it.
namespace morvante {

void DrawScaledText(platform::Screen& screen, std::string_view text, int16_t x, int16_t y, int16_t yscale,
                    int16_t xscale, int16_t colour) {
  const int xs = xscale < 1 ? 1 : xscale;
  const int ys = yscale < 1 ? 1 : yscale;
  // Work in int: a long text at a large scale runs past 16 bits, and the screen
  // clips whatever lies beyond its edges. Cells only move to the right, so once one
  // starts beyond every 16-bit place nothing after it can show; stopping there also
  // keeps the running place from overflowing and wrapping back onto the screen.
  int cell_x = x;
  for (const char ch : text) {
    if (cell_x > INT16_MAX) break;
    const auto code = static_cast<uint8_t>(ch);
    // The set has codes 0 to 127 only; the upper half takes the blank glyph 0, so the
    // cell stays empty and the characters after it keep their places.
    const platform::Glyph& glyph = platform::kFont8x8[code < 128 ? code : 0];
    for (int r = 0; r < 8; ++r) {
      const uint8_t row = glyph[static_cast<size_t>(r)];
      if (row == 0) continue;
      const int py = y + r * ys;
      for (int c = 0; c < 8;) {
        if ((row & (0x80 >> c)) == 0) {
          ++c;
          continue;
        }
        const int first = c;
        while (c < 8 && (row & (0x80 >> c)) != 0) ++c;
        screen.FillBox(cell_x + first * xs, py, cell_x + c * xs - 1, py + ys - 1, colour);
      }
    }
    cell_x += 8 * xs;
  }
}

std::string NumberText(int16_t n) { return std::to_string(n); }

void ShadowText(platform::Screen& screen, std::string_view text, int x, int shadowY, int shadowColour, int faceY,
                int faceColour, int yscale) {
  DrawScaledText(screen, text, static_cast<int16_t>(x), static_cast<int16_t>(shadowY), static_cast<int16_t>(yscale),
                 1, static_cast<int16_t>(shadowColour));
  DrawScaledText(screen, text, static_cast<int16_t>(x), static_cast<int16_t>(faceY), static_cast<int16_t>(yscale), 1,
                 static_cast<int16_t>(faceColour));
}

}  // namespace morvante
