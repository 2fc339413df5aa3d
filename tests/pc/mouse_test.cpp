// The mouse driver behind interrupt 33h: each function's registers, the show counter,
// limits, the shape block, host input, and a machine without a driver.
#include "pc/mouse.h"

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "tests/support/test_pc.h"

namespace {

using pc::MouseDriver;
using pc::Regs;

// Drives the mouse driver directly, with no machine or interrupt table between. The memory is
// declared before the driver because members are built in that order and the driver is constructed
// from it; shape tests write their blocks there.
struct Driver {
  pc::Memory memory;
  MouseDriver mouse{memory};

  // Each call starts from fresh registers, so whatever carries over from one call to the next
  // lives in the driver. SI, DI, BP, DS and the flags get distinct marks, which lets a test see
  // whether the handler disturbed them.
  Regs Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.es = es;
    r.si = 0x1111;
    r.di = 0x2222;
    r.bp = 0x3333;
    r.ds = 0x4444;
    r.flags = 0x0202;
    mouse.Handle(r);
    return r;
  }
  // Status as (buttons, x, y).
  std::array<uint16_t, 3> Status() {
    // The request registers hold junk, so a status that failed to fill one of them would show up
    // as AAAAh, BBBBh or CCCCh.
    const Regs r = Call(3, 0xAAAA, 0xBBBB, 0xCCCC);
    return {r.bx, r.cx, r.dx};
  }
};

TEST(MouseReset, AnswersPresentWithTwoButtonsAndHidesCentred) {
  Driver d;
  // The pointer is shown, moved and fenced in first, so that the reset has a counter, a position
  // and limits to undo.
  d.Call(1);
  d.mouse.HostMoved(10, 10);
  d.Call(7, 0, 100, 200);
  const Regs r = d.Call(0, 0x1234, 0x5678, 0x9ABC);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(d.mouse.show_counter(), -1);
  EXPECT_FALSE(d.mouse.Pointer().visible);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 320, 240}));
  d.mouse.HostMoved(0, 0);
  // With the old limit of 200 still in force X would stop there; 639 and 479 are the last column
  // and row of a 640 by 480 screen.
  d.mouse.HostMoved(1000, 1000);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 639, 479})) << "limits back to the whole screen";
  d.mouse.HostMoved(-5, -5);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 0, 0}));
}

TEST(MouseReset, DefaultShapeIsAnArrowFromTheHotSpot) {
  Driver d;
  const pc::PointerImage p = d.mouse.Pointer();
  EXPECT_EQ(p.hot_x, 0);
  EXPECT_EQ(p.hot_y, 0);
  // Something is drawn at the hot spot's corner and the bottom right stays clear.
  EXPECT_EQ(p.screen_mask[0] & 0x8000, 0);
  // In a mask word bit 15 is the leftmost column and bit 0 the rightmost, so this looks at the far
  // end of the row whose first bit was tested above.
  EXPECT_EQ(p.screen_mask[0] & 0x0001, 1);
  EXPECT_NE(p.pointer_mask[5], 0);
}

TEST(MouseReset, BeforeAnyResetTheDriverIsInItsResetState) {
  Driver d;
  EXPECT_EQ(d.mouse.show_counter(), -1);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 320, 240}));
}

// Functions 1, 2, 7, 8 and 9 hand back what they were given in AX, BX, CX and DX,
// and leave every other register alone.
TEST(MouseFunctions, HandBackTheirRequestRegisters) {
  struct Case {
    uint16_t ax, bx, cx, dx;
  };
  // Function 7 with 600 and 20 has its bounds reversed, yet the registers must come back
  // unswapped. The last case puts the shape block at offset FFF0h, where its 64 bytes run past the
  // end of the segment.
  for (const Case& c : {Case{1, 5, 0, 0x0100}, Case{2, 0xFFFF, 0x8000, 7}, Case{7, 9, 14, 622}, Case{8, 3, 25, 464},
                        Case{7, 1, 600, 20}, Case{9, 5, 0, 0x0200}, Case{9, 0x8001, 0x7FFF, 0xFFF0}}) {
    Driver d;
    const Regs r = d.Call(c.ax, c.bx, c.cx, c.dx, 0x0800);
    EXPECT_EQ(r.ax, c.ax);
    EXPECT_EQ(r.bx, c.bx) << "function " << c.ax;
    EXPECT_EQ(r.cx, c.cx) << "function " << c.ax;
    EXPECT_EQ(r.dx, c.dx) << "function " << c.ax;
    EXPECT_EQ(r.si, 0x1111);
    EXPECT_EQ(r.di, 0x2222);
    EXPECT_EQ(r.bp, 0x3333);
    EXPECT_EQ(r.ds, 0x4444);
    EXPECT_EQ(r.es, 0x0800);
    EXPECT_EQ(r.flags, 0x0202);
  }
}

