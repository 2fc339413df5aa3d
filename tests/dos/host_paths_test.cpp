// Confinement and canonical names on host directories: ".." at a drive's root and
// links on disk never lead outside it, several letters on one host directory, and
// directories the host refuses to list.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Hd;
using dos_test::WithoutOverridingPermissions;
namespace fs = std::filesystem;

using testing_support::ReadFile;

TEST(DosConfinement, DotDotAtARootStaysAtTheRoot) {
  testing_support::TempDir outer;
  outer.Write("SECRET.ICO", "secret");
  const auto root = outer.MakeDir("drive");
  outer.Write("drive/IN.ICO", "in");
  outer.Write("drive/SUB/DEEP.ICO", "deep");
  DosCalls dos(Config({Hd('C', root)}));
  EXPECT_EQ(DosCalls::Err(dos.Open("..\\SECRET.ICO", 0x40)), 2);
  EXPECT_EQ(DosCalls::Err(dos.Open("C:\\..\\..\\SECRET.ICO", 0x40)), 2);
  EXPECT_FALSE(dos.Open("C:\\..\\IN.ICO", 0x40).carry());
  EXPECT_FALSE(dos.Open("SUB\\..\\SUB\\.\\DEEP.ICO", 0x40).carry());
  EXPECT_EQ(dos.Names("..\\*.ICO", 0), std::vector<std::string>{"IN.ICO"});
  const pc::Regs created = dos.Create("..\\..\\SECRET.ICO");
  EXPECT_EQ(DosCalls::Err(created), 0);
  dos.Close(created.ax);
  EXPECT_EQ(ReadFile(outer.path() / "SECRET.ICO"), "secret");
  EXPECT_TRUE(fs::exists(root / "SECRET.ICO"));
  EXPECT_EQ(dos.Canonical("C:\\SUB\\..\\..\\IN.ICO"), "C:\\IN.ICO");
}

// Links whose relative targets climb with "..": from the drive's root any climb leads
// out, even one that comes back in by the drive directory's own name; from a
// subdirectory a climb to the root stays inside.
TEST(DosConfinement, ALinkThatClimbsFromTheRootIsNotFollowed) {
  testing_support::TempDir outer;
  outer.Write("SECRET.ICO", "secret");
  const auto root = outer.MakeDir("drive");
  outer.Write("drive/IN.ICO", "in");
  outer.MakeDir("drive/SUB");
  fs::create_symlink("../SECRET.ICO", root / "UP.ICO");
  fs::create_symlink("../drive/IN.ICO", root / "BACK.ICO");
  fs::create_symlink("SUB/../../SECRET.ICO", root / "DEEP.ICO");
  fs::create_symlink("../IN.ICO", root / "SUB" / "ROOT.ICO");
  DosCalls dos(Config({Hd('C', root)}));

  EXPECT_EQ(dos.Names("*.ICO", 0), std::vector<std::string>{"IN.ICO"});
  for (const char* name : {"UP.ICO", "BACK.ICO", "DEEP.ICO"}) {
    EXPECT_EQ(DosCalls::Err(dos.Open(name, 0x40)), 2) << name;
    EXPECT_EQ(DosCalls::Err(dos.Create(name)), 5) << name;
  }
  EXPECT_EQ(ReadFile(outer.path() / "SECRET.ICO"), "secret");
  EXPECT_EQ(dos.Names("SUB\\*.ICO", 0), std::vector<std::string>{"ROOT.ICO"});
  std::string got;
  const pc::Regs r = dos.Open("SUB\\ROOT.ICO", 0x40);
  ASSERT_FALSE(r.carry());
  dos.Read(r.ax, 10, &got);
  EXPECT_EQ(got, "in");
  dos.Close(r.ax);
}

