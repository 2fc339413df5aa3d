/*
 * Turns screenshots into palette indices that tests can compare: the loader fills the RGB buffer,
 * and the colour lookup matches its pixels against the converted palette.
 */
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include "host/png.h"

namespace testing_support {

std::array<uint8_t, 3> MainScreenRgb(int index) {
  static const int kPalette[16][3] = {{0, 0, 0},    {0, 0, 44},   {0, 32, 0},   {22, 32, 32}, {40, 0, 0}, {50, 10, 57},
                                      {53, 53, 25}, {30, 30, 30}, {37, 37, 37}, {0, 0, 35},   {0, 63, 0}, {25, 43, 60},
                                      {50, 0, 3},   {63, 23, 23}, {49, 43, 8},  {50, 50, 50}};
  // Adding 31, half the divisor, rounds to nearest: 32 gives 8191 / 63 = 130, and 63 gives 255.
  const auto to8 = [](int v) { return static_cast<uint8_t>((v * 255 + 31) / 63); };
  return {to8(kPalette[index][0]), to8(kPalette[index][1]), to8(kPalette[index][2])};
}

int Screenshot::Colour(int x, int y) const {
  const size_t at = At(x, y);
  // The match is exact, so a channel off by one yields -1.
  for (int i = 0; i < 16; ++i) {
    const auto c = MainScreenRgb(i);
    if (rgb[at] == c[0] && rgb[at + 1] == c[1] && rgb[at + 2] == c[2]) return i;
  }
  return -1;
}

Screenshot LoadScreenshot(const std::filesystem::path& file) {
  Screenshot s;
  int w = 0, h = 0;
  EXPECT_TRUE(host::ReadPng(file.string(), s.rgb, w, h)) << file;
  EXPECT_TRUE(w == 640 && h == 480) << file << ": " << w << " x " << h;
  // EXPECT lets the test run on, so the black buffer keeps later pixel reads in range.
  if (w != 640 || h != 480) s.rgb.assign(640 * 480 * 3, 0);
  return s;
}

}  // namespace testing_support