TEST(MouseFunctions, UnknownFunctionsDoNothing) {
  // 0100h has a zero low byte: a driver that looked at AL alone would take it for a reset, answer
  // FFFFh and move the pointer to the centre.
  for (uint16_t ax : {4, 5, 6, 10, 0x21, 0x0100, 0xFFFF}) {
    Driver d;
    d.mouse.HostButtons(1);
    d.mouse.HostMoved(100, 200);
    const uint64_t version = d.mouse.version();
    const pc::PointerImage before = d.mouse.Pointer();
    const Regs r = d.Call(ax, 1, 2, 3);
    EXPECT_EQ(r.ax, ax);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 2);
    EXPECT_EQ(r.dx, 3);
    EXPECT_EQ(d.mouse.Pointer(), before) << ax;
    EXPECT_EQ(d.mouse.version(), version) << ax;
    EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{1, 100, 200}));
  }
}

TEST(MouseShow, CounterNeverRisesAboveZero) {
  Driver d;
  d.Call(1);
  EXPECT_EQ(d.mouse.show_counter(), 0);
  EXPECT_TRUE(d.mouse.Pointer().visible);
  d.Call(1);
  // The counter goes -1, 0, 0, 0 over the three shows, so the single hide that follows is enough
  // to bring it to -1.
  d.Call(1);
  EXPECT_EQ(d.mouse.show_counter(), 0);
  d.Call(2);
  EXPECT_EQ(d.mouse.show_counter(), -1);
  EXPECT_FALSE(d.mouse.Pointer().visible) << "extra shows are not saved up";
}

TEST(MouseShow, HidesNestUntilTheOuterShow) {
  Driver d;
  // The counter runs from -1 to 0, -1, -2 and back to -1 by the fourth call, so the inner show
  // does not uncover the pointer; the fifth brings it to 0.
  d.Call(1);
  d.Call(2);  // a handler hides ...
  d.Call(2);  // ... and calls a drawing routine that hides ...
  d.Call(1);  // ... and shows again
  EXPECT_FALSE(d.mouse.Pointer().visible);
  EXPECT_EQ(d.mouse.show_counter(), -1);
  d.Call(1);
  EXPECT_TRUE(d.mouse.Pointer().visible);
}

TEST(MouseStatus, ReportsButtonsAndPosition) {
  Driver d;
  d.mouse.HostMoved(17, 400);
  for (uint8_t bits : {0, 1, 2, 3}) {
    d.mouse.HostButtons(bits);
    EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{bits, 17, 400}));
  }
  d.mouse.HostButtons(0xFF);  // a third button and stray bits are not reported
  EXPECT_EQ(d.Status()[0], 3);
}

// Hidden or shown, a status leaves the pointer, its version and every register but
// BX, CX and DX as they were.
TEST(MouseStatus, ChangesNothingElse) {
  for (const bool shown : {false, true}) {
    Driver d;
    if (shown) d.Call(1);
    d.mouse.HostMoved(30, 40);
    d.mouse.HostButtons(2);
    // Taken after the host input and any show, so a difference later can come from the status call
    // alone.
    const uint64_t version = d.mouse.version();
    const pc::PointerImage before = d.mouse.Pointer();
    const Regs r = d.Call(3, 0xAAAA, 0xBBBB, 0xCCCC);
    EXPECT_EQ(r.ax, 3);
    EXPECT_EQ((std::array<uint16_t, 3>{r.bx, r.cx, r.dx}), (std::array<uint16_t, 3>{2, 30, 40}));
    EXPECT_EQ(r.si, 0x1111);
    EXPECT_EQ(r.di, 0x2222);
    EXPECT_EQ(r.bp, 0x3333);
    EXPECT_EQ(r.ds, 0x4444);
    EXPECT_EQ(r.flags, 0x0202);
    EXPECT_EQ(d.mouse.Pointer(), before) << shown;
    EXPECT_EQ(d.mouse.version(), version) << shown;
  }
}

