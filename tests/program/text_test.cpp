// Scaled bitmap text, checked by the pixels it leaves on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grafprin/grafprin.h"
#include "platform/font.h"
#include "tests/support/test_pc.h"

namespace {

using morvante::DrawScaledText;
using morvante::NumberText;
using testing_support::TestPc;

constexpr int kBackground = 3;

struct Bounds {
  int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
  int count = 0;
};

// The box around every pixel that is not the background.
Bounds DrawnBounds(const platform::Screen& screen) {
  Bounds b;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (screen.GetPixel(x, y) == kBackground) continue;
      b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
      b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
      ++b.count;
    }
  return b;
}

std::vector<int> AllPixels(const platform::Screen& screen) {
  std::vector<int> pixels;
  pixels.reserve(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixels.push_back(screen.GetPixel(x, y));
  return pixels;
}

class ScaledText : public ::testing::Test {
 protected:
  void SetUp() override {
    t.pf.screen.SetScreenMode(12);
    t.pf.screen.FillBox(0, 0, 639, 479, kBackground);
  }
  platform::Screen& screen() { return t.pf.screen; }
  TestPc t;
};

// Every glyph of the set, at scale 1: each set bit of each row is one pixel in the
// colour, each clear bit leaves the background.
TEST_F(ScaledText, EveryGlyphShowsItsFontBitsAtScaleOne) {
  for (int code = 0; code < 128; ++code) {
    const int x = (code % 64) * 10, y = 100 + (code / 64) * 10;
    DrawScaledText(screen(), std::string(1, static_cast<char>(code)), static_cast<int16_t>(x), static_cast<int16_t>(y),
                   1, 1, 12);
  }
  for (int code = 0; code < 128; ++code) {
    const int x = (code % 64) * 10, y = 100 + (code / 64) * 10;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const bool set = (platform::kFont8x8[static_cast<size_t>(code)][static_cast<size_t>(r)] & (0x80 >> c)) != 0;
        ASSERT_EQ(screen().GetPixel(x + c, y + r), set ? 12 : kBackground) << "code " << code << " row " << r;
      }
  }
}

// The vertical factor comes first: "A" with yscale 2 and xscale 3. Its top row is
// 0x30, columns 2 and 3, so the first box row spans x + 6 to x + 11 over two lines.
TEST_F(ScaledText, VerticalFactorComesBeforeTheHorizontal) {
  DrawScaledText(screen(), "A", 100, 50, 2, 3, 9);
  for (int x = 100; x < 124; ++x)
    for (int y = 50; y < 52; ++y) EXPECT_EQ(screen().GetPixel(x, y), (x >= 106 && x <= 111) ? 9 : kBackground) << x;
  const Bounds b = DrawnBounds(screen());
  EXPECT_EQ(b.x1, 100);
  EXPECT_EQ(b.y1, 50);
  EXPECT_LE(b.x2, 100 + 8 * 3 - 1);
  EXPECT_LE(b.y2, 50 + 8 * 2 - 1);
}

struct Extent {
  const char* text;
  int16_t yscale, xscale;
  int width, height;
};

class TextExtent : public ScaledText, public ::testing::WithParamInterface<Extent> {};

TEST_P(TextExtent, CoversItsCellsAndNoMore) {
  const Extent& e = GetParam();
  DrawScaledText(screen(), e.text, 40, 60, e.yscale, e.xscale, 0);
  const Bounds b = DrawnBounds(screen());
  ASSERT_GT(b.count, 0);
  // Both texts begin with a glyph that fills its cell's left column.
  EXPECT_EQ(b.x1, 40);
  EXPECT_GE(b.y1, 60);
  EXPECT_LE(b.x2, 40 + e.width - 1);
  EXPECT_LE(b.y2, 60 + e.height - 1);
  // The last glyph reaches into its own cell, which starts width / n to the left of
  // the end: no cell is skipped or added.
  const int cell = e.width / static_cast<int>(std::string(e.text).size());
  EXPECT_GE(b.x2, 40 + e.width - cell);
}

INSTANTIATE_TEST_SUITE_P(Captions, TextExtent,
                         ::testing::Values(Extent{"v 1.00", 1, 1, 48, 8}, Extent{"MORVANTE", 4, 3, 192, 32}));

TEST_F(ScaledText, EmptyTextDrawsNothing) {
  const auto before = AllPixels(screen());
  DrawScaledText(screen(), "", 10, 10, 3, 3, 0);
  EXPECT_EQ(AllPixels(screen()), before);
}

TEST_F(ScaledText, ScalesOfZeroOrBelowActAsOne) {
  DrawScaledText(screen(), "Wy", 200, 200, 1, 1, 5);
  const auto at_one = AllPixels(screen());
  for (const auto& [ys, xs] : std::vector<std::pair<int16_t, int16_t>>{{0, 0}, {-1, 1}, {1, -7}, {-32768, 0}}) {
    screen().FillBox(0, 0, 639, 479, kBackground);
    DrawScaledText(screen(), "Wy", 200, 200, ys, xs, 5);
    EXPECT_EQ(AllPixels(screen()), at_one) << ys << " " << xs;
  }
}

