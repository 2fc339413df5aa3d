#include "pc/display.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace pc {
namespace {

// Stores `width` (at least 5) bytes of `colour` from `row` on: whole words, the last
// one overlapping the row's end. The compiler makes a memset of a length it cannot see
// but knows to be short into a `rep stos`, whose start costs more than the store of
// such a row; the screens fill some 24,000 rows at start-up.
void FillRow(uint8_t* row, size_t width, uint8_t colour) {
  if (width < 8) {
    const uint32_t word = 0x01010101u * colour;
    std::memcpy(row, &word, 4);
    std::memcpy(row + width - 4, &word, 4);
    return;
  }
  const uint64_t word = 0x0101010101010101ull * colour;
  if (width < 16) {
    std::memcpy(row, &word, 8);
    std::memcpy(row + width - 8, &word, 8);
    return;
  }
  // Rows of 16 and more, most of the bytes filled: 16 at a time.
  uint64_t pair[2] = {word, word};
  size_t x = 0;
  for (; x + 16 <= width; x += 16) std::memcpy(row + x, pair, 16);
  if (x < width) std::memcpy(row + width - 16, pair, 16);
}

}  // namespace

// DacTo8 widens these 6-bit levels for output: 21 gives 85, 42 gives (42 * 255 + 31) / 63 = 170,
// and 63 gives 255.
const DacTable kDefaultPalette = {{{0, 0, 0},
                                   {0, 0, 42},
                                   {0, 42, 0},
                                   {0, 42, 42},
                                   {42, 0, 0},
                                   {42, 0, 42},
                                   {42, 21, 0},
                                   {42, 42, 42},
                                   {21, 21, 21},
                                   {21, 21, 63},
                                   {21, 63, 21},
                                   {21, 63, 63},
                                   {63, 21, 21},
                                   {63, 21, 63},
                                   {63, 63, 21},
                                   {63, 63, 63}}};

Display::Display() {
  // Zeroed a row at a time, as ClearPixels does, not by one memset of the whole.
  pixels_.reserve(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) pixels_.insert(pixels_.end(), kWidth, uint8_t{0});
}

void Display::ClearPixels() {
  if (uniform_ == 0) return;
  uniform_ = 0;
  // A row at a time: one memset of the whole screen is a string store that leaves
  // its lines out of the cache, where the screen drawn next must fetch them again.
  for (int y = 0; y < kHeight; ++y) FillRow(pixels_.data() + static_cast<size_t>(y) * kWidth, kWidth, 0);
}

void Display::SetMode(uint8_t mode) {
  // Leaving graphics for text keeps a copy of what showed: a later clear of the text
  // screen must not reach the picture that a screenshot at the end will show.
  if (graphics() && !(mode == 0x12 || mode == 0x13)) {
    last_pixels_ = pixels_;
    last_dac_ = dac_;
    have_last_graphics_ = true;
  }
  mode_ = mode;
  if (mode == 0x12) {
    ClearPixels();
    dac_ = kDefaultPalette;
  }
  // A mode set starts the DAC's three-write cycle afresh.
  write_component_ = 0;
  read_component_ = 0;
  ++version_;
  DamageAll();
}

uint8_t Display::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return pixels_[static_cast<size_t>(y) * kWidth + x];
}

void Display::SetPixel(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[static_cast<size_t>(y) * kWidth + x] = colour & 15;
  if ((colour & 15) != uniform_) uniform_ = -1;
  ++version_;
  Damage(x, y, x, y);
}