TEST(MouseLimits, MoveThePointerInsideAtOnce) {
  Driver d;
  // Equal bounds pin an axis to one value: from the centre at 320, 240 the pointer must go to 317,
  // 224 without any host movement.
  d.Call(7, 0, 317, 317);
  d.Call(8, 0, 224, 224);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 317, 224}));
  // Widening the limits leaves the pointer where it is.
  d.Call(7, 0, 14, 622);
  d.Call(8, 0, 25, 464);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 317, 224}));
  d.mouse.HostMoved(0, 0);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 14, 25}));
  d.mouse.HostMoved(639, 479);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 622, 464}));
  // Narrowing them pulls it in.
  d.Call(7, 0, 100, 200);
  // The pointer stood at 622, 464, beyond both new upper bounds, so it lands on them at 200, 60.
  d.Call(8, 0, 50, 60);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 200, 60}));
}

TEST(MouseLimits, ReversedBoundsAreSwapped) {
  Driver d;
  // CX = 300 and DX = 100 must act as the range 100 to 300; the two moves below probe its lower
  // and upper ends.
  d.Call(7, 0, 300, 100);
  d.Call(8, 0, 90, 10);
  d.mouse.HostMoved(0, 0);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 100, 10}));
  d.mouse.HostMoved(639, 479);
  EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, 300, 90}));
}

TEST(MouseHost, MovesAreClampedIntoTheLimits) {
  struct Case {
    int x, y, want_x, want_y;
  };
  Driver d;
  d.Call(7, 0, 14, 622);
  d.Call(8, 0, 25, 464);
  // The last case does not fit in 16 bits, so the clamp has to come before any narrowing: -100000
  // cut to 16 bits is 31072, which would end at 622 instead of 14.
  for (const Case& c : {Case{14, 25, 14, 25}, Case{13, 24, 14, 25}, Case{622, 464, 622, 464}, Case{623, 465, 622, 464},
                        Case{300, 200, 300, 200}, Case{-100000, 100000, 14, 464}}) {
    d.mouse.HostMoved(c.x, c.y);
    EXPECT_EQ(d.Status(), (std::array<uint16_t, 3>{0, uint16_t(c.want_x), uint16_t(c.want_y)})) << c.x << "," << c.y;
  }
}

TEST(MouseShape, ReadsTheBlockAtEsDx) {
  Driver d;
  // 0900h:0040h is linear 9040h. The block there is 16 screen mask words followed, 32 bytes on, by
  // 16 pointer mask words. Each word carries its row number, for example F003h and 0A30h for row
  // 3, so a mixed-up row or mask is caught.
  const uint32_t base = pc::Memory::Linear(0x0900, 0x0040);
  for (uint32_t row = 0; row < 16; ++row) {
    d.memory.Write16(base + row * 2, static_cast<uint16_t>(0xF000 | row));             // screen mask
    d.memory.Write16(base + 32 + row * 2, static_cast<uint16_t>(0x0A00 | (row << 4)));  // pointer mask
  }
  d.Call(9, 5, 2, 0x0040, 0x0900);
  const pc::PointerImage p = d.mouse.Pointer();
  EXPECT_EQ(p.hot_x, 5);
  EXPECT_EQ(p.hot_y, 2);
  for (size_t row = 0; row < 16; ++row) {
    EXPECT_EQ(p.screen_mask[row], 0xF000 | row) << row;
    EXPECT_EQ(p.pointer_mask[row], 0x0A00 | (row << 4)) << row;
  }
}

TEST(MouseShape, WordsAreLowByteFirst) {
  Driver d;
  const uint32_t base = pc::Memory::Linear(0x0900, 0);
  d.memory.Write8(base, 0xFF);      // screen mask row 0, low byte
  d.memory.Write8(base + 1, 0xFE);  // high byte: bits 15-9 set, bit 8 clear
  d.memory.Write8(base + 32, 0x00);
  d.memory.Write8(base + 33, 0x01);
  d.Call(9, 0, 0, 0, 0x0900);
  // Bytes FFh, FEh make FEFFh; read high byte first they would give FFFEh.
  EXPECT_EQ(d.mouse.Pointer().screen_mask[0], 0xFEFF);
  EXPECT_EQ(d.mouse.Pointer().pointer_mask[0], 0x0100);
}

TEST(MouseShape, NegativeHotSpotIsSigned) {
  Driver d;
  // FFFEh and FFFFh are -2 and -1 in two's complement; an unsigned reading would give 65534 and
  // 65535.
  d.Call(9, 0xFFFE, 0xFFFF, 0, 0x0900);
  EXPECT_EQ(d.mouse.Pointer().hot_x, -2);
  EXPECT_EQ(d.mouse.Pointer().hot_y, -1);
}

