// The critical-error path: write-protected drives, empty diskette drives, the 24h
// vector and the handler's answers.
#include <gtest/gtest.h>

#include <functional>

#include "tests/dos/dos_calls.h"

namespace {

using dos_test::DosCalls;
using dos_test::Floppy;
using dos_test::Hd;
using dos_test::InMemory;
using dos_test::MemoryDir;

// The registers as the 24h handler receives them: flags in AH, the drive counted from 0 in AL, the
// error code in DI.
struct Seen {
  uint8_t ah = 0, al = 0;
  uint16_t di = 0;
};

class DosCritical : public ::testing::Test {
 protected:
  // One drive of each kind: A: is an empty diskette drive, C: is writable, and R: is read-only on
  // a directory of its own.
  DosCritical()
      : dos(InMemory({Floppy('A'), Hd('C', dir.drive), Hd('R', ro_dir.drive, true)})) {}

  // Points 24h at a handler that records each call and answers `answer`.
  void Hook(uint8_t answer) {
    // The handler keeps `this`, so it may run only while the fixture lives. It records the
    // registers before the answer overwrites AL.
    const pc::FarPtr handler = dos.machine().interrupts.AddHandler([this, answer](pc::Regs& r) {
      seen.push_back(Seen{r.ah(), r.al(), r.di});
      r.set_al(answer);
    });
    pc::Regs r;
    r.ax = 0x2524;
    r.ds = handler.seg;
    r.dx = handler.off;
    dos.Call(r);
  }

  // The directories are declared before `dos` because its initializer uses their drives, and
  // members are built in this order.
  MemoryDir dir, ro_dir;
  DosCalls dos;
  std::vector<Seen> seen;
};

TEST_F(DosCritical, AReadOnlyDriveFailsEveryWriteAsWriteProtected) {
  ro_dir.Write("KEEP.ICO", "keep");
  ro_dir.Write("KEEP2.ICO", "keep");
  ro_dir.Write("FREE.ICO", "free");  // held by no handle
  Hook(0);  // ignore, as the toolbox's hook answers
  const uint16_t reader = dos.Open("R:\\KEEP.ICO", 0x20).ax;  // reading works
  std::string got;
  dos.Read(reader, 10, &got);
  EXPECT_EQ(got, "keep");
  // Opening for reading and writing succeeds even on the read-only drive, without a call to the
  // handler; the refusal comes with the first write.
  const uint16_t writer = dos.Open("R:\\KEEP2.ICO", 0x02).ax;
  EXPECT_TRUE(seen.empty());

  struct Case {
    const char* what;
    std::function<pc::Regs()> call;
  } cases[] = {
      {"create", [&] { return dos.Create("R:\\NEW.ICO"); }},
      {"create over", [&] { return dos.Create("R:\\KEEP.ICO"); }},
      {"write", [&] { return dos.Write(writer, "x"); }},
      {"delete", [&] { return dos.Delete("R:\\FREE.ICO"); }},
      {"rename", [&] { return dos.Rename("R:\\FREE.ICO", "R:\\GONE.ICO"); }},
      {"set time", [&] { return dos.FileTime(reader, 1, 0, 0x21); }},
  };
  for (const Case& c : cases) {
    seen.clear();
    const pc::Regs r = c.call();
    EXPECT_EQ(DosCalls::Err(r), 19) << c.what;
    ASSERT_EQ(seen.size(), 1u) << c.what;
    // DI counts from the first critical error, 19: write-protected is 19 - 19 = 0, and not ready,
    // 21, is 2.
    EXPECT_EQ(seen[0].di, 0) << c.what;
    EXPECT_EQ(seen[0].al, 'R' - 'A') << c.what;
    EXPECT_EQ(seen[0].ah & 0x81, 0x01) << c.what;  // a disk error, while writing
  }
  EXPECT_EQ(ro_dir.Entries(), (std::vector<std::string>{"FREE.ICO", "KEEP.ICO", "KEEP2.ICO"}));
  EXPECT_EQ(ro_dir.Read("KEEP.ICO"), "keep");
  EXPECT_EQ(ro_dir.drive->unfinished_creates(), 0u);
}

TEST_F(DosCritical, AnEmptyDisketteDriveIsNotReady) {
  Hook(3);
  EXPECT_EQ(DosCalls::Err(dos.Open("A:\\X.ICO", 0x40)), 21);
  uint16_t error = 0;
  dos.FindAll("A:\\*.*", 0x10, &error);
  EXPECT_EQ(error, 21);
  pc::Regs r;
  r.ax = 0x4700;
  r.dx = 1;
  r.si = DosCalls::kOut;
  EXPECT_EQ(DosCalls::Err(dos.Call(r)), 21);
  r = pc::Regs{};
  r.ax = 0x3600;
  r.dx = 1;
  // 36h reports failure as FFFFh in AX instead of an error code, though the handler is still
  // called.
  EXPECT_EQ(dos.Call(r).ax, 0xFFFF);
  EXPECT_EQ(DosCalls::Err(dos.Create("A:\\X.ICO")), 21);
  // One call each from open, find, 47h, 36h and create. Only the last, at index 4, is a write, so
  // only there is bit 0 of AH set.
  ASSERT_EQ(seen.size(), 5u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].di, 2);
    EXPECT_EQ(seen[i].al, 0);
    EXPECT_EQ(seen[i].ah & 0x01, i == 4 ? 1 : 0);
  }
}

TEST_F(DosCritical, TheAnswersAllEndInFailureAndRetryTriesOnceMore) {
  // The answers are 0 ignore, 1 retry, 2 abort and 3 fail. The program gets error 21 for each, and
  // the handler is called once, even for a retry.
  for (const uint8_t answer : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
    seen.clear();
    Hook(answer);
    EXPECT_EQ(DosCalls::Err(dos.Open("A:\\X.ICO", 0x40)), 21) << int(answer);
    EXPECT_EQ(seen.size(), 1u) << int(answer);
  }
}

TEST_F(DosCritical, TheDefaultHandlerFailsAndARestoredVectorIsTheOneCalled) {
  EXPECT_EQ(DosCalls::Err(dos.Create("R:\\NEW.ICO")), 19);
  // 35h gives the default handler's address in ES:BX. It has to be read before Hook replaces the
  // vector, as it is put back below.
  const pc::Regs before = dos.Call(0x3524);
  Hook(0);
  EXPECT_EQ(DosCalls::Err(dos.Create("R:\\NEW.ICO")), 19);
  EXPECT_EQ(seen.size(), 1u);
  pc::Regs r;
  r.ax = 0x2524;
  r.ds = before.es;
  r.dx = before.bx;
  dos.Call(r);
  EXPECT_EQ(DosCalls::Err(dos.Create("R:\\NEW.ICO")), 19);
  // Still 1: after the restore the call fails without reaching the recording handler.
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FALSE(ro_dir.Exists("NEW.ICO"));
}

TEST_F(DosCritical, NothingIsAskedWhenTheNameIsWrongAnyway) {
  Hook(0);
  // A missing file gives 2, file not found, ahead of the write protection, so the user is not
  // asked about an operation that could not succeed.
  EXPECT_EQ(DosCalls::Err(dos.Delete("R:\\MISSING.ICO")), 2);
  EXPECT_EQ(DosCalls::Err(dos.Rename("R:\\MISSING.ICO", "R:\\B.ICO")), 2);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