void Display::FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const uint8_t c = colour & 15;
  if (c == uniform_) return;  // every pixel has that colour already
  uniform_ = x1 == 0 && y1 == 0 && x2 == kWidth - 1 && y2 == kHeight - 1 ? c : -1;
  // The program fills thousands of small boxes (every list row, every grid cell), a
  // row at a time. The lines of its frames and panels are boxes one or a few pixels
  // wide, mostly upright: their rows are stored directly.
  const size_t width = static_cast<size_t>(x2 - x1 + 1);
  uint8_t* row = pixels_.data() + static_cast<size_t>(y1) * kWidth + x1;
  if (width <= 4) {
    for (int y = y1; y <= y2; ++y, row += kWidth) {
      row[0] = c;
      if (width > 1) row[1] = c;
      if (width > 2) row[2] = c;
      if (width > 3) row[3] = c;
    }
  } else {
    for (int y = y1; y <= y2; ++y, row += kWidth) FillRow(row, width, c);
  }
  ++version_;
  Damage(x1, y1, x2, y2);
}

void Display::PutRect(int x, int y, int width, int height, const uint8_t* colours) {
  const int x1 = std::max(x, 0), y1 = std::max(y, 0);
  const int x2 = std::min(x + width, kWidth) - 1, y2 = std::min(y + height, kHeight) - 1;
  if (x1 > x2 || y1 > y2) return;
  for (int row = y1; row <= y2; ++row) {
    const uint8_t* from = colours + static_cast<size_t>(row - y) * static_cast<size_t>(width) + (x1 - x);
    uint8_t* to = pixels_.data() + static_cast<size_t>(row) * kWidth + x1;
    for (int i = 0; i <= x2 - x1; ++i) to[i] = from[i] & 15;
  }
  uniform_ = -1;
  ++version_;
  Damage(x1, y1, x2, y2);
}

void Display::PaintMask(int x, int y, int width, int height, const uint8_t* mask, uint8_t colour) {
  const int x1 = std::max(x, 0), y1 = std::max(y, 0);
  const int x2 = std::min(x + width, kWidth) - 1, y2 = std::min(y + height, kHeight) - 1;
  if (x1 > x2 || y1 > y2) return;
  const uint8_t c = colour & 15;
  for (int row = y1; row <= y2; ++row) {
    const uint8_t* from = mask + static_cast<size_t>(row - y) * static_cast<size_t>(width) + (x1 - x);
    uint8_t* to = pixels_.data() + static_cast<size_t>(row) * kWidth + x1;
    for (int i = 0; i <= x2 - x1; ++i) to[i] = from[i] != 0 ? c : to[i];
  }
  uniform_ = -1;
  ++version_;
  Damage(x1, y1, x2, y2);
}

// Loads the register directly, so a three-write cycle under way at the ports keeps its place.
void Display::SetDac(int index, uint8_t r, uint8_t g, uint8_t b) {
  if (index < 0 || index >= 16) return;
  dac_[static_cast<size_t>(index)] = {static_cast<uint8_t>(r & 63), static_cast<uint8_t>(g & 63),
                                      static_cast<uint8_t>(b & 63)};
  ++version_;
  DamageAll();
}

DacEntry& Display::Register(uint8_t index) {
  // Indices 16 to 255 map to slots 0 to 239, so every 8-bit index has a register and no range
  // check is needed.
  return index < 16 ? dac_[index] : upper_dac_[static_cast<size_t>(index - 16)];
}

uint8_t Display::In(uint16_t port) {
  switch (port) {
    case 0x3C7: return dac_state_;
    case 0x3C8: return write_index_;
    case 0x3C9: {
      const uint8_t value = Register(read_index_)[static_cast<size_t>(read_component_)];
      if (++read_component_ == 3) {
        read_component_ = 0;
        // As an 8-bit value the index wraps from 255 to 0. Reads and writes have separate indices
        // and component counters, so one does not disturb the other's cycle.
        ++read_index_;
      }
      return value;
    }
    default: return 0xFF;
  }
}