// A code of 128 or more takes the blank glyph: its cell stays empty and the following
// characters stay where they would be after a space.
TEST_F(ScaledText, UpperHalfCodesLeaveAnEmptyCell) {
  DrawScaledText(screen(), "A B", 100, 100, 2, 2, 1);
  const auto with_space = AllPixels(screen());
  for (const char high : {'\x80', '\xC4', '\xFF'}) {
    screen().FillBox(0, 0, 639, 479, kBackground);
    DrawScaledText(screen(), std::string("A") + high + "B", 100, 100, 2, 2, 1);
    EXPECT_EQ(AllPixels(screen()), with_space) << static_cast<int>(static_cast<uint8_t>(high));
  }
}

TEST_F(ScaledText, SecondDrawingLeavesOnlyItsColourOnSetPixels) {
  DrawScaledText(screen(), "HELP ME!", 300, 300, 1, 1, 4);
  const Bounds first = DrawnBounds(screen());
  DrawScaledText(screen(), "HELP ME!", 300, 300, 1, 1, 9);
  const Bounds second = DrawnBounds(screen());
  EXPECT_EQ(second.count, first.count);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_NE(screen().GetPixel(x, y), 4);
}

// The shadow drawn first stays visible where the face, one line higher, has no pixel.
TEST_F(ScaledText, ShadowShowsBelowTheFace) {
  DrawScaledText(screen(), "I", 50, 51, 1, 1, 8);
  DrawScaledText(screen(), "I", 50, 50, 1, 1, 0);
  // "I" is 0x78 on rows 0 and 6, 0x30 on rows 1 to 5, clear on row 7.
  EXPECT_EQ(screen().GetPixel(51, 50), 0);
  EXPECT_EQ(screen().GetPixel(51, 57), 8);  // the shadow's row 6 under the face's empty row 7
  EXPECT_EQ(screen().GetPixel(51, 51), 8);  // shadow row 0 beside the face's narrower row 1
  EXPECT_EQ(screen().GetPixel(52, 51), 0);
}

// A shadowed text is its shadow drawn, then its face: pixel for pixel, wherever the two
// lie, on the screen, across its top or bottom edge, or off it, at either scale.
TEST_F(ScaledText, ShadowTextIsTheShadowThenTheFace) {
  const struct {
    int x, shadow_y, face_y, yscale;
  } cases[] = {{50, 101, 100, 1}, {50, 100, 101, 1}, {-3, 0, -1, 1},   {630, 1, 0, 1},    {50, 472, 471, 1},
               {50, 473, 472, 1}, {50, 479, 478, 1}, {50, 481, 480, 1}, {50, 464, 463, 2}, {50, 465, 464, 2}};
  for (const auto& c : cases) {
    TestPc other;
    other.pf.screen.SetScreenMode(12);
    other.pf.screen.FillBox(0, 0, 639, 479, kBackground);
    DrawScaledText(other.pf.screen, "HQ|g", static_cast<int16_t>(c.x), static_cast<int16_t>(c.shadow_y),
                   static_cast<int16_t>(c.yscale), 1, 8);
    DrawScaledText(other.pf.screen, "HQ|g", static_cast<int16_t>(c.x), static_cast<int16_t>(c.face_y),
                   static_cast<int16_t>(c.yscale), 1, 0);
    screen().FillBox(0, 0, 639, 479, kBackground);
    morvante::ShadowText(screen(), "HQ|g", c.x, c.shadow_y, 8, c.face_y, 0, c.yscale);
    EXPECT_EQ(AllPixels(screen()), AllPixels(other.pf.screen)) << c.x << ' ' << c.shadow_y << ' ' << c.face_y;
  }
}

// Text running off the screen is clipped, and 16-bit places and scales do not wrap.
TEST_F(ScaledText, TextPastTheEdgesIsClipped) {
  DrawScaledText(screen(), "MORVANTE MORVANTE", 600, 470, 4, 4, 2);
  DrawScaledText(screen(), "MORVANTE", -100, -10, 4, 4, 2);
  DrawScaledText(screen(), "XX", 32767, 32767, 32767, 32767, 2);
  const Bounds b = DrawnBounds(screen());
  EXPECT_EQ(b.x1, 0);
  EXPECT_EQ(b.y1, 0);
  EXPECT_EQ(b.x2, 639);
  EXPECT_EQ(b.y2, 479);
  EXPECT_EQ(screen().GetPixel(320, 240), kBackground);
}

// A long text at a large scale runs far past any 16-bit place: the characters beyond
// the screen draw nothing, and none of them comes back onto it.
TEST_F(ScaledText, LongTextAtTheLargestScaleStaysOffTheScreen) {
  DrawScaledText(screen(), std::string(20000, 'A'), 0, 0, 1, 32767, 2);
  const Bounds b = DrawnBounds(screen());
  // Only the first A shows, and of it only column 0, which is set in rows 2 to 6
  // (CCh, CCh, FCh, CCh, CCh) and is 32767 pixels wide.
  EXPECT_EQ(b.x1, 0);
  EXPECT_EQ(b.x2, 639);
  EXPECT_EQ(b.y1, 2);
  EXPECT_EQ(b.y2, 6);
  EXPECT_EQ(b.count, 5 * 640);
}

TEST(NumberText, SignedDecimalWithoutBlanks) {
  const std::vector<std::pair<int16_t, std::string>> cases = {{7, "7"},   {-12, "-12"},     {0, "0"},
                                                              {15, "15"}, {32767, "32767"}, {-32768, "-32768"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(NumberText(n), text);
}

}  // namespace
