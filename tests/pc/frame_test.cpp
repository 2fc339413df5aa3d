// The window's picture brought up to date in parts (FrameSource::UpdateFrame): after
// every kind of change the words equal the whole picture that Compose gives, and no
// word outside the rectangles named changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/support/test_pc.h"

namespace {

constexpr int kW = pc::Display::kWidth;
constexpr int kH = pc::Display::kHeight;

// The reference picture, composed afresh and packed as 00RRGGBB words: pure red becomes FF0000h.
// It owes nothing to UpdateFrame's record of what has changed.
std::vector<uint32_t> Whole(const pc::Machine& m) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kW) * kH * 3);
  m.Compose(rgb.data());
  std::vector<uint32_t> words(static_cast<size_t>(kW) * kH);
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
  return words;
}

bool InAny(const std::vector<pc::FrameRect>& rects, int x, int y) {
  // A rectangle's right and bottom edges are not part of it, so {0, 0, kW, kH} covers exactly the
  // screen.
  for (const auto& r : rects)
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

// Calls the mouse driver through interrupt 33h as a program would; ax picks the function: 1 shows
// the pointer, 2 hides it, 3 reads its state and 4 moves it to cx, dx. What it returns in the
// registers is dropped.
void Mouse(pc::Machine& m, uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.cx = cx;
  r.dx = dx;
  m.interrupts.Issue(0x33, r);
}

TEST(Frame, UpdatedInPartsItEqualsTheWholePictureAndTouchesNothingElse) {
  testing_support::TestPc t;
  pc::Machine& m = t.machine;
  // Whole never sets a word's top byte, so any word the first update missed can't match by chance.
  std::vector<uint32_t> shown(static_cast<size_t>(kW) * kH, 0xDEADBEEF);
  std::vector<pc::FrameRect> changed;
  m.display.SetMode(0x12);
  // The first update must give the whole screen even though it isn't asked to.
  m.UpdateFrame(shown.data(), changed, false);
  ASSERT_EQ(changed, (std::vector<pc::FrameRect>{{0, 0, kW, kH}}));
  EXPECT_EQ(shown, Whole(m));

  // The steps run in order on one machine and one picture, each starting from what the last one
  // left, so the order is part of the test.
  const struct {
    const char* what;
    std::function<void()> change;
    size_t most_rects;  // how many rectangles it may take at most; 0: nothing changes
  } steps[] = {
      {"nothing", [] {}, 0},
      {"a box", [&] { m.display.FillRect(100, 50, 180, 90, 4); }, 1},
      {"a pixel at the corner", [&] { m.display.SetPixel(639, 479, 14); }, 1},
      {"a block over the bottom edge",
       [&] {
         const std::vector<uint8_t> block(32 * 32, 9);
         m.display.PutRect(300, 460, 32, 32, block.data());
       },
       1},
      {"a box and a far pixel",
       [&] {
         m.display.FillRect(10, 10, 20, 20, 2);
         m.display.SetPixel(600, 400, 1);
       },
       1},
      {"the pointer shown",
       [&] {
         // The position is set before the pointer is shown, so it first appears at (300, 200).
         Mouse(m, 4, 300, 200);
         Mouse(m, 1);
       },
       1},
      {"the pointer moved far",
       [&] {
         // Far from the old place, so two rectangles are allowed: one to restore what was under
         // the pointer and one to draw it anew.
         m.MouseMoved(20, 400);
         Mouse(m, 3);
       },
       2},
      {"the pointer moved a little",
       [&] {
         // Four pixels on, the old and new blocks of 16 x 16 overlap, so one rectangle has to do.
         m.MouseMoved(24, 404);
         Mouse(m, 3);
       },
       1},
      {"a box under the pointer", [&] { m.display.FillRect(0, 390, 40, 420, 9); }, 1},
      {"the pointer at the screen's edge",
       [&] {
         m.MouseMoved(639, 479);
         Mouse(m, 3);
       },
       2},
      {"a colour", [&] { m.display.SetDac(4, 63, 0, 63); }, 1},
      {"the pointer hidden", [&] { Mouse(m, 2); }, 1},
      {"text mode", [&] { m.display.SetMode(0x03); }, 1},
      {"graphics again", [&] { m.display.SetMode(0x12); }, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // Kept so that changed words can be found without relying on the rectangles named.
    const std::vector<uint32_t> before = shown;
    step.change();
    m.UpdateFrame(shown.data(), changed, false);
    EXPECT_LE(changed.size(), step.most_rects);
    if (step.most_rects == 0) {
      EXPECT_TRUE(changed.empty());
    }
    EXPECT_EQ(shown, Whole(m));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t i = static_cast<size_t>(y) * kW + x;
        // A word may keep its value inside a rectangle, but none may change outside them all. The
        // first such word ends the test, rather than giving a failure for each pixel.
        if (!InAny(changed, x, y) && shown[i] != before[i]) {
          ADD_FAILURE() << "(" << x << ", " << y << ") changed outside the rectangles named";
          return;
        }
      }
  }
}

TEST(Frame, AWholeUpdateRewritesEverything) {
  testing_support::TestPc t;
  t.machine.display.SetMode(0x12);
  std::vector<uint32_t> shown(static_cast<size_t>(kW) * kH, 0);
  std::vector<pc::FrameRect> changed;
  t.machine.UpdateFrame(shown.data(), changed, false);
  // The machine can't see this damage, and its own display has not changed, so only the true
  // passed below makes it write every word again.
  shown.assign(shown.size(), 0x123456);  // the front end lost its picture
  t.machine.UpdateFrame(shown.data(), changed, true);
  EXPECT_EQ(changed, (std::vector<pc::FrameRect>{{0, 0, kW, kH}}));
  EXPECT_EQ(shown, Whole(t.machine));
}

}  // namespace
