#pragma once
// The display adapter: a 640 x 480 framebuffer of palette indices and the DAC
// registers that turn an index into a colour.
//   Mode 12h: 640 x 480, 16 colours. Setting it clears the screen to colour 0 and loads
//             the standard VGA default 16-colour palette.
//   Mode 13h: set only for an instant, to reset; the framebuffer is left alone.
//   Mode 0:   text. Nothing graphic shows on a text screen, but the last graphics
//             screen (its pixels and DAC as they were when text mode came in) is kept,
//             so that a screenshot taken after the program's exit still has a picture.
// DAC ports: 3C8h takes the write index; then three writes to 3C9h give red, green and
// blue (6 bits each, the upper two bits dropped), the register is loaded with the
// blue write and the index moves on by one. 3C7h sets a read index; three reads of
// 3C9h give red, green and blue of it and the index moves on the same way. Reading
// 3C8h gives the write index, reading 3C7h the DAC state (0 after a write index, 3
// after a read index). Palette index i shows DAC register i; registers 16 to 255 hold
// what is written to them and read it back, but show nowhere.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "pc/host.h"
#include "pc/ports.h"

namespace pc {

using DacEntry = std::array<uint8_t, 3>;  // red, green, blue, 0..63
using DacTable = std::array<DacEntry, 16>;

// The mouse pointer as the display composites it over the screen; never written
// into the framebuffer. Bit 15 of each mask word is the leftmost pixel of its row.
struct PointerImage {
  bool visible = false;
  int x = 0;
  int y = 0;
  int hot_x = 0;
  int hot_y = 0;
  std::array<uint16_t, 16> screen_mask{};
  std::array<uint16_t, 16> pointer_mask{};
  friend bool operator==(const PointerImage&, const PointerImage&) = default;
};

// The standard VGA default palette of the 16-colour modes, 6-bit.
extern const DacTable kDefaultPalette;

// 6-bit DAC value to 8-bit: (v * 255 + 31) / 63.
inline uint8_t DacTo8(uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); }

class Display : public PortDevice {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  Display();

  // 12h and 13h are graphics modes; every other mode number is text.
  void SetMode(uint8_t mode);
  uint8_t mode() const { return mode_; }
  bool graphics() const { return mode_ == 0x12 || mode_ == 0x13; }

  // Clipped to the screen (outside it reads 0 and writes nothing); colours are taken
  // modulo 16.
  uint8_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint8_t colour);
  // The filled rectangle between two corners (in any order, edges included), clipped.
  void FillRect(int x1, int y1, int x2, int y2, uint8_t colour);
  // A block of width x height colours, row after row, with its top left at (x, y), clipped.
  void PutRect(int x, int y, int width, int height, const uint8_t* colours);
  // Over a block of width x height, row after row, with its top left at (x, y): each
  // pixel whose mask byte is not 0 takes the colour, the others keep theirs. Clipped.
  void PaintMask(int x, int y, int width, int height, const uint8_t* mask, uint8_t colour);
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  const DacTable& dac() const { return dac_; }
  // Values are taken modulo 64; indices outside 0..15 are ignored.
  void SetDac(int index, uint8_t r, uint8_t g, uint8_t b);

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  // Moves on whenever what shows may have changed: pixels, DAC, mode.
  uint64_t version() const { return version_; }

  // What shows, as 640 * 480 * 3 bytes of RGB, with the pointer on top. In text mode,
  // the last graphics screen (without the pointer) when there was one, else black.
  void Compose(uint8_t* rgb, const PointerImage& pointer) const;
  // The same picture as 640 * 480 colour indices (0..15) and the colours they show:
  // pixel i of Compose is colours[indices[i]]. A quarter of the bytes of the RGB form.
  void ComposeIndexed(uint8_t* indices, Colours& colours, const PointerImage& pointer) const;
  // The rectangle that holds every pixel that may have changed since the last call
  // (empty when none did; the whole screen after a change of mode or colours). The
  // front end that shows the screen asks it, so it is bookkeeping of that one front
  // end's, and asking changes nothing that shows.
  FrameRect TakeDamage() const;
  // Writes the rectangle `r` of what Compose shows into `pixels` (640 * 480 words
  // 0x00RRGGBB), the pointer on top within the rectangle.
  void ComposeRect(uint32_t* pixels, const FrameRect& r, const PointerImage& pointer) const;
  // The display's last act: what ComposeIndexed would give, made in the framebuffer
  // itself and handed over, without a copy of the picture. The display shows nothing
  // after it; only its destruction may follow.
  std::vector<uint8_t> TakeComposed(Colours& colours, const PointerImage& pointer);

 private:
  DacEntry& Register(uint8_t index);
  // Every pixel colour 0.
  void ClearPixels();
  // The 8-bit form of the DAC that shows (the last graphics screen's in text mode);
  // all black when nothing graphic has shown.
  Colours ShownColours() const;

  uint8_t mode_ = 0x03;
  std::vector<uint8_t> pixels_;
  DacTable dac_{};
  // Registers 16 to 255: kept only so that what is written reads back.
  std::array<DacEntry, 240> upper_dac_{};
  uint8_t write_index_ = 0;
  uint8_t read_index_ = 0;
  int write_component_ = 0;
  int read_component_ = 0;
  DacEntry pending_{};
  uint8_t dac_state_ = 0;
  uint64_t version_ = 1;
  // Since the last TakeDamage: the changed pixels' bounds (x1 > x2 when none), or all.
  void Damage(int x1, int y1, int x2, int y2) {
    damage_x1_ = std::min(damage_x1_, x1);
    damage_y1_ = std::min(damage_y1_, y1);
    damage_x2_ = std::max(damage_x2_, x2);
    damage_y2_ = std::max(damage_y2_, y2);
  }
  void DamageAll() { Damage(0, 0, kWidth - 1, kHeight - 1); }
  mutable int damage_x1_ = 0, damage_y1_ = 0, damage_x2_ = kWidth - 1, damage_y2_ = kHeight - 1;
  // The one colour that every pixel has, or -1 when they differ. A fill in that colour,
  // or a clear of a screen all colour 0, changes nothing and is left out: the program
  // sets a mode (which clears), clears the screen and then fills it whole, three
  // passes over the 300 KB where one shows.
  int uniform_ = 0;
  bool have_last_graphics_ = false;
  std::vector<uint8_t> last_pixels_;
  DacTable last_dac_{};
};

}  // namespace pc
