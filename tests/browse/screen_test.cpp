// The main screen's frames, panels, list columns and palettes, at the coordinates the
// screen is drawn at.
#include <gtest/gtest.h>

#include <algorithm>

#include "makescrn/makescrn.h"
#include "panes/iconlist.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"
#include "tests/browse/browse_support.h"

namespace {

using browse_test::Browser;
using morvante::ClearListRows;
using morvante::DrawRaisedPanel;

struct Px {
  int x, y, colour;
};

void ExpectPixels(const Browser& b, const std::vector<Px>& pixels) {
  for (const auto& p : pixels) EXPECT_EQ(b.Pixel(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
}

TEST(RaisedPanel, FiveOutlinesThenAFaceWithABlackEdgeAndTheOwnEdgeLeftAlone) {
  Browser b;
  b.t.pf.screen.FillBox(0, 0, 100, 100, 9);
  DrawRaisedPanel(b.t.pf.screen, 10, 20, 60, 90);
  ExpectPixels(b, {
                      {10, 20, 9}, {60, 90, 9}, {35, 20, 9}, {10, 50, 9},  // own edge untouched
                      {11, 21, 0}, {59, 89, 0}, {35, 21, 0},               // x1+1
                      {12, 22, 7}, {35, 88, 7},                            // x1+2
                      {13, 23, 8}, {57, 50, 8},                            // x1+3
                      {14, 24, 3}, {35, 86, 3},                            // x1+4
                      {15, 25, 14}, {55, 50, 14},                          // x1+5
                      {16, 26, 0}, {54, 84, 0}, {16, 50, 0},               // the face's outline
                      {17, 27, 7}, {35, 50, 7}, {53, 83, 7},               // the face
                  });
}

TEST(ClearListRows, SevenRowsSharingTheirBorderLines) {
  Browser b;
  b.t.pf.screen.FillBox(0, 0, 200, 120, 12);
  ClearListRows(b.t.pf.screen, 71, 209);
  ExpectPixels(b, {{71, 24, 8},  {209, 24, 8}, {100, 24, 8}, {100, 34, 8}, {100, 44, 8}, {100, 94, 8},
                   {71, 60, 8},  {209, 60, 8}, {100, 25, 7}, {100, 33, 7}, {72, 35, 7},  {208, 93, 7},
                   {100, 23, 12}, {100, 95, 12}, {70, 50, 12}});
  for (int row = 1; row <= 7; ++row) {
    const int top = 24 + 10 * (row - 1);
    EXPECT_EQ(b.Pixel(150, top), 8);
    for (int y = top + 1; y < top + 10; ++y) EXPECT_EQ(b.Pixel(150, y), 7) << y;
  }
}

// Frame, panels and buttons of the finished screen, away from every text.
TEST(MainScreen, FramesPanelsAndButtonsWhereTheLayoutPutsThem) {
  Browser b;
  b.program.backgroundColour = 15;
  morvante::DrawMainScreen(b.program);
  ExpectPixels(b, {
                      // outer frame
                      {0, 0, 8}, {639, 479, 8}, {1, 200, 0}, {2, 200, 14}, {3, 300, 8}, {4, 300, 0},
                      {320, 2, 14}, {320, 477, 14}, {637, 240, 14}, {5, 300, 7}, {634, 300, 7},
                      // divider between the icon areas
                      {318, 300, 7}, {319, 300, 0}, {320, 300, 7}, {319, 101, 0}, {319, 452, 0},
                      // bottom strip: an empty outline
                      {73, 453, 0}, {570, 475, 0}, {300, 453, 0}, {300, 475, 0}, {300, 464, 7},
                      // icon areas inside their black frames
                      {7, 103, 0}, {316, 450, 0}, {322, 103, 0}, {632, 450, 0}, {100, 300, 15}, {500, 300, 15},
                      {315, 449, 15}, {631, 449, 15},
                      // left drive arrows and the line between UP and DN
                      {5, 5, 0}, {6, 6, 7}, {7, 7, 8}, {8, 8, 3}, {9, 9, 14}, {10, 10, 0}, {11, 54, 0}, {21, 54, 0},
                      {16, 60, 7},
                      // drive list groove and rows
                      {32, 21, 0}, {40, 22, 3}, {60, 23, 0}, {33, 24, 8}, {59, 94, 8}, {35, 31, 7},
                      // the dark strip beside the left drive list
                      {64, 50, 0}, {65, 50, 0}, {66, 50, 7}, {67, 50, 8},
                      // the dark strip between the left directory list and its arrows
                      {214, 50, 0}, {215, 50, 0}, {216, 50, 7},
                      // left directory rows and divider
                      {71, 24, 8}, {209, 94, 8}, {140, 60, 8}, {200, 60, 7},
                      // left directory arrows line
                      {221, 54, 0}, {231, 54, 0},
                      // right directory arrows: no strip before the directory list
                      {423, 50, 0}, {424, 50, 0}, {425, 50, 7}, {426, 50, 8}, {408, 54, 0}, {418, 54, 0},
                      {430, 24, 8}, {568, 94, 8}, {499, 60, 8},
                      // right drive list and its strip at the right edge
                      {581, 24, 8}, {607, 94, 8}, {612, 50, 0}, {613, 50, 0}, {614, 50, 7}, {619, 54, 0}, {629, 54, 0},
                      // page-button panels with the line between UP and DN
                      {4, 453, 0}, {38, 458, 0}, {38, 470, 0}, {566, 453, 0}, {600, 458, 0}, {600, 470, 0},
                      // button column frame
                      {236, 50, 0}, {402, 50, 0}, {300, 100, 0}, {300, 5, 0},
                  });
}

TEST(MainScreen, EveryButtonIsAFrameOfGreyWithAGreyRowBetweenTwoButtons) {
  Browser b;
  morvante::DrawMainScreen(b.program);
  for (int ty : {32, 46, 60, 74, 88}) {
    SCOPED_TRACE(ty);
    ExpectPixels(b, {{267, ty - 3, 0}, {367, ty + 9, 0}, {267, ty + 3, 0}, {367, ty + 3, 0},
                     {268, ty - 2, 7}, {366, ty + 8, 7}, {300, ty - 2, 7}, {300, ty + 8, 7},
                     {269, ty + 3, 8}, {365, ty + 3, 8}, {270, ty - 1, 8}});
  }
  for (int y : {42, 56, 70, 84}) {
    SCOPED_TRACE(y);
    for (int x = 267; x <= 367; ++x) EXPECT_EQ(b.Pixel(x, y), 7) << x;
    EXPECT_EQ(b.Pixel(300, y - 1), 0);
    EXPECT_EQ(b.Pixel(300, y + 1), 0);
  }
}

// Both panes start on one folder: the right grid, drawn from the left one's pictures,
// is what a reading of the folder's icon files shows there, the place of a file that
// is no icon (the wrong size) empty in both.
TEST(MainScreen, TheRightGridStartsAsAReadingOfItsFilesShowsIt) {
  testing_support::TempDir c;
  c.Write("A.ICO", browse_test::SolidIcon(4));
  c.Write("B.ICO", std::string(100, 'x'));
  std::vector<uint8_t> stripes(512);
  for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = static_cast<uint8_t>(0x10 * (i % 16) + (i / 16) % 16);
  c.Write("C.ICO", browse_test::IconBytes(stripes));
  c.Write("D.ICO", browse_test::SolidIcon(9));
  Browser b({{'C', c.path()}});
  b.program.backgroundColour = 15;
  b.pane(1).path = b.pane(2).path = "C:\\";
  morvante::DrawMainScreen(b.program);
  const auto area = [&b] {
    std::vector<int> pixels;
    for (int y = 104; y <= 449; ++y)
      for (int x = 323; x <= 631; ++x) pixels.push_back(b.Pixel(x, y));
    return pixels;
  };
  const std::vector<int> started = area();
  int shown = 0;
  for (int p : started) shown += p != 15 && p != 0;
  ASSERT_GT(shown, 3 * 32 * 32);  // three icons at least, beside the names and captions
  morvante::DrawIconGrid(b.program, 2);
  EXPECT_EQ(started, area());
}

TEST(MainScreen, BackgroundColourZeroLeavesTheIconAreasBlackInsideBlackFrames) {
  Browser b;
  b.program.backgroundColour = 0;
  morvante::DrawMainScreen(b.program);
  for (int x : {8, 100, 315, 323, 500, 631}) EXPECT_EQ(b.Pixel(x, 300), 0) << x;
}

}  // namespace

namespace {

using browse_test::ShowsText;

struct TextCase {
  const char* text;
  int x, y;  // the face
  int shadowColour;
  int shadowDy;
};

// Every caption of the finished screen, face and shadow, and the four arrow panels'
// letters: the grooves' sunken lines under the list captions too.
TEST(MainScreen, EveryCaptionAndArrowLetterWithItsShadow) {
  testing_support::TempDir c;
  Browser b({{'C', c.path()}});
  b.pane(1).path = b.pane(2).path = "C:\\";
  morvante::DrawMainScreen(b.program);
  std::vector<TextCase> cases = {
      {"DRV", 35, 12, 8, 1},        {"DIRECTORY", 107, 12, 8, 1}, {"DIRECTORY", 466, 12, 8, 1},
      {"DRV", 583, 12, 8, 1},       {"UP   DN", 11, 461, 8, 1},   {"UP   DN", 573, 461, 8, 1},
      {"EXIT PROGRM", 273, 32, 7, 1}, {"DELETE ICON", 273, 46, 7, 1}, {"BKGRD COLOR", 273, 60, 7, 1},
      {"RENAME ICON", 273, 74, 7, 1}, {" HELP  ME!", 273, 88, 7, 1},
  };
  for (int left : {4, 214, 401, 612}) {
    cases.push_back({"U", left + 8, 14, 8, 1});
    cases.push_back({"P", left + 8, 23, 8, 1});
    cases.push_back({"D", left + 8, 76, 8, 1});
    cases.push_back({"N", left + 8, 85, 8, 1});
  }
  for (const auto& t : cases) EXPECT_TRUE(ShowsText(b, t.text, t.x, t.y, 0, t.shadowColour, t.shadowDy)) << t.x;

  // The arrow panels' line between UP and DN: x L+7 to L+17 at y 54, one pixel thick.
  for (int left : {4, 214, 401, 612}) {
    SCOPED_TRACE(left);
    for (int x = left + 7; x <= left + 17; ++x) EXPECT_EQ(b.Pixel(x, 54), 0) << x;
    for (int x = left + 7; x <= left + 16; ++x) {
      EXPECT_EQ(b.Pixel(x, 53), 7) << x;
      EXPECT_EQ(b.Pixel(x, 55), 7) << x;
    }
  }

  // Each list panel's groove: black above and below, colour 3 along the middle from
  // its left end to its right end.
  for (const auto& [l, r] : {std::pair{26, 66}, {64, 216}, {423, 575}, {574, 614}}) {
    SCOPED_TRACE(l);
    for (int x = l + 6; x <= r - 6; ++x) {
      EXPECT_EQ(b.Pixel(x, 21), 0) << x;
      EXPECT_EQ(b.Pixel(x, 22), 3) << x;
      EXPECT_EQ(b.Pixel(x, 23), 0) << x;
    }
  }
}

// "MORVANTE" twice as tall as wide: shadow at y 12 in colour 8, face at y 11 in 0.
TEST(MainScreen, TheNamePlateAtDoubleHeight) {
  Browser b;
  morvante::DrawMainScreen(b.program);
  const std::string_view text = "MORVANTE";
  std::vector<std::pair<int, int>> face;
  for (const auto& [x, y] : browse_test::TextPoints(text, 284, 0)) {
    face.emplace_back(x, 11 + 2 * y);
    face.emplace_back(x, 12 + 2 * y);
  }
  for (const auto& [x, y] : face) ASSERT_EQ(b.Pixel(x, y), 0) << x << "," << y;
  for (const auto& [x, y] : browse_test::TextPoints(text, 284, 0)) {
    const int below = 13 + 2 * y;  // the shadow's lower half, one pixel under the face
    if (std::find(face.begin(), face.end(), std::make_pair(x, below)) == face.end()) {
      ASSERT_EQ(b.Pixel(x, below), 8) << x << "," << below;
    }
  }
  // The plate stands alone in the button column's top, 16 rows high.
  EXPECT_TRUE(browse_test::NoColourIn(b, 284, 6, 347, 10, 0));
}

}  // namespace
