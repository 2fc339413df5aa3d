// The small functions on host directories: the check of a drive list's directories
// and 36h's figures for the room the host reports.
#include <gtest/gtest.h>

#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Floppy;
using dos_test::Hd;

TEST(DosBasics, CheckDosConfigRefusesBadDriveLists) {
  testing_support::TempDir dir;
  const auto missing = dir.path() / "missing";
  const auto file = dir.Write("file", "x");
  struct Case {
    std::vector<pc::DriveMapping> drives;
    bool ok;
  } cases[] = {
      {{Hd('C', dir.path()), Floppy('A')}, true},
      {{Hd('C', dir.path()), Hd('C', dir.path())}, false},
      {{Hd('C', missing)}, false},
      {{Hd('C', file)}, false},
      {{Floppy('C', dir.path())}, false},
      {{Hd('A', dir.path())}, false},
      {{Hd('[', dir.path())}, false},
  };
  for (const Case& c : cases) {
    pc::DosConfig config{c.drives};
    EXPECT_EQ(pc::CheckDosConfig(config).empty(), c.ok) << pc::CheckDosConfig(config);
  }
}

TEST(DosBasics, FreeSpaceComesInCappedClusters) {
  testing_support::TempDir dir;
  DosCalls dos(Config({Floppy('A'), Hd('C', dir.path())}));
  pc::Regs r;
  r.ax = 0x3600;
  r.dx = 0;
  r = dos.Call(r);
  EXPECT_EQ(r.ax, 64);
  EXPECT_EQ(r.cx, 512);
  EXPECT_LE(r.bx, r.dx);
  // The product of the three figures fits a signed 32-bit number.
  EXPECT_LE(int64_t{r.ax} * r.cx * r.bx, int64_t{2147450880});
  for (const uint8_t dl : {uint8_t{1}, uint8_t{2}, uint8_t{26}, uint8_t{30}}) {
    r = pc::Regs{};
    r.ax = 0x3600;
    r.dx = dl;
    EXPECT_EQ(dos.Call(r).ax, 0xFFFF) << int(dl);
  }
}

}  // namespace
