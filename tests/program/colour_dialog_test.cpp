// The background colour chooser in the started program: its frame, title, buttons and
// number; UP and DN with their wrap and the live preview on both panes; one step per
// click however long it is held; SAVE with the file's exact bytes, also on a
// write-protected drive; CLOSE and when it repaints; the covered rectangle put back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"
#include "tests/program/dialog_fixture.h"

namespace {

using dialog_tests::At;
using dialog_tests::DialogPc;
using dialog_tests::Pixels;
using dialog_tests::Rect;
using dialog_tests::ShowsText;

constexpr int kUpX = 290, kDnX = 340, kStepY = 80;
constexpr int kButtonX = 315, kSaveY = 40, kCloseY = 60;

std::string SettingsFile(const DialogPc& p) {
  std::ifstream in(p.dir.path() / "MORVINFO.DAT", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the chooser and checks that it leaves the button column as it found it.
void Choose(DialogPc& p) {
  const Pixels before = p.machine.display.pixels();
  morvante::ChooseBackground(p.program);
  EXPECT_EQ(Rect(p.machine.display.pixels(), 236, 0, 402, 99), Rect(before, 236, 0, 402, 99));
  EXPECT_TRUE(p.machine.PointerVisible());
}

TEST(ColourChooser, DrawsItsFrameTitleButtonsAndTheColour) {
  DialogPc p;
  Pixels open;
  p.SnapAt(0.5, &open);
  p.ClickAt(1.0, kButtonX, kCloseY);
  Choose(p);
  ASSERT_FALSE(open.empty());
  // The frame, from outside in, across its left edge: 0, 7, 8, 3, 14, then the face's
  // black edge and its grey.
  const int frame[] = {0, 7, 8, 3, 14, 0, 7};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(At(open, 237 + i, 50), frame[i]) << i;
    EXPECT_EQ(At(open, 320, 5 + i), frame[i]) << i;
    EXPECT_EQ(At(open, 401 - i, 50), frame[i]) << i;
    EXPECT_EQ(At(open, 320, 100 - i), frame[i]) << i;
  }
  EXPECT_TRUE(ShowsText(open, "CHANGE", 293, 14, 0, 8));
  EXPECT_TRUE(ShowsText(open, "BACKGROUND COLOR", 257, 22, 0, 8));
  struct Button {
    int x1, x2, y;
    const char* text;
    int textX;
  };
  for (const Button& b : {Button{280, 351, 38, "  SAVE", 283}, Button{280, 351, 58, " CLOSE", 286},
                          Button{280, 301, 78, "UP", 283}, Button{330, 351, 78, "DN", 333}}) {
    EXPECT_EQ(At(open, b.x1, b.y - 3), 0) << b.text;
    EXPECT_EQ(At(open, b.x2, b.y + 9), 0) << b.text;
    EXPECT_EQ(At(open, b.x1 + 1, b.y - 2), 7) << b.text;
    EXPECT_EQ(At(open, b.x2 - 1, b.y + 8), 7) << b.text;
    EXPECT_EQ(At(open, b.x1 + 2, b.y - 1), 8) << b.text;
    EXPECT_TRUE(ShowsText(open, b.text, b.textX, b.y, 0, 7));
  }
  EXPECT_TRUE(ShowsText(open, "15", 307, 78, 0, 8));
}

struct Steps {
  const char* what;
  int16_t onEntry;
  std::vector<int> clicksX;  // on the step row
  int16_t shown;             // the colour number and both panes after the steps
};

void PrintTo(const Steps& s, std::ostream* os) { *os << s.what; }

class Stepping : public ::testing::TestWithParam<Steps> {};

TEST_P(Stepping, WrapsPreviewsOnBothPanesAndSaveWritesIt) {
  const Steps& s = GetParam();
  DialogPc p(false, s.onEntry);
  ASSERT_EQ(p.program.backgroundColour, s.onEntry);
  double t = 0.5;
  for (const int x : s.clicksX) {
    p.ClickAt(t, x, kStepY);
    t += 1.5;
  }
  Pixels stepped;
  p.SnapAt(t, &stepped);
  p.ClickAt(t + 0.2, kButtonX, kSaveY);
  Choose(p);
  ASSERT_FALSE(stepped.empty());
  EXPECT_EQ(p.program.backgroundColour, s.shown);
  EXPECT_TRUE(ShowsText(stepped, std::to_string(s.shown), 307, 78, 0, 8));
  // Below the caption bars, away from the icons and their names.
  for (const auto& [x, y] : {std::pair{8, 114}, {315, 449}, {200, 300}, {323, 114}, {631, 449}, {500, 300}})
    EXPECT_EQ(At(stepped, x, y), s.shown) << x << "," << y;
  // The icons stand on the new colour: the first one of each pane is drawn again.
  EXPECT_NE(At(stepped, 40, 120), s.shown);
  EXPECT_EQ(SettingsFile(p), " " + std::to_string(s.shown) + " \r\n");
  // SAVE leaves the panes as they are.
  EXPECT_EQ(p.Pixel(200, 300), s.shown);
}

INSTANTIATE_TEST_SUITE_P(ColourChooser, Stepping,
                         ::testing::Values(Steps{"up_at_15_gives_0", 15, {kUpX}, 0},
                                           Steps{"down_at_0_gives_15", 0, {kDnX}, 15},
                                           Steps{"up_up_down", 7, {kUpX, kUpX, kDnX}, 8},
                                           Steps{"between_up_and_down_does_nothing", 9, {302}, 9},
                                           Steps{"save_without_a_step_rewrites_the_colour", 3, {}, 3}),
                         [](const ::testing::TestParamInfo<Steps>& info) { return std::string(info.param.what); });

// Every step from every colour: UP adds one and 15 goes to 0, DN takes one away and 0
// goes to 15.
TEST(ColourChooser, TheWholeStepTable) {
  for (int16_t colour = 0; colour <= 15; ++colour) {
    for (const bool up : {true, false}) {
      const int16_t expected = static_cast<int16_t>(up ? (colour == 15 ? 0 : colour + 1) : (colour == 0 ? 15 : colour - 1));
      SCOPED_TRACE(std::to_string(colour) + (up ? " up" : " down"));
      DialogPc p(false, colour);
      p.ClickAt(0.5, up ? kUpX : kDnX, kStepY);
      Pixels stepped;
      p.SnapAt(2.0, &stepped);
      p.ClickAt(2.2, kButtonX, kSaveY);
      Choose(p);
      ASSERT_FALSE(stepped.empty());
      EXPECT_EQ(p.program.backgroundColour, expected);
      EXPECT_TRUE(ShowsText(stepped, std::to_string(expected), 307, 78, 0, 8));
      EXPECT_EQ(At(stepped, 200, 300), expected);
      EXPECT_EQ(At(stepped, 500, 300), expected);
    }
  }
}

TEST(ColourChooser, AHeldButtonStepsOnceAndTheRightButtonNotAtAll) {
  DialogPc p;
  // UP held for two seconds, then a right click on DN.
  p.host.MoveAt(p.t0 + 0.5, kUpX, kStepY);
  p.host.ButtonsAt(p.t0 + 0.5, 1);
  p.host.ButtonsAt(p.t0 + 2.5, 0);
  p.ClickAt(3.0, kDnX, kStepY, 2);
  p.ClickAt(4.5, kButtonX, kSaveY);
  Choose(p);
  EXPECT_EQ(p.program.backgroundColour, 0);
  EXPECT_EQ(SettingsFile(p), " 0 \r\n");
}

// A mark inside the left icon area once the steps are over: a repaint on CLOSE wipes it.
struct Close {
  const char* what;
  std::vector<int> clicksX;
  bool repaints;
};

void PrintTo(const Close& c, std::ostream* os) { *os << c.what; }

class Closing : public ::testing::TestWithParam<Close> {};

TEST_P(Closing, RestoresTheColourAndRepaintsOnlyAChange) {
  const Close& c = GetParam();
  DialogPc p;
  double t = 0.5;
  for (const int x : c.clicksX) {
    p.ClickAt(t, x, kStepY);
    t += 1.5;
  }
  p.host.At(p.t0 + t, [&p] { p.machine.display.SetPixel(200, 300, 9); });
  p.ClickAt(t + 0.2, kButtonX, kCloseY);
  Choose(p);
  EXPECT_EQ(p.program.backgroundColour, 15);
  EXPECT_EQ(p.Pixel(200, 300), c.repaints ? 15 : 9);
  EXPECT_EQ(p.Pixel(500, 300), 15);
  EXPECT_FALSE(std::filesystem::exists(p.dir.path() / "MORVINFO.DAT"));
}

INSTANTIATE_TEST_SUITE_P(ColourChooser, Closing,
                         ::testing::Values(Close{"three_ups", {kUpX, kUpX, kUpX}, true},
                                           Close{"up_then_down", {kUpX, kDnX}, false}, Close{"no_step", {}, false}),
                         [](const ::testing::TestParamInfo<Close>& info) { return std::string(info.param.what); });

TEST(ColourChooser, SaveOnAWriteProtectedDriveEndsWithTheFailureScreen) {
  DialogPc p(/*read_only=*/true);
  p.ClickAt(0.5, kButtonX, kSaveY);
  Pixels failure;
  p.SnapAt(3.0, &failure);
  p.host.At(p.t0 + 4.0, [&p] { p.machine.KeyPressed(' ', 0x39); });
  ::testing::internal::CaptureStderr();
  int status = -1;
  try {
    morvante::ChooseBackground(p.program);
  } catch (const pc::PowerOff& off) {
    status = off.status;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Permission denied\nHit any key to return to system\n");
  EXPECT_EQ(status, 1);
  EXPECT_LT(p.host.Elapsed(), p.t0 + 5.0);
  EXPECT_EQ(p.machine.display.mode(), 0);
  ASSERT_FALSE(failure.empty());
  // "P" (FCh) twice its height at the top left, in white.
  EXPECT_EQ(At(failure, 0, 0), 15);
  EXPECT_EQ(At(failure, 5, 1), 15);
  EXPECT_EQ(At(failure, 6, 0), 0);
  EXPECT_EQ(At(failure, 320, 240), 0);
}

}  // namespace
