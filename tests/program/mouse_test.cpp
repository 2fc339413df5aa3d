// The program's mouse interface against the PC's driver: the published state and its
// one-call lag, the show counter, the limits and the pointer shapes as they show.
#include "mice/mouse.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/program/scripted_host.h"
#include "tests/support/test_pc.h"

namespace {

using namespace morvante;
using program_tests::PixelOf;
using program_tests::Rgb;
using testing_support::TestPc;

class MouseInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    t.pf.screen.SetScreenMode(12);
    BuildPointerShapes(mouse);
    CheckMouse(mouse);  // a driver is there: resets it and returns
  }
  void Published(int16_t button, int16_t x, int16_t y) {
    EXPECT_EQ(mouse.mouseButton, button);
    EXPECT_EQ(mouse.mouseX, x);
    EXPECT_EQ(mouse.mouseY, y);
  }
  bool PointerShows() const { return t.machine.mouse->Pointer().visible; }

  TestPc t;
  Mouse mouse{t.pf};
};

TEST_F(MouseInterface, APollPublishesThePollBeforeIt) {
  SetPointerLimits(mouse, 0, 0, 639, 479);
  t.machine.MouseMoved(100, 120);
  MouseCall(mouse, 3);
  t.machine.MouseMoved(200, 220);
  t.machine.MouseButtons(2);
  MouseCall(mouse, 3);
  Published(0, 100, 120);
  MouseCall(mouse, 3);
  Published(2, 200, 220);
}

// The shape call hands bx, cx and dx back unchanged: the next call publishes the hot
// spot x as the button word, then the hot spot y and the block's offset.
TEST_F(MouseInterface, FirstCallAfterAShapeCallPublishesItsWords) {
  SetPointerShape(mouse, mouse.standardPointer);
  MouseCall(mouse, 3);
  Published(5, 0, static_cast<int16_t>(mouse.standardPointer.offset));
  MouseCall(mouse, 3);
  EXPECT_EQ(mouse.mouseButton, 0);
}

TEST_F(MouseInterface, FirstPollAfterAShowRepeatsTheRequestWords) {
  SetPointerShape(mouse, mouse.standardPointer);
  ParkPointer(mouse);
  MouseCall(mouse, 1);
  MouseCall(mouse, 3);
  // The show handed back what the request block held: bx 5 from the shape call, cx
  // and dx from the vertical limits.
  Published(5, 224, 224);
  MouseCall(mouse, 3);
  Published(0, 317, 224);
}

// A button word of 5 is not a release: WaitButtonRelease polls once more.
TEST_F(MouseInterface, WaitButtonReleaseReadsPastARepeatedWord) {
  SetPointerShape(mouse, mouse.standardPointer);
  MouseCall(mouse, 1);
  WaitButtonRelease(mouse);
  EXPECT_EQ(mouse.mouseButton, 0);
  EXPECT_EQ(mouse.request.ax, 3);
}

TEST_F(MouseInterface, ClickFollowedByAHideKeepsTheClickPosition) {
  SetPointerLimits(mouse, 0, 0, 639, 479);
  MouseCall(mouse, 1);
  t.machine.MouseMoved(40, 60);
  t.machine.MouseButtons(1);
  MouseCall(mouse, 3);  // the driver sees the click
  t.machine.MouseMoved(300, 300);
  MouseCall(mouse, 2);  // publishes it
  Published(1, 40, 60);
  EXPECT_FALSE(PointerShows());
}

TEST_F(MouseInterface, HidesAndShowsNest) {
  EXPECT_FALSE(PointerShows());  // the reset leaves it hidden
  MouseCall(mouse, 1);
  EXPECT_TRUE(PointerShows());
  MouseCall(mouse, 2);
  MouseCall(mouse, 2);
  MouseCall(mouse, 1);
  EXPECT_FALSE(PointerShows());  // the inner show does not undo the outer hide
  MouseCall(mouse, 1);
  EXPECT_TRUE(PointerShows());
  // The counter stops at 0: an extra show does not save the pointer from a hide.
  MouseCall(mouse, 1);
  MouseCall(mouse, 2);
  EXPECT_FALSE(PointerShows());
}

TEST_F(MouseInterface, LimitsKeepThePointerInside) {
  SetPointerLimits(mouse, 100, 50, 200, 80);
  struct Case {
    int x, y;
    int16_t seen_x, seen_y;
  };
  for (const Case& c :
       {Case{10, 10, 100, 50}, Case{150, 60, 150, 60}, Case{639, 479, 200, 80}, Case{-5, 70, 100, 70}}) {
    t.machine.MouseMoved(c.x, c.y);
    MouseCall(mouse, 3);
    MouseCall(mouse, 3);
    EXPECT_EQ(mouse.mouseX, c.seen_x) << c.x << "," << c.y;
    EXPECT_EQ(mouse.mouseY, c.seen_y) << c.x << "," << c.y;
  }
}

