// The interrupt table: vectors in memory, native handlers behind them, each at an
// address of its own for the machine's life.
#include "pc/interrupts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(InterruptTable, AVectorRunsTheHandlerItPointsAtAndAnEmptyOneNothing) {
  pc::Memory memory;
  pc::InterruptTable table(memory);
  int ran = 0;
  const pc::FarPtr first = table.AddHandler([&](pc::Regs& r) { ran += r.ax; });
  const pc::FarPtr second = table.AddHandler([&](pc::Regs&) { ran += 100; });
  table.SetVector(0x21, first);
  pc::Regs regs;
  regs.ax = 7;
  table.Issue(0x21, regs);
  EXPECT_EQ(ran, 7);
  table.SetVector(0x21, second);  // as a program that hooks the vector
  table.Issue(0x21, regs);
  EXPECT_EQ(ran, 107);
  table.Issue(0x60, regs);  // points at no handler: a bare IRET
  EXPECT_EQ(ran, 107);
}

// A vector that points where no handler stands yet runs the one placed there later, and
// one set back and forth between issues runs whatever it points at each time.
TEST(InterruptTable, EachIssueRunsWhatTheVectorPointsAtThen) {
  pc::Memory memory;
  pc::InterruptTable table(memory);
  int ran = 0;
  const pc::FarPtr first = table.AddHandler([&](pc::Regs&) { ran += 1; });
  const pc::FarPtr next{first.seg, static_cast<uint16_t>(first.off + 16)};  // where the next one goes
  table.SetVector(0x61, next);
  pc::Regs regs;
  table.Issue(0x61, regs);
  EXPECT_EQ(ran, 0);
  ASSERT_EQ(table.AddHandler([&](pc::Regs&) { ran += 10; }), next);
  table.Issue(0x61, regs);
  EXPECT_EQ(ran, 10);
  for (const pc::FarPtr where : {first, next, first, pc::FarPtr{0, 0}, next}) {
    table.SetVector(0x61, where);
    table.Issue(0x61, regs);
  }
  EXPECT_EQ(ran, 10 + 1 + 10 + 1 + 0 + 10);
}

// A handler that installs others while it runs goes on running, and every handler
// keeps an address of its own, however many there are.
TEST(InterruptTable, HandlersInstalledWhileOneRunsLeaveItInPlace) {
  pc::Memory memory;
  pc::InterruptTable table(memory);
  std::set<uint32_t> addresses;
  int after = 0;
  const pc::FarPtr installer = table.AddHandler([&](pc::Regs&) {
    for (int i = 0; i < 1000; ++i) addresses.insert(pc::Memory::Linear(table.AddHandler([](pc::Regs&) {})));
    ++after;  // still here, after the table grew
  });
  addresses.insert(pc::Memory::Linear(installer));
  table.SetVector(0x80, installer);
  pc::Regs regs;
  table.Issue(0x80, regs);
  table.Issue(0x80, regs);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(addresses.size(), 2001u);
}

}  // namespace