void Display::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C7:
      read_index_ = value;
      read_component_ = 0;
      dac_state_ = 3;
      break;
    case 0x3C8:
      write_index_ = value;
      // A new index drops a cycle left unfinished; its values in pending_ are overwritten by the
      // next three writes.
      write_component_ = 0;
      dac_state_ = 0;
      break;
    case 0x3C9:
      pending_[static_cast<size_t>(write_component_)] = value & 63;
      if (++write_component_ == 3) {
        // The register takes all three values at once, with the blue write.
        write_component_ = 0;
        Register(write_index_) = pending_;
        // Only the first 16 registers colour pixels, so a write to a higher one leaves the version
        // and the damage alone.
        if (write_index_ < 16) {
          ++version_;
          DamageAll();
        }
        ++write_index_;
      }
      break;
    default: break;
  }
}

namespace {

// The whole pointer, 16 x 16 pixels with its hot spot at (x, y), over the screen
// already composed: each pixel's colour index goes through the screen mask (AND) and
// the pointer mask (XOR), each bit standing for all four bits of the index. Put(at,
// index) stores the pointer's pixel at offset `at` of the screen.
template <typename PutPixel>
void CompositePointer(const std::vector<uint8_t>& pixels, const PointerImage& pointer, PutPixel put) {
  for (int row = 0; row < 16; ++row) {
    // The hot spot, not the image's corner, lies at (x, y). Near an edge part of the image falls
    // outside: with x = 2 and hot_x = 5, columns 0 to 2 are skipped.
    const int sy = pointer.y - pointer.hot_y + row;
    if (sy < 0 || sy >= Display::kHeight) continue;
    for (int col = 0; col < 16; ++col) {
      const int sx = pointer.x - pointer.hot_x + col;
      if (sx < 0 || sx >= Display::kWidth) continue;
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
      const size_t at = static_cast<size_t>(sy) * Display::kWidth + static_cast<size_t>(sx);
      uint8_t index = pixels[at];
      // Screen bit 1 with pointer bit 0 keeps the pixel; 0 and 0 give index 0, 0 and 1 give 15,
      // and 1 and 1 invert it, so 6 becomes 9. The result stays within 0 to 15 because stored
      // pixels do.
      index &= (pointer.screen_mask[static_cast<size_t>(row)] & bit) ? 15 : 0;
      index ^= (pointer.pointer_mask[static_cast<size_t>(row)] & bit) ? 15 : 0;
      put(at, index);
    }
  }
}

}  // namespace

Colours Display::ShownColours() const {
  Colours colours{};
  if (!graphics() && !have_last_graphics_) return colours;
  // In text mode the saved DAC counts, so colours written after leaving graphics do not recolour
  // the saved picture.
  const DacTable& dac = graphics() ? dac_ : last_dac_;
  for (size_t i = 0; i < 16; ++i)
    for (size_t c = 0; c < 3; ++c) colours[i][c] = DacTo8(dac[i][c]);
  return colours;
}

void Display::Compose(uint8_t* rgb, const PointerImage& pointer) const {
  const size_t count = static_cast<size_t>(kWidth) * kHeight;
  if (!graphics() && !have_last_graphics_) {
    std::memset(rgb, 0, count * 3);
    return;
  }
  const std::vector<uint8_t>& pixels = graphics() ? pixels_ : last_pixels_;
  const Colours colours = ShownColours();
  // Each pixel as one 4-byte store whose fourth byte the next pixel overwrites; the last
  // pixel, which has no next, takes its three bytes alone.
  std::array<uint32_t, 16> words{};
  for (size_t i = 0; i < 16; ++i) std::memcpy(&words[i], colours[i].data(), 3);
  for (size_t i = 0; i + 1 < count; ++i) std::memcpy(rgb + i * 3, &words[pixels[i] & 15], 4);
  std::memcpy(rgb + (count - 1) * 3, colours[pixels[count - 1] & 15].data(), 3);
  // The pointer is worked out from pixels_, not from rgb, because its masks act on colour indices.
  if (graphics() && pointer.visible)
    CompositePointer(pixels_, pointer, [&](size_t at, uint8_t index) { std::memcpy(rgb + at * 3, colours[index].data(), 3); });
}