TEST(MouseVersion, MovesWhenSomethingVisibleChanges) {
  Driver d;
  uint64_t v = d.mouse.version();
  // Tells whether the version differs from the last one seen and then takes the new one as the
  // baseline, so each check covers just the steps since the previous check. Calling it twice for
  // one step would make the second answer false.
  const auto moved = [&] {
    const bool m = d.mouse.version() != v;
    v = d.mouse.version();
    return m;
  };
  d.mouse.HostMoved(10, 10);
  EXPECT_FALSE(moved()) << "hidden pointer moved";
  d.Call(1);
  EXPECT_TRUE(moved()) << "shown";
  d.mouse.HostMoved(11, 10);
  EXPECT_TRUE(moved()) << "moved while shown";
  d.mouse.HostMoved(11, 10);
  EXPECT_FALSE(moved()) << "same place";
  d.mouse.HostButtons(1);
  EXPECT_FALSE(moved()) << "buttons do not show";
  d.Call(3);
  EXPECT_FALSE(moved());
  d.Call(9, 5, 0, 0, 0x0900);
  EXPECT_TRUE(moved()) << "new shape while shown";
  // The pointer stands at X = 11, so the new lower limit of 100 moves it although the host sent
  // nothing.
  d.Call(7, 0, 100, 200);
  EXPECT_TRUE(moved()) << "limits pulled the shown pointer in";
  d.Call(2);
  EXPECT_TRUE(moved()) << "hidden";
  // The counter goes from -1 to -2 and back to -1, below zero throughout, so nothing on screen
  // changes.
  d.Call(2);
  d.Call(1);
  EXPECT_FALSE(moved()) << "still hidden";
}

// With no driver installed, vector 33h points at nothing: the call returns at once
// and the caller's AX = 0 stands, which is how the program learns there is no mouse.
TEST(MouseMachine, WithoutADriverResetLeavesAxZero) {
  pc::MachineConfig config;
  config.mouse = false;
  testing_support::TestPc t(config);
  EXPECT_FALSE(t.machine.mouse.has_value());
  EXPECT_EQ(t.machine.interrupts.GetVector(0x33), (pc::FarPtr{0, 0}));
  // AX keeps its initial 0, the reset request, while the other registers get values that would
  // show a handler had run.
  Regs r;
  r.bx = 7;
  r.cx = 8;
  r.dx = 9;
  t.machine.interrupts.Issue(0x33, r);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, 7);
  EXPECT_FALSE(t.machine.PointerVisible());
  t.machine.MouseMoved(5, 5);  // host input goes nowhere, harmlessly
  t.machine.MouseButtons(1);
}

TEST(MouseMachine, WithADriverTheInterruptReachesIt) {
  testing_support::TestPc t;
  Regs r;
  t.machine.interrupts.Issue(0x33, r);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  // The same registers serve every call here, so AX has to be set again each time: the reset left
  // FFFFh in it.
  r.ax = 1;
  t.machine.interrupts.Issue(0x33, r);
  EXPECT_TRUE(t.machine.PointerVisible());
  // 700 lies beyond the right edge, so the status below reports 639, which shows that host input
  // through the machine is clamped too.
  t.machine.MouseMoved(700, 30);
  t.machine.MouseButtons(2);
  r.ax = 3;
  t.machine.interrupts.Issue(0x33, r);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 30);
}

TEST(MouseMachine, FrameVersionFollowsThePointer) {
  testing_support::TestPc t;
  Regs r;
  r.ax = 1;
  t.machine.interrupts.Issue(0x33, r);
  // Read after the pointer is shown, since moving a hidden one would not count as a visible
  // change.
  const uint64_t before = t.machine.FrameVersion();
  t.machine.MouseMoved(100, 100);
  EXPECT_NE(t.machine.FrameVersion(), before);
}

TEST(MouseMachine, ComposeDrawsTheShownPointer) {
  testing_support::TestPc t;
  t.machine.display.SetMode(0x12);
  Regs r;
  r.ax = 1;
  t.machine.interrupts.Issue(0x33, r);
  // The default hot spot is 0, 0, so the arrow's top left corner falls on 200, 100 and the pixel
  // tested below is one right and one down from it.
  t.machine.MouseMoved(200, 100);
  std::vector<uint8_t> rgb(640 * 480 * 3);
  t.machine.Compose(rgb.data());
  // The default arrow's tip is black outline over a black screen; one row down and
  // one column in is its white face.
  const size_t at = (101u * 640 + 201u) * 3;
  EXPECT_EQ(rgb[at], 255);
  // The display's own pixel is still 0: the pointer goes into the composed picture and leaves the
  // program's screen as it was.
  EXPECT_EQ(t.machine.display.Pixel(201, 101), 0);
}

}  // namespace
