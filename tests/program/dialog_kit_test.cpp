// The dialog kit against a fresh PC: the save-under of any rectangle, the frame and
// the button as they show, the hit area of a button and the wait that takes only a left
// click inside one, seen through the mouse state the wait leaves published.
#include "screentext/dialog_kit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "pc/machine.h"
#include "platform/platform.h"
#include "tests/program/scripted_host.h"

namespace {

using namespace morvante;
using program_tests::ScriptedHost;

// A PC in mode 12h with the mouse driver reset and the pointer free over the whole
// screen; mouse input is played at given program times. A wait that never ends ends
// the run after a minute instead of hanging the test.
struct KitPc {
  KitPc() : machine(host, {}), pf(machine) {
    host.EndAt(60);
    pf.screen.SetScreenMode(12);
    BuildPointerShapes(mouse);
    CheckMouse(mouse);
    SetPointerLimits(mouse, 0, 0, 639, 479);
  }
  // A pattern in which every pixel differs from its neighbours on all four sides.
  void FillWithPattern() {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pf.screen.SetPixel(x, y, Pattern(x, y));
  }
  static int Pattern(int x, int y) { return (x * 3 + y * 5) % 16; }
  void Published(int16_t button, int16_t x, int16_t y) const {
    EXPECT_EQ(mouse.mouseButton, button);
    EXPECT_EQ(mouse.mouseX, x);
    EXPECT_EQ(mouse.mouseY, y);
  }

  ScriptedHost host;
  pc::Machine machine;
  platform::Platform pf;
  Mouse mouse{pf};
};

TEST(SaveArea, RestoresExactlyThePixelsOfAnyRectangleAndNoOthers) {
  const std::vector<Rect> rects = {{{0, 0}, {0, 0}},      {{0, 639}, {0, 479}},      dialogs::kArea,
                                   dialogs::kHelpClose,   dialogs::kOverwritePrompt, {{600, 639}, {440, 479}},
                                   {{17, 17}, {30, 300}}, {{100, 400}, {222, 222}}};
  for (const Rect& rect : rects) {
    KitPc p;
    p.FillWithPattern();
    const SavedArea saved = SaveArea(p.pf.screen, rect);
    p.pf.screen.FillBox(0, 0, 639, 479, kLightMagenta);
    RestoreArea(p.pf.screen, saved);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const int want = rect.Holds(x, y) ? KitPc::Pattern(x, y) : kLightMagenta;
        ASSERT_EQ(p.pf.screen.GetPixel(x, y), want)
            << "(" << x << "," << y << ") of " << rect.x.lo << "," << rect.y.lo << "-" << rect.x.hi << "," << rect.y.hi;
      }
  }
}

// Two save-unders of one place put back in the reverse order leave the screen as it
// was before the first, whatever was drawn in between.
TEST(SaveArea, NestedSaveUndersPutBackInReverseOrderLeaveTheFirstScreen) {
  KitPc p;
  p.FillWithPattern();
  const std::vector<uint8_t> before = p.machine.display.pixels();
  const SavedArea outer = SaveArea(p.pf.screen, dialogs::kArea);
  DrawFrame(p.pf.screen, dialogs::kArea, kLightGrey, kDarkGrey);
  const SavedArea inner = SaveArea(p.pf.screen, {{280, 351}, {30, 60}});
  DrawButton(p.pf.screen, GreyButton(280, 351, 40, "X", 290));
  RestoreArea(p.pf.screen, inner);
  RestoreArea(p.pf.screen, outer);
  EXPECT_EQ(p.machine.display.pixels(), before);
}

// A frame: its face filled, a black edge and the line one pixel inside it; nothing
// outside the rectangle changes.
TEST(DrawFrame, FaceEdgeAndInnerLine) {
  KitPc p;
  p.pf.screen.FillBox(0, 0, 639, 479, kBlue);
  const Rect rect{{100, 140}, {200, 220}};
  DrawFrame(p.pf.screen, rect, kLightGrey, kDarkGrey);
  const Rect inner = rect.Inset(1);
  for (int y = 190; y <= 230; ++y)
    for (int x = 90; x <= 150; ++x) {
      int want = kBlue;
      if (rect.Holds(x, y)) want = kLightGrey;
      if (rect.Holds(x, y) && !rect.Inset(1).Holds(x, y)) want = kBlack;
      if (inner.Holds(x, y) && !inner.Inset(1).Holds(x, y)) want = kDarkGrey;
      ASSERT_EQ(p.pf.screen.GetPixel(x, y), want) << x << "," << y;
    }
}

// A grey button is drawn where GreyButton puts it: from y - 3 to y + 9, and its text
// one row lower in light grey, then in place in black.
TEST(DrawButton, GreyButtonShowsItsFrameAndShadowedText) {
  KitPc p;
  p.pf.screen.FillBox(0, 0, 639, 479, kBlue);
  const DialogButton button = GreyButton(280, 351, 38, "I", 300);
  DrawButton(p.pf.screen, button);
  EXPECT_EQ(button.box.y.lo, 35);
  EXPECT_EQ(button.box.y.hi, 47);
  EXPECT_EQ(p.pf.screen.GetPixel(280, 35), kBlack);
  EXPECT_EQ(p.pf.screen.GetPixel(351, 47), kBlack);
  EXPECT_EQ(p.pf.screen.GetPixel(281, 36), kLightGrey);
  EXPECT_EQ(p.pf.screen.GetPixel(290, 40), kDarkGrey);
  EXPECT_EQ(p.pf.screen.GetPixel(279, 40), kBlue);
  EXPECT_EQ(p.pf.screen.GetPixel(300, 48), kBlue);
  // "I" is 0x78 on its rows 0 and 6 and 0x30 between them: the face's row 0 at y 38,
  // the shadow's row 0 beside the face's narrower row 1 at y 39, the shadow's row 6
  // under the face's empty row 7 at y 45.
  EXPECT_EQ(p.pf.screen.GetPixel(301, 38), kBlack);
  EXPECT_EQ(p.pf.screen.GetPixel(301, 39), kLightGrey);
  EXPECT_EQ(p.pf.screen.GetPixel(302, 39), kBlack);
  EXPECT_EQ(p.pf.screen.GetPixel(301, 45), kLightGrey);
}