void Display::ComposeIndexed(uint8_t* indices, Colours& colours, const PointerImage& pointer) const {
  const size_t count = static_cast<size_t>(kWidth) * kHeight;
  colours = ShownColours();
  if (!graphics() && !have_last_graphics_) {
    std::memset(indices, 0, count);
    return;
  }
  const std::vector<uint8_t>& pixels = graphics() ? pixels_ : last_pixels_;
  // Copied without a mask: each drawing call has already reduced its colours to 0..15.
  std::memcpy(indices, pixels.data(), count);
  if (graphics() && pointer.visible) CompositePointer(pixels_, pointer, [&](size_t at, uint8_t index) { indices[at] = index; });
}

std::vector<uint8_t> Display::TakeComposed(Colours& colours, const PointerImage& pointer) {
  colours = ShownColours();
  if (!graphics() && !have_last_graphics_) return std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight, 0);
  if (!graphics()) return std::move(last_pixels_);
  uniform_ = -1;
  if (pointer.visible) CompositePointer(pixels_, pointer, [&](size_t at, uint8_t index) { pixels_[at] = index; });
  return std::move(pixels_);
}

// Pointer moves are not included, as the pointer is an argument of the composing calls and not
// part of the display's state.
FrameRect Display::TakeDamage() const {
  FrameRect r;
  if (damage_x1_ <= damage_x2_ && damage_y1_ <= damage_y2_)
    r = FrameRect{damage_x1_, damage_y1_, damage_x2_ - damage_x1_ + 1, damage_y2_ - damage_y1_ + 1};
  // Reversed extremes stand for no damage, and the first Damage call then takes its own bounds
  // through min and max.
  damage_x1_ = damage_y1_ = INT_MAX;
  damage_x2_ = damage_y2_ = INT_MIN;
  return r;
}

void Display::ComposeRect(uint32_t* pixels, const FrameRect& r, const PointerImage& pointer) const {
  const int x1 = std::max(r.x, 0), y1 = std::max(r.y, 0);
  // These ends are exclusive, unlike those in PutRect.
  const int x2 = std::min(r.x + r.w, kWidth), y2 = std::min(r.y + r.h, kHeight);
  if (x1 >= x2 || y1 >= y2) return;
  std::array<uint32_t, 16> words{};
  const Colours colours = ShownColours();
  // Default colour 6, {42, 21, 0}, becomes 170, 85, 0 and so the word 0x00AA5500.
  for (size_t i = 0; i < 16; ++i) words[i] = uint32_t{colours[i][0]} << 16 | uint32_t{colours[i][1]} << 8 | colours[i][2];
  const bool any = graphics() || have_last_graphics_;
  const std::vector<uint8_t>& shown = graphics() ? pixels_ : last_pixels_;
  for (int y = y1; y < y2; ++y) {
    // `pixels` is the whole screen's buffer, so rows are found by screen position and not from the
    // rectangle's corner.
    uint32_t* out = pixels + static_cast<size_t>(y) * kWidth;
    if (!any) {
      std::fill(out + x1, out + x2, 0u);
      continue;
    }
    const uint8_t* in = shown.data() + static_cast<size_t>(y) * kWidth;
    for (int x = x1; x < x2; ++x) out[x] = words[in[x] & 15];
  }
  if (!graphics() || !pointer.visible) return;
  CompositePointer(pixels_, pointer, [&](size_t at, uint8_t index) {
    // Turns the offset back into a position, 1285 into x = 5, y = 2, so that the part of the
    // pointer outside the rectangle is not written.
    const int x = static_cast<int>(at % kWidth), y = static_cast<int>(at / kWidth);
    if (x >= x1 && x < x2 && y >= y1 && y < y2) pixels[at] = words[index];
  });
}

}  // namespace pc
