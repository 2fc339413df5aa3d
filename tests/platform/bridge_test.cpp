/*
 * Issues software interrupts through the bridge of a whole test machine and checks which registers
 * cross in each direction. Where a handler is needed, it is added to the bridge first, an
 * interrupt vector is pointed at the address returned, and only then is the number called. The
 * number is passed by reference and comes back as -1 when the call is refused.
 */
#include <gtest/gtest.h>

#include "tests/support/test_pc.h"

namespace {

using platform::RegisterBlock;
using testing_support::TestPc;

TEST(Bridge, NumberOutsideTheTableIsNotIssued) {
  TestPc t;
  // 256 is the first number past the 256 vectors.
  for (int16_t bad : {int16_t{-5}, int16_t{256}, int16_t{1000}}) {
    int16_t number = bad;
    RegisterBlock in{}, out{};
    out.ax = 0x1234;
    out.ds = 0x4321;
    in.ax = 0x3000;
    t.pf.bridge.CallInterruptX(number, in, out);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(out.ax, 0x1234);
    EXPECT_EQ(out.ds, 0x4321);
    // The refused call overwrote the number with -1, so it is set again.
    number = bad;
    t.pf.bridge.CallInterrupt(number, in, out);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(out.ax, 0x1234);
  }
}

// The eight-word bridge runs the interrupt in the program's data segment, carries the
// flags both ways and leaves the block's ds and es words alone.
TEST(Bridge, CallInterruptUsesTheFirstEightWords) {
  TestPc t;
  RegisterBlock seen{};
  const auto hook = t.pf.bridge.AddHandler([&](RegisterBlock& r) {
    seen = r;
    r.ax = 0xBEEF;
    r.di = 0x0D1D;
    r.flags = 0x0041;
    r.ds = 0x1111;
    r.es = 0x2222;
  });
  t.machine.interrupts.SetVector(0x61, pc::FarPtr{hook.segment, hook.offset});
  int16_t number = 0x61;
  // The last two words differ from the data segment, so the handler would reveal it if they were
  // passed on.
  const RegisterBlock in{1, 2, 3, 4, 5, 6, 7, 0x0001, 0x0900, 0x0A00};
  RegisterBlock out{};
  out.ds = 0x4321;
  out.es = 0x8765;
  t.pf.bridge.CallInterrupt(number, in, out);
  EXPECT_EQ(number, 0x61);
  EXPECT_EQ(seen.ax, 1);
  EXPECT_EQ(seen.bp, 5);
  EXPECT_EQ(seen.di, 7);
  EXPECT_EQ(seen.flags, 0x0001);
  EXPECT_EQ(seen.ds, t.pf.bridge.DataSegment());
  EXPECT_EQ(seen.es, t.pf.bridge.DataSegment());
  EXPECT_EQ(out.ax, 0xBEEF);
  EXPECT_EQ(out.bx, 2);
  EXPECT_EQ(out.di, 0x0D1D);
  EXPECT_EQ(out.flags, 0x0041);
  EXPECT_EQ(out.ds, 0x4321);
  EXPECT_EQ(out.es, 0x8765);
}

TEST(Bridge, SegmentOfMinusOneKeepsTheDataSegment) {
  TestPc t;
  uint16_t seen_ds = 0, seen_es = 0;
  const auto hook = t.pf.bridge.AddHandler([&](RegisterBlock& r) {
    seen_ds = r.ds;
    seen_es = r.es;
    r.ax = 0xBEEF;
  });
  t.machine.interrupts.SetVector(0x60, pc::FarPtr{hook.segment, hook.offset});
  int16_t number = 0x60;
  RegisterBlock in{}, out{};
  // 0xFFFF is -1 as a signed word and selects the data segment; ES holds an ordinary value and
  // goes through unchanged.
  in.ds = 0xFFFF;
  in.es = 0x1234;
  t.pf.bridge.CallInterruptX(number, in, out);
  EXPECT_EQ(number, 0x60);
  EXPECT_EQ(seen_ds, t.pf.bridge.DataSegment());
  EXPECT_EQ(seen_es, 0x1234);
  EXPECT_EQ(out.ax, 0xBEEF);
  EXPECT_EQ(out.es, 0x1234);
}

}  // namespace
