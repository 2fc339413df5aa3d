#include <gtest/gtest.h>

#include "tests/support/test_pc.h"

namespace {

using platform::RegisterBlock;
using testing_support::TestPc;

TEST(Bridge, NumberOutsideTheTableIsNotIssued) {
  TestPc t;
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
  }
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
