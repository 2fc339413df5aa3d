// Delete, rename, canonical names and confinement inside each drive.
#include <fstream>
#include <sstream>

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

std::vector<std::string> HostNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DosDelete, RemovesFilesAndRefusesTheRest) {
  testing_support::TempDir dir;
  dir.Write("a.ico", "a");
  dir.MakeDir("SUB");
  const auto ro = dir.Write("RO.ICO", "r");
  fs::permissions(ro, fs::perms::owner_write, fs::perm_options::remove);
  dir.Write("OPEN.ICO", "o");
  DosCalls dos(Config({Hd('C', dir.path())}));
  const uint16_t held = dos.Open("OPEN.ICO", 0x40).ax;
  struct Case {
    const char* name;
    uint16_t error;
  } cases[] = {{"A.ICO", 0}, {"A.ICO", 2},  {"SUB", 5},  {"RO.ICO", 5},       {"OPEN.ICO", 5},
               {"*.ICO", 2}, {"NO\\X", 3}, {"SUB\\", 3}, {"RO.ICO\\X.ICO", 3}};
  for (const Case& c : cases) EXPECT_EQ(DosCalls::Err(dos.Delete(c.name)), c.error) << c.name;
  EXPECT_EQ(HostNames(dir.path()), (std::vector<std::string>{"OPEN.ICO", "RO.ICO", "SUB"}));
  dos.Close(held);
  EXPECT_FALSE(dos.Delete("OPEN.ICO").carry());
}

TEST(DosRename, NeverOntoAnExistingNameAndNeverARefusedName) {
  testing_support::TempDir dir;
  dir.Write("OLD.ICO", "old");
  dir.Write("TAKEN.ICO", "taken");
  dir.Write("twin.ico", "twin");
  dir.MakeDir("SUB");
  DosCalls dos(Config({Hd('C', dir.path()), Hd('D', dir.path())}));
  struct Case {
    const char* from;
    const char* to;
    uint16_t error;
  } cases[] = {
      {"OLD.ICO", "TAKEN.ICO", 5},  // an existing file
      {"OLD.ICO", "TWIN.ICO", 5},   // a host case twin of the new name
      {"OLD.ICO", "OLD.ICO", 5},    // itself
      {"OLD.ICO", "SUB", 5},        // a directory
      {"OLD.ICO", "A:B.ICO", 3},    {"OLD.ICO", "AB:C.ICO", 3}, {"OLD.ICO", "A;B.ICO", 3},
      {"OLD.ICO", "A<B.ICO", 3},    {"OLD.ICO", "A=B.ICO", 3},  {"OLD.ICO", "A>B.ICO", 3},
      {"OLD.ICO", "A?B.ICO", 3},    {"OLD.ICO", "*.ICO", 3},    {"OLD.ICO", "", 3},
      {"OLD.ICO", "D:\\NEW.ICO", 17},  // another drive letter, even on the same directory
      {"MISSING.ICO", "NEW.ICO", 2},
      {"NO\\OLD.ICO", "NEW.ICO", 3},
      {"OLD.ICO", "NO\\NEW.ICO", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(DosCalls::Err(dos.Rename(c.from, c.to)), c.error) << c.from << " -> " << c.to;
  EXPECT_EQ(HostNames(dir.path()), (std::vector<std::string>{"OLD.ICO", "SUB", "TAKEN.ICO", "twin.ico"}));
  EXPECT_EQ(ReadFile(dir.path() / "TAKEN.ICO"), "taken");
  EXPECT_EQ(ReadFile(dir.path() / "twin.ico"), "twin");

  // '@' is a DOS character; the file may also move to another directory.
  EXPECT_FALSE(dos.Rename("old.ico", "N@W.ICO").carry());
  EXPECT_FALSE(dos.Rename("N@W.ICO", "SUB\\MOVED.ICO").carry());
  EXPECT_EQ(ReadFile(dir.path() / "SUB" / "MOVED.ICO"), "old");
  EXPECT_EQ(dos.Names("*.ICO", 0), (std::vector<std::string>{"TAKEN.ICO", "TWIN.ICO"}));
}

// A path longer than DOS takes is refused whole: cut at the limit it would name
// another file ("VICTI" here), which must stay untouched.
TEST(DosConfinement, APathTooLongIsRefusedNotCut) {
  testing_support::TempDir dir;
  dir.Write("VICTI", "victim");
  DosCalls dos(Config({Hd('C', dir.path())}));
  std::string path = "C:\\";
  while (path.size() < 123) path += ".\\";
  ASSERT_EQ(path.size(), 123u);
  path += "VICTIMXY.ICO";
  EXPECT_EQ(DosCalls::Err(dos.Delete(path)), 3);
  EXPECT_EQ(DosCalls::Err(dos.Open(path, 0x40)), 3);
  EXPECT_EQ(DosCalls::Err(dos.Create(path)), 3);
  EXPECT_EQ(DosCalls::Err(dos.Rename(path, "OTHER.ICO")), 3);
  EXPECT_EQ(dos.Canonical(path), "");
  EXPECT_EQ(ReadFile(dir.path() / "VICTI"), "victim");
  EXPECT_EQ(HostNames(dir.path()), std::vector<std::string>{"VICTI"});
}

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
