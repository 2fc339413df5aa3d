#include "grafprin/grafprin.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/font.h"

// Every caption of the program goes through DrawScaledText: the 8 x 8 character set
// blown up by whole factors. The part of the text that lies on the screen is laid out
// as a mask of its set glyph pixels and painted in one go. Clear bits paint nothing, so
// text has no background and a shadow drawn first stays visible around the face drawn
// over it.
namespace morvante {
namespace {

// The mask bytes of a glyph row's 8 places, its high bit first.
constexpr std::array<std::array<uint8_t, 8>, 256> kSpread = [] {
  std::array<std::array<uint8_t, 8>, 256> spread{};
  for (size_t bits = 0; bits < 256; ++bits)
    for (size_t c = 0; c < 8; ++c) spread[bits][c] = (bits & (0x80u >> c)) != 0 ? 1 : 0;
  return spread;
}();

}  // namespace

namespace {

// The part of a text that lies on the screen, as the mask of its set glyph pixels with
// the screen place of the mask's top left corner; empty when no part lies on it.
struct TextMask {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> mask;
  bool painted = false;  // any pixel set
};

TextMask LayOut(std::string_view text, int x, int y, int yscale, int xscale) {
  using platform::Screen;
  TextMask out;
  const int xs = xscale < 1 ? 1 : xscale;
  const int ys = yscale < 1 ? 1 : yscale;
  // Work in 64 bits: a long text at a large scale runs far past the screen, which
  // shows only what lies on it.
  const int64_t cell = 8 * int64_t{xs};
  const int left = std::max<int>(x, 0), top = std::max<int>(y, 0);
  const int right = static_cast<int>(std::min<int64_t>(x + cell * static_cast<int64_t>(text.size()), Screen::kWidth));
  const int bottom = static_cast<int>(std::min<int64_t>(y + 8 * int64_t{ys}, Screen::kHeight));
  if (left >= right || top >= bottom) return out;
  const int width = right - left, height = bottom - top;
  out.left = left, out.top = top, out.width = width, out.height = height;
  out.mask.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  std::vector<uint8_t>& mask = out.mask;
  bool painted = false;
  // Only the characters whose cells reach the screen.
  const size_t first = static_cast<size_t>((left - x) / cell);
  const size_t last = static_cast<size_t>((right - 1 - x) / cell);
  // Text at factor 1 whose cells lie wholly on the screen, as the names in the lists and
  // under the icons (some thousand characters in a start-up): each cell's eight rows go
  // in as they are, a blank row's zeros too, with none of the clipping below.
  if (xs == 1 && ys == 1 && x >= 0 && y >= 0 && right == x + static_cast<int>(cell * static_cast<int64_t>(text.size())) &&
      bottom == y + 8) {
    for (size_t k = 0; k < text.size(); ++k) {
      const auto code = static_cast<uint8_t>(text[k]);
      const platform::Glyph& glyph = platform::kFont8x8[code < 128 ? code : 0];
      uint8_t* at = mask.data() + 8 * k;
      for (size_t r = 0; r < 8; ++r) {
        painted = painted || glyph[r] != 0;
        std::memcpy(at + r * static_cast<size_t>(width), kSpread[glyph[r]].data(), 8);
      }
    }
    out.painted = painted;
    return out;
  }
  for (size_t k = first; k <= last; ++k) {
    const auto code = static_cast<uint8_t>(text[k]);
    // The set has codes 0 to 127 only; the upper half takes the blank glyph 0, so the
    // cell stays empty and the characters after it keep their places.
    const platform::Glyph& glyph = platform::kFont8x8[code < 128 ? code : 0];
    const int cell_x = x + static_cast<int>(cell * static_cast<int64_t>(k));
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = glyph[static_cast<size_t>(r)];
      if (bits == 0) continue;
      const int y1 = std::max(y + r * ys, top), y2 = std::min(y + (r + 1) * ys, bottom);
      if (y1 >= y2) continue;
      // The glyph row's first screen row, then copies of it for the rest of the factor.
      uint8_t* line = mask.data() + static_cast<size_t>(y1 - top) * static_cast<size_t>(width);
      if (xs == 1 && cell_x >= left && cell_x + 8 <= right) {
        // A whole row of a cell at the factor 1, the common case: its 8 places at once.
        std::memcpy(line + (cell_x - left), kSpread[bits].data(), 8);
        painted = true;
      } else {
        for (int c = 0; c < 8; ++c) {
          if ((bits & (0x80 >> c)) == 0) continue;
          const int x1 = std::max(cell_x + c * xs, left), x2 = std::min(cell_x + (c + 1) * xs, right);
          for (int px = x1; px < x2; ++px) line[px - left] = 1;
          painted = painted || x1 < x2;
        }
      }
      const int from = std::max(cell_x, left) - left, to = std::min(cell_x + static_cast<int>(cell), right) - left;
      for (int py = y1 + 1; py < y2; ++py)
        std::copy(line + from, line + to, line + static_cast<size_t>(py - y1) * static_cast<size_t>(width) + from);
    }
  }
  out.painted = painted;
  return out;
}

// True when the text's rows at y lie on the screen, none cut off.
bool WhollyOnScreenVertically(int y, int yscale) {
  return y >= 0 && y + 8 * std::max(yscale, 1) <= platform::Screen::kHeight;
}

}  // namespace

void DrawScaledText(platform::Screen& screen, std::string_view text, int16_t x, int16_t y, int16_t yscale,
                    int16_t xscale, int16_t colour) {
  const TextMask laid = LayOut(text, x, y, yscale, xscale);
  if (laid.painted) screen.PaintMask(laid.left, laid.top, laid.width, laid.height, laid.mask.data(), colour);
}

std::string NumberText(int16_t n) { return std::to_string(n); }

void ShadowText(platform::Screen& screen, std::string_view text, int x, int shadowY, int shadowColour, int faceY,
                int faceColour, int yscale) {
  const auto xy = [](int v) { return static_cast<int16_t>(v); };
  if (!WhollyOnScreenVertically(xy(shadowY), xy(yscale)) || !WhollyOnScreenVertically(xy(faceY), xy(yscale))) {
    DrawScaledText(screen, text, xy(x), xy(shadowY), xy(yscale), 1, xy(shadowColour));
    DrawScaledText(screen, text, xy(x), xy(faceY), xy(yscale), 1, xy(faceColour));
    return;
  }
  // Both lie on the screen from top to bottom, so both are the same mask, one above the
  // other: it is laid out once and painted twice.
  const TextMask laid = LayOut(text, xy(x), xy(faceY), xy(yscale), 1);
  if (!laid.painted) return;
  screen.PaintMask(laid.left, xy(shadowY), laid.width, laid.height, laid.mask.data(), shadowColour);
  screen.PaintMask(laid.left, xy(faceY), laid.width, laid.height, laid.mask.data(), faceColour);
}

}  // namespace morvante
