// The main screen's palette: every colour black while the screen is drawn, then the
// screen's own 16 colours at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "makescrn/makescrn.h"
#include "tests/browse/browse_support.h"

namespace {

using browse_test::Browser;

TEST(Palette, BlackOutThenTheScreenPaletteInIndexOrder) {
  Browser b;
  morvante::BlackOutPalette(b.t.pf.ports);
  // The whole DAC is checked, not just the 16 entries that the screen palette sets afterwards.
  for (const auto& e : b.t.machine.display.dac()) EXPECT_EQ(e, (pc::DacEntry{0, 0, 0}));
  morvante::SetScreenPalette(b.t.pf.ports);
  // Each entry is red, green, blue on the DAC's scale of 0 to 63, and its place in the array is
  // the colour number.
  const std::array<pc::DacEntry, 16> expected{{{0, 0, 0},
                                               {0, 0, 44},
                                               {0, 32, 0},
                                               {22, 32, 32},
                                               {40, 0, 0},
                                               {50, 10, 57},
                                               {53, 53, 25},
                                               {30, 30, 30},
                                               {37, 37, 37},
                                               {0, 0, 35},
                                               {0, 63, 0},
                                               {25, 43, 60},
                                               {50, 0, 3},
                                               {63, 23, 23},
                                               {49, 43, 8},
                                               {50, 50, 50}}};
  const auto& dac = b.t.machine.display.dac();
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(dac[i], expected[i]) << i;
  // The panel face (7) is darker than the shadow grey (8) on the screen itself.
  EXPECT_LT(dac[7][0], dac[8][0]);
}

TEST(MainScreen, DrawnUnderABlackPaletteShowsNothingUntilTheScreenPalette) {
  Browser b;
  // The black palette must come before the drawing. Compose looks pixels up in the DAC, so a
  // drawing step that loaded a colour of its own would show up as a byte other than 0.
  morvante::BlackOutPalette(b.t.pf.ports);
  morvante::DrawMainScreen(b.program);
  std::vector<uint8_t> rgb(640 * 480 * 3);
  b.t.machine.Compose(rgb.data());
  EXPECT_TRUE(std::all_of(rgb.begin(), rgb.end(), [](uint8_t v) { return v == 0; }));
  // Nothing is drawn again here: the pixels are already in place, and the palette alone makes them
  // visible.
  morvante::SetScreenPalette(b.t.pf.ports);
  b.t.machine.Compose(rgb.data());
  // Three bytes a pixel, row by row: row 300, column 5 starts at byte 576015, its red value.
  const size_t at = (300 * 640 + 5) * 3;  // the frame face, colour 7 (30, 30, 30)
  EXPECT_EQ(rgb[at], pc::DacTo8(30));
}

}  // namespace
