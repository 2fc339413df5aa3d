#include "pc/display.h"

// Minimal placeholder; the full adapter replaces it.
namespace pc {

const DacTable kDefaultPalette = {{{0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
                                   {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};

Display::Display() : pixels_(kWidth * kHeight, 0) {}
void Display::SetMode(uint8_t mode) { mode_ = mode; ++version_; }
uint8_t Display::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return pixels_[y * kWidth + x];
}
void Display::SetPixel(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[y * kWidth + x] = colour & 15;
  ++version_;
}
void Display::FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) SetPixel(x, y, colour);
}
void Display::SetDac(int index, uint8_t r, uint8_t g, uint8_t b) { dac_[index & 15] = {r, g, b}; ++version_; }
uint8_t Display::In(uint16_t) { return 0; }
void Display::Out(uint16_t, uint8_t) {}
void Display::Compose(uint8_t*, const PointerImage&) const {}

}  // namespace pc