struct Point {
  int16_t x, y;
  bool takes;
};

// A left click at the point, then one on a button far from it: the wait takes the
// first when the point is in the button's hit area, else only the second.
void ExpectHitAreaTakes(const DialogButton& button, const std::vector<Point>& points) {
  const DialogButton elsewhere = GreyButton(500, 560, 420, "", 500);
  for (const Point& pt : points) {
    KitPc p;
    p.host.ClickAt(1, pt.x, pt.y);
    p.host.ClickAt(2, 530, 425);
    const std::array<DialogButton, 2> buttons{button, elsewhere};
    const size_t taken = WaitForButton(p.mouse, buttons);
    EXPECT_EQ(taken, pt.takes ? 0U : 1U) << pt.x << "," << pt.y;
    if (pt.takes)
      p.Published(kLeftButton, pt.x, pt.y);
    else
      p.Published(kLeftButton, 530, 425);
  }
}

// A button hit where it is drawn: every edge and corner of its box counts, the first
// pixel beyond any of them does not.
TEST(ButtonHitArea, IsItsBoxEdgesIncluded) {
  const DialogButton save = GreyButton(280, 351, 38, "  SAVE", 283);  // box (280,35)-(351,47)
  // The middle, the four corners, the middle of each edge; one pixel beyond each edge
  // and each corner; far to the left on the button's rows.
  const std::vector<Point> points = {
      {300, 40, true},  {280, 35, true},  {351, 35, true},  {280, 47, true},  {351, 47, true},  {280, 40, true},
      {351, 40, true},  {300, 35, true},  {300, 47, true},  {279, 40, false}, {352, 40, false}, {300, 34, false},
      {300, 48, false}, {279, 34, false}, {352, 48, false}, {279, 48, false}, {352, 34, false}, {100, 40, false}};
  ExpectHitAreaTakes(save, points);
}

// A hit area wider than the drawn box, as the help's menu buttons have: the rows just
// beyond the box count, the columns beyond it do not.
TEST(ButtonHitArea, IsTheHitRectangleNotTheDrawnBox) {
  DialogButton topic = GreyButton(268, 370, 33, "DELETE ICON", 274);  // box (268,30)-(370,42)
  topic.hit.y = {29, 43};
  const std::vector<Point> points = {{268, 29, true},  {370, 43, true},  {300, 29, true},  {300, 43, true},
                                     {300, 30, true},  {300, 28, false}, {300, 44, false}, {267, 35, false},
                                     {371, 35, false}, {267, 29, false}, {371, 43, false}};
  ExpectHitAreaTakes(topic, points);
}

// Only a left click inside a button ends the wait: the right button, both buttons and a
// left click beside the button go unheeded, and the click taken stays published.
TEST(WaitForButton, TakesOnlyALeftClickInsideAButton) {
  const std::array<DialogButton, 2> buttons{GreyButton(280, 351, 38, "  SAVE", 283),
                                            GreyButton(280, 351, 58, " CLOSE", 286)};
  KitPc p;
  p.host.ClickAt(1, 290, 40, 2);
  p.host.ClickAt(2, 291, 41, 3);
  p.host.ClickAt(3, 300, 50);   // between the two buttons
  p.host.ClickAt(4, 400, 200);  // beside them
  p.host.ClickAt(5, 310, 60);
  EXPECT_EQ(WaitForButton(p.mouse, buttons), 1U);
  p.Published(kLeftButton, 310, 60);
  EXPECT_GE(p.host.Elapsed(), 5.0);
  EXPECT_LT(p.host.Elapsed(), 5.05);
}

// Areas are tried in their order, so an area given later takes only what the ones
// before it leave: a click anywhere but the first area, the second.
TEST(WaitForClick, TheFirstAreaThatHoldsTheClickIsTheAnswer) {
  const std::array<Rect, 2> areas{dialogs::kYesBox, kAnywhere};
  const std::vector<Point> clicks = {{318, 283, true},  {308, 276, true}, {328, 290, true},
                                     {318, 300, false}, {20, 460, false}, {307, 283, false}};
  for (const Point& c : clicks) {
    KitPc p;
    p.host.ClickAt(1, c.x, c.y);
    EXPECT_EQ(WaitForClick(p.mouse, areas), c.takes ? 0U : 1U) << c.x << "," << c.y;
    p.Published(kLeftButton, c.x, c.y);
  }
}

// A left button already down when the wait begins counts at once: the callers that
// must not take the click that opened them wait for its release first.
TEST(WaitForButton, ALeftButtonHeldFromBeforeCountsAtOnce) {
  KitPc p;
  p.machine.MouseMoved(300, 40);
  p.machine.MouseButtons(1);
  const std::array<DialogButton, 1> buttons{GreyButton(280, 351, 38, "  SAVE", 283)};
  EXPECT_EQ(WaitForButton(p.mouse, buttons), 0U);
  p.Published(kLeftButton, 300, 40);
  EXPECT_LT(p.host.Elapsed(), 0.01);
}

}  // namespace