// ParkPointer confines the pointer to one point, which moves it there; the wider
// area afterwards leaves it there and keeps it off the frame and the top and bottom
// rows.
TEST_F(MouseInterface, ParkedPointerStaysInsideTheArea) {
  t.machine.MouseMoved(600, 400);
  ParkPointer(mouse);
  SetPointerArea(mouse);
  MouseCall(mouse, 3);
  MouseCall(mouse, 3);
  Published(0, 317, 224);
  struct Case {
    int x, y;
    int16_t seen_x, seen_y;
  };
  for (const Case& c : {Case{0, 0, 14, 25}, Case{639, 479, 622, 464}, Case{13, 300, 14, 300}, Case{623, 24, 622, 25}}) {
    t.machine.MouseMoved(c.x, c.y);
    MouseCall(mouse, 3);
    MouseCall(mouse, 3);
    EXPECT_EQ(mouse.mouseX, c.seen_x) << c.x << "," << c.y;
    EXPECT_EQ(mouse.mouseY, c.seen_y) << c.x << "," << c.y;
  }
}

TEST_F(MouseInterface, ShapeBlocksLiveInTheDataSegmentLowByteFirst) {
  const auto ds = t.pf.bridge.DataSegment();
  EXPECT_EQ(mouse.standardPointer.segment, ds);
  EXPECT_EQ(mouse.folderPointer.segment, ds);
  EXPECT_GE(mouse.folderPointer.offset, mouse.standardPointer.offset + 64);
  // Row 0 of the standard screen mask is FEFFh; row 1 of the folder pointer mask 7C00h.
  EXPECT_EQ(t.pf.bridge.Peek(mouse.standardPointer), 0xFF);
  EXPECT_EQ(t.pf.bridge.Peek(platform::Advance(mouse.standardPointer, 1)), 0xFE);
  EXPECT_EQ(t.pf.bridge.Peek(platform::Advance(mouse.folderPointer, 34)), 0x00);
  EXPECT_EQ(t.pf.bridge.Peek(platform::Advance(mouse.folderPointer, 35)), 0x7C);
}

struct ShapeCase {
  const char* name;
  bool folder;
  std::array<uint16_t, 16> screen_mask;
  std::array<uint16_t, 16> pointer_mask;
};

const ShapeCase kShapes[] = {
    {"standard",
     false,
     {0xFEFF, 0xFC7F, 0xF83F, 0xF01F, 0xE00F, 0xC007, 0x8003, 0x0001, 0x0001, 0x0001, 0x0001, 0x0001, 0x0001, 0x0001,
      0x8003, 0xC007},
     {0x0000, 0x0100, 0x0280, 0x06C0, 0x0EE0, 0x1FF0, 0x3FF8, 0x7EFC, 0x6FEC, 0x7FFC, 0x7EFC, 0x7FFC, 0x6FEC, 0x7EFC,
      0x3FF8, 0x0000}},
    {"folder",
     true,
     {0x01FF, 0x01FF, 0x0001, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
      0x0000, 0xFFFF},
     {0x0000, 0x7C00, 0x7C00, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC,
      0x0000, 0x0000}},
};

class PointerShape : public MouseInterface, public ::testing::WithParamInterface<ShapeCase> {};

// The shape as it shows over a screen of colour 1 (dark blue in the default palette),
// parked at (317, 224) with its hot spot (5, 0): every pixel of the 16 x 16 square is
// the screen's colour, black, white or the inverse, as its two mask bits say.
TEST_P(PointerShape, ShowsOverTheScreenWithItsHotSpot) {
  const ShapeCase& s = GetParam();
  t.pf.screen.FillBox(0, 0, 639, 479, 1);
  SetPointerShape(mouse, s.folder ? mouse.folderPointer : mouse.standardPointer);
  ParkPointer(mouse);
  SetPointerArea(mouse);
  MouseCall(mouse, 1);
  std::vector<uint8_t> frame(program_tests::ScriptedHost::kFrameBytes);
  t.machine.Compose(frame.data());
  const Rgb blue{0, 0, 170}, black{0, 0, 0}, white{255, 255, 255}, inverse{255, 255, 85};  // 14 = 1 XOR 15
  const int left = 317 - 5, top = 224;
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      const bool screen_bit = (s.screen_mask[static_cast<size_t>(row)] >> (15 - col)) & 1;
      const bool pointer_bit = (s.pointer_mask[static_cast<size_t>(row)] >> (15 - col)) & 1;
      const Rgb want = screen_bit ? (pointer_bit ? inverse : blue) : (pointer_bit ? white : black);
      ASSERT_EQ(PixelOf(frame, left + col, top + row), want) << s.name << " row " << row << " col " << col;
    }
  // Around the square the screen shows as it is.
  EXPECT_EQ(PixelOf(frame, left - 1, top), blue);
  EXPECT_EQ(PixelOf(frame, left + 16, top + 15), blue);
  EXPECT_EQ(PixelOf(frame, left, top + 16), blue);
}

INSTANTIATE_TEST_SUITE_P(BothShapes, PointerShape, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseInterface, StandardPointerTipIsAtColumnSevenOfTheTopRow) {
  SetPointerShape(mouse, mouse.standardPointer);
  ParkPointer(mouse);
  MouseCall(mouse, 1);
  std::vector<uint8_t> frame(program_tests::ScriptedHost::kFrameBytes);
  t.machine.Compose(frame.data());
  // The screen is colour 0 after the mode set: the black outline is invisible on it,
  // the white face is not. Row 1 has its one white pixel under the tip.
  EXPECT_EQ(PixelOf(frame, 317 + 2, 225), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelOf(frame, 317 + 1, 225), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelOf(frame, 317 + 3, 225), (Rgb{0, 0, 0}));
}

}  // namespace