TEST(DosConfinement, LinksAreFollowedOnlyInsideTheDrive) {
  testing_support::TempDir outer;
  outer.Write("OUT.ICO", "outside");
  outer.MakeDir("outdir");
  outer.Write("outdir/X.ICO", "outside");
  const auto root = outer.MakeDir("drive");
  outer.Write("drive/REAL.ICO", "real");
  outer.Write("drive/SUB/S.ICO", "s");
  fs::create_symlink(outer.path() / "OUT.ICO", root / "LEAK.ICO");
  fs::create_symlink(outer.path() / "outdir", root / "LEAKDIR");
  fs::create_symlink(root / "REAL.ICO", root / "GOOD.ICO");
  fs::create_symlink("SUB", root / "GOODDIR");
  fs::create_symlink(root / "nowhere", root / "DANGLE.ICO");
  DosCalls dos(Config({Hd('C', root)}));

  EXPECT_EQ(dos.Names("*.*", 0x10), (std::vector<std::string>{"GOOD.ICO", "GOODDIR", "REAL.ICO", "SUB"}));
  EXPECT_EQ(DosCalls::Err(dos.Open("LEAK.ICO", 0x40)), 2);
  EXPECT_EQ(DosCalls::Err(dos.Open("LEAKDIR\\X.ICO", 0x40)), 3);
  EXPECT_EQ(DosCalls::Err(dos.Open("DANGLE.ICO", 0x40)), 2);
  EXPECT_EQ(DosCalls::Err(dos.Create("LEAK.ICO")), 5);
  EXPECT_EQ(DosCalls::Err(dos.Create("LEAKDIR\\X.ICO")), 3);
  EXPECT_EQ(DosCalls::Err(dos.Delete("LEAK.ICO")), 2);
  EXPECT_EQ(DosCalls::Err(dos.Rename("LEAK.ICO", "MINE.ICO")), 2);
  EXPECT_EQ(ReadFile(outer.path() / "OUT.ICO"), "outside");
  EXPECT_EQ(ReadFile(outer.path() / "outdir" / "X.ICO"), "outside");

  std::string got;
  const pc::Regs r = dos.Open("GOOD.ICO", 0x40);
  ASSERT_FALSE(r.carry());
  dos.Read(r.ax, 10, &got);
  EXPECT_EQ(got, "real");
  EXPECT_FALSE(dos.Open("GOODDIR\\S.ICO", 0x40).carry());
  // The canonical name resolves links.
  EXPECT_EQ(dos.Canonical("GOOD.ICO"), "C:\\REAL.ICO");
  EXPECT_EQ(dos.Canonical("GOODDIR\\S.ICO"), "C:\\SUB\\S.ICO");
}

TEST(DosCanonical, TheLowestLetterNamesADirectoryReachableFromSeveral) {
  testing_support::TempDir dir;
  dir.Write("ICONS/Long name.ico", "x");
  dir.Write("top.ico", "t");
  DosCalls dos(Config({Hd('E', dir.path() / "ICONS"), Hd('D', dir.path())}));
  struct Case {
    const char* path;
    const char* canonical;
    uint16_t error;
  } cases[] = {
      {"E:\\LONGNA~1.ICO", "D:\\ICONS\\LONGNA~1.ICO", 0},
      {"D:\\icons\\longna~1.ico", "D:\\ICONS\\LONGNA~1.ICO", 0},
      {"E:\\", "D:\\ICONS", 0},
      {"e:new.ico", "D:\\ICONS\\NEW.ICO", 0},
      {"D:\\top.ico", "D:\\TOP.ICO", 0},
      {"D:\\", "D:\\", 0},
      {"D:*.ico", "D:\\????????.ICO", 0},
      {"Q:\\X", "", 15},
      {"D:\\NONE\\X", "", 3},
      {"D:\\A;B", "", 3},
  };
  for (const Case& c : cases) {
    uint16_t error = 0;
    EXPECT_EQ(dos.Canonical(c.path, &error), c.canonical) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
}

// A link may lead into a directory whose parent cannot be listed: its DOS names are
// unknown, so there is no canonical name to give, and the call fails instead of
// answering with a path that lost its drive and directories.
TEST(DosCanonical, APathWhoseDirectoriesCannotBeListedHasNoCanonicalName) {
  testing_support::TempDir dir;
  dir.Write("locked/inner/X.ICO", "x");
  fs::create_symlink("locked/inner", dir.path() / "L");
  DosCalls dos(Config({Hd('C', dir.path())}));
  fs::permissions(dir.path() / "locked", fs::perms::owner_exec);
  uint16_t error = 0;
  std::string canonical = "?";
  WithoutOverridingPermissions([&] { canonical = dos.Canonical("L\\X.ICO", &error); });
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  EXPECT_EQ(canonical, "");
  EXPECT_EQ(error, 3);
  EXPECT_EQ(dos.Canonical("L\\X.ICO"), "C:\\LOCKED\\INNER\\X.ICO");
}

}  // namespace
