// Drives and devices: DriveStatus, DiskFree, the critical-error guard around every
// routine, FloppyTypes with the interrupt state, and the keyboard flush.
#include "tests/toolbox/toolbox_fixture.h"

namespace toolbox_test {
namespace {

// A: an empty diskette drive, B: a diskette holding a directory, C: a hard disk,
// D: a write-protected drive.
struct Drives {
  testing_support::TempDir c, b, d;
  Rig rig{{pc::DriveMapping{'A', {}, true, false}, pc::DriveMapping{'B', b.path(), true, false},
           pc::DriveMapping{'C', c.path()}, pc::DriveMapping{'D', d.path(), false, true}}};
  morvante::Toolbox& tb = rig.toolbox;
};

TEST(DriveStatus, Table) {
  Drives t;
  const struct {
    const char* drive;
    int16_t status;
  } cases[] = {{"A", 2}, {"a:", 2}, {"B", 0}, {"C", 0}, {"c:\\whatever", 0}, {"", 0},
               {"D", 0}, {"Q", 3}, {"Z", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    EXPECT_EQ(t.tb.DriveStatus(c.drive), c.status);
  }
}

// Only the low byte of the error counts: 15 invalid drive, 21 or 92 not ready.
TEST(DriveStatus, ClassifiesTheLowByteOfTheError) {
  const struct {
    uint16_t error;
    int16_t status;
  } cases[] = {{15, 3}, {0x010F, 3}, {21, 2}, {92, 2}, {0x0215, 2}, {5, 1}, {3, 1}, {31, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    OneDrive d;
    d.rig.Spy([&](pc::Regs& r) {
      if (r.ah() != 0x47) return false;
      r.Fail(c.error);
      return true;
    });
    EXPECT_EQ(d.tb.DriveStatus("C"), c.status);
  }
}

TEST(DiskFree, FiguresAndFailures) {
  Drives t;
  int32_t avail = -1, total = -1;
  int16_t bps = -1, spc = 0;
  for (const char* drive : {"C", "", "c"}) {
    SCOPED_TRACE(drive);
    t.tb.DiskFree(drive, avail, total, bps, spc);
    EXPECT_EQ(spc, 64);
    EXPECT_EQ(bps, 512);
    EXPECT_GE(avail, 0);
    EXPECT_LE(avail, total);
    EXPECT_LE(total, 65535);
    // The product the drag code forms stays inside a signed 32-bit number.
    EXPECT_LE(int64_t{spc} * bps * avail, int64_t{INT32_MAX});
  }
  for (const char* drive : {"A", "Q"}) {
    SCOPED_TRACE(drive);
    t.tb.DiskFree(drive, avail, total, bps, spc);
    EXPECT_EQ(spc, -1);
  }
}

TEST(CriticalErrors, ComeBackAs19PlusTheCode) {
  Drives t;
  t.c.Write("A.ICO", "icon");
  t.d.Write("P.ICO", "protected");
  int16_t err = 0, count = 5;
  t.tb.CopyFile("A:\\X.ICO", "C:\\X.ICO", err);
  EXPECT_EQ(err, 21);
  EXPECT_EQ(t.tb.FileExists("A:\\X.ICO"), 0);
  EXPECT_EQ(t.tb.FileSize("A:\\X.ICO"), 0);
  t.tb.CountEntries("A:\\*.*", 0, count, err);
  EXPECT_EQ(err, 21);
  EXPECT_EQ(count, 0);
  t.tb.DeleteFile("D:\\P.ICO", err);
  EXPECT_EQ(err, 19);
  t.tb.RenameFile("D:\\P.ICO", "D:\\Q.ICO", err);
  EXPECT_EQ(err, 19);
  EXPECT_EQ(HostNames(t.d.path()), std::vector<std::string>{"P.ICO"});
  // Reading a write-protected drive works, and the code is cleared on entry.
  EXPECT_EQ(t.tb.FileExists("D:\\P.ICO"), -1);
  t.tb.CopyFile("D:\\P.ICO", "C:\\P.ICO", err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(ReadFile(t.c.path() / "P.ICO"), "protected");
}

// The program's own critical-error handler on 24h: it answers "fail" and counts how
// often DOS reached it.
struct ProgramHandler {
  explicit ProgramHandler(Drives& t) : table(t.rig.pc.machine.interrupts) {
    address = table.AddHandler([this](pc::Regs& r) {
      ++called;
      r.set_al(3);
    });
    table.SetVector(0x24, address);
  }
  pc::InterruptTable& table;
  pc::FarPtr address{};
  int called = 0;
};

// Whatever path a routine takes, the 24h vector the program had before the call is
// there after it, and DOS never reaches that handler while a routine runs.
TEST(CriticalErrorGuard, PutsThePreviousVectorBackOnEveryPath) {
  Drives t;
  t.c.Write("A.ICO", "icon");
  t.d.Write("P.ICO", "protected");
  ProgramHandler program(t);
  auto& table = program.table;
  const pc::FarPtr previous = program.address;
  int hooked_calls = 0, unhooked_calls = 0;
  t.rig.Spy([&](pc::Regs& r) {
    if (r.ah() == 0x35 || r.ah() == 0x25) return false;
    ++(table.GetVector(0x24) == previous ? unhooked_calls : hooked_calls);
    return false;
  });

  auto& tb = t.tb;
  int16_t err = 0, count = 0, handle = 0, status = 0;
  int32_t a = 0, b = 0;
  int16_t c = 0, d = 0;
  std::string buffer(8, ' ');
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"copy", [&] { tb.CopyFile("C:\\A.ICO", "C:\\B.ICO", err); }},
      {"copy missing", [&] { tb.CopyFile("C:\\NONE.ICO", "C:\\B.ICO", err); }},
      {"copy empty", [&] { tb.CopyFile("", "C:\\B.ICO", err); }},
      {"copy not ready", [&] { tb.CopyFile("A:\\X.ICO", "C:\\B.ICO", err); }},
      {"copy protected", [&] { tb.CopyFile("C:\\A.ICO", "D:\\B.ICO", err); }},
      {"delete", [&] { tb.DeleteFile("C:\\B.ICO", err); }},
      {"delete protected", [&] { tb.DeleteFile("D:\\P.ICO", err); }},
      {"rename", [&] { tb.RenameFile("C:\\A.ICO", "C:\\R.ICO", err); }},
      {"rename existing", [&] { tb.RenameFile("C:\\R.ICO", "C:\\R.ICO", err); }},
      {"exists", [&] { tb.FileExists("C:\\R.ICO"); }},
      {"exists not ready", [&] { tb.FileExists("A:\\R.ICO"); }},
      {"size", [&] { tb.FileSize("C:\\R.ICO"); }},
      {"size missing", [&] { tb.FileSize("C:\\NONE.ICO"); }},
      {"open", [&] { tb.OpenFile("C:\\R.ICO", 0, 2, handle, err); }},
      {"seek", [&] { tb.SeekFile(handle, 2); }},
      {"read", [&] { tb.ReadFile(handle, buffer, count, status); }},
      {"close", [&] { tb.CloseFile(handle); }},
      {"read closed", [&] { tb.ReadFile(handle, buffer, count, status); }},
      {"open not ready", [&] { tb.OpenFile("A:\\R.ICO", 0, 2, handle, err); }},
      {"count", [&] { tb.CountEntries("C:\\*.*", 16, count, err); }},
      {"count not ready", [&] { tb.CountEntries("A:\\*.*", 16, count, err); }},
      {"list", [&] { tb.ListEntries("C:\\*.*", 16, *t.rig.pc.pf.bridge.Allocate(210), 10, err); }},
      {"list missing", [&] { tb.ListEntries("C:\\NODIR\\*.*", 16, platform::FarAddress{}, 0, err); }},
      {"status", [&] { tb.DriveStatus("C"); }},
      {"status not ready", [&] { tb.DriveStatus("A"); }},
      {"status invalid", [&] { tb.DriveStatus("Q"); }},
      {"free", [&] { tb.DiskFree("C", a, b, c, d); }},
      {"free not ready", [&] { tb.DiskFree("A", a, b, c, d); }},
  };
  for (const auto& [what, call] : calls) {
    SCOPED_TRACE(what);
    call();
    EXPECT_EQ(table.GetVector(0x24), previous);
  }
  EXPECT_EQ(program.called, 0);
  EXPECT_EQ(unhooked_calls, 0);
  EXPECT_GT(hooked_calls, 0);
}

// Held across several routines, the hook is set once and put back once: every DOS call
// between runs under it, a critical error still fails only the routine it happened in,
// and the program's vector is back at the end.
TEST(CriticalErrorGuard, HeldAcrossRoutinesIsSetOnceAndPutBackOnce) {
  Drives t;
  t.c.Write("A.ICO", "icon");
  ProgramHandler program(t);
  auto& table = program.table;
  const pc::FarPtr previous = program.address;
  int vector_calls = 0, unhooked_calls = 0;
  t.rig.Spy([&](pc::Regs& r) {
    if (r.ah() == 0x35 || r.ah() == 0x25) {
      ++vector_calls;
    } else if (table.GetVector(0x24) == previous) {
      ++unhooked_calls;
    }
    return false;
  });
  {
    const morvante::Toolbox::HookHeld held(t.tb);
    EXPECT_NE(table.GetVector(0x24), previous);
    int16_t err = 0, handle = 0, count = 0, status = 0;
    t.tb.CopyFile("A:\\X.ICO", "C:\\X.ICO", err);
    EXPECT_EQ(err, 21);
    EXPECT_EQ(t.tb.FileSize("C:\\A.ICO"), 4);  // the error of the routine before is not its own
    t.tb.OpenFile("C:\\A.ICO", 0, 2, handle, err);
    EXPECT_EQ(err, 0);
    std::string buffer(4, ' ');
    t.tb.ReadFile(handle, buffer, count, status);
    EXPECT_EQ(buffer, "icon");
    t.tb.CloseFile(handle);
    EXPECT_NE(table.GetVector(0x24), previous);
  }
  EXPECT_EQ(table.GetVector(0x24), previous);
  EXPECT_EQ(vector_calls, 3);  // read and set at the start, set back at the end
  EXPECT_EQ(unhooked_calls, 0);
  EXPECT_EQ(program.called, 0);
}

TEST(FloppyTypes, ReadsCmosRegister10h) {
  const struct {
    bool a, b;
    int16_t typeA, typeB;
  } cases[] = {{false, false, 0, 0}, {true, false, 4, 0}, {false, true, 0, 4}, {true, true, 4, 4}};
  for (const auto& c : cases) {
    std::vector<pc::DriveMapping> drives{pc::DriveMapping{'C', fs::temp_directory_path()}};
    if (c.a) drives.push_back(pc::DriveMapping{'A', {}, true, false});
    if (c.b) drives.push_back(pc::DriveMapping{'B', {}, true, false});
    Rig rig(drives);
    int16_t typeA = -1, typeB = -1;
    rig.toolbox.FloppyTypes(typeA, typeB);
    EXPECT_EQ(typeA, c.typeA);
    EXPECT_EQ(typeB, c.typeB);
  }
  Rig rig({pc::DriveMapping{'C', fs::temp_directory_path()}});
  rig.pc.pf.ports.Out(0x70, 0x10);
  rig.pc.pf.ports.Out(0x71, 0x4F);
  int16_t typeA = -1, typeB = -1;
  rig.toolbox.FloppyTypes(typeA, typeB);
  EXPECT_EQ(typeA, 4);
  EXPECT_EQ(typeB, 7);
}

// The two port accesses run with interrupts off, and the previous state comes back
// rather than interrupts simply being switched on.
TEST(FloppyTypes, RestoresThePreviousInterruptState) {
  struct Watch : pc::PortDevice {
    pc::Machine* machine = nullptr;
    std::vector<bool> flags;
    uint8_t In(uint16_t port) override {
      flags.push_back(machine->interrupt_flag);
      return machine->cmos.In(port);
    }
    void Out(uint16_t port, uint8_t value) override {
      flags.push_back(machine->interrupt_flag);
      machine->cmos.Out(port, value);
    }
  };
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    Rig rig({pc::DriveMapping{'A', {}, true, false}});
    Watch watch;
    watch.machine = &rig.pc.machine;
    rig.pc.machine.ports.Map(0x70, watch);
    rig.pc.machine.ports.Map(0x71, watch);
    rig.pc.pf.ports.RestoreInterrupts(enabled);
    int16_t typeA = 0, typeB = 0;
    rig.toolbox.FloppyTypes(typeA, typeB);
    EXPECT_EQ(typeA, 4);
    EXPECT_EQ(watch.flags, (std::vector<bool>{false, false}));
    EXPECT_EQ(rig.pc.pf.ports.InterruptsEnabled(), enabled);
  }
}

TEST(FlushKeyboard, DiscardsEveryWaitingCharacterWithoutTheGuard) {
  OneDrive d;
  auto& keyboard = d.rig.pc.machine.keyboard;
  keyboard.Push('a', 0x1E);
  keyboard.Push(0, 0x48);  // up arrow: two characters
  keyboard.Push('b', 0x30);
  d.rig.Count();
  d.tb.FlushKeyboard();
  EXPECT_FALSE(keyboard.HasKey());
  EXPECT_EQ(d.rig.calls[0x06], 5);
  EXPECT_EQ(d.rig.total_calls, 5);
  d.tb.FlushKeyboard();
  EXPECT_EQ(d.rig.calls[0x06], 6);
}

// A console that never reports an empty keyboard cannot hold the program forever.
TEST(FlushKeyboard, StopsOnAConsoleThatNeverEmpties) {
  OneDrive d;
  d.rig.Spy([](pc::Regs& r) {
    r.ax = 0x0678;
    r.set_zero(false);
    return true;
  });
  d.tb.FlushKeyboard();
  EXPECT_GT(d.rig.total_calls, 16);
}

}  // namespace
}  // namespace toolbox_test
