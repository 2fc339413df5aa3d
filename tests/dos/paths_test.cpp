// Delete, rename, and a path too long to be taken.
#include <gtest/gtest.h>

#include "tests/dos/dos_calls.h"

namespace {

using dos_test::DosCalls;
using dos_test::Hd;
using dos_test::InMemory;
using dos_test::MemoryDir;

TEST(DosDelete, RemovesFilesAndRefusesTheRest) {
  MemoryDir dir;
  dir.Write("a.ico", "a");
  dir.MakeDir("SUB");
  dir.Write("RO.ICO", "r", 0444);
  dir.Write("OPEN.ICO", "o");
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  const uint16_t held = dos.Open("OPEN.ICO", 0x40).ax;
  struct Case {
    const char* name;
    uint16_t error;
  } cases[] = {{"A.ICO", 0}, {"A.ICO", 2},  {"SUB", 5},  {"RO.ICO", 5},       {"OPEN.ICO", 5},
               {"*.ICO", 2}, {"NO\\X", 3}, {"SUB\\", 3}, {"RO.ICO\\X.ICO", 3}};
  for (const Case& c : cases) EXPECT_EQ(DosCalls::Err(dos.Delete(c.name)), c.error) << c.name;
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"OPEN.ICO", "RO.ICO", "SUB"}));
  dos.Close(held);
  EXPECT_FALSE(dos.Delete("OPEN.ICO").carry());
}

TEST(DosRename, NeverOntoAnExistingNameAndNeverARefusedName) {
  MemoryDir dir;
  dir.Write("OLD.ICO", "old");
  dir.Write("TAKEN.ICO", "taken");
  dir.Write("twin.ico", "twin");
  dir.MakeDir("SUB");
  DosCalls dos(InMemory({Hd('C', dir.drive), Hd('D', dir.drive)}));
  struct Case {
    const char* from;
    const char* to;
    uint16_t error;
  } cases[] = {
      {"OLD.ICO", "TAKEN.ICO", 5},  // an existing file
      {"OLD.ICO", "TWIN.ICO", 5},   // a case twin of the new name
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
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"OLD.ICO", "SUB", "TAKEN.ICO", "twin.ico"}));
  EXPECT_EQ(dir.Read("TAKEN.ICO"), "taken");
  EXPECT_EQ(dir.Read("twin.ico"), "twin");

  // '@' is a DOS character; the file may also move to another directory.
  EXPECT_FALSE(dos.Rename("old.ico", "N@W.ICO").carry());
  EXPECT_FALSE(dos.Rename("N@W.ICO", "SUB\\MOVED.ICO").carry());
  EXPECT_EQ(dir.Read("SUB/MOVED.ICO"), "old");
  EXPECT_EQ(dos.Names("*.ICO", 0), (std::vector<std::string>{"TAKEN.ICO", "TWIN.ICO"}));
}

// A path longer than DOS takes is refused whole: cut at the limit it would name
// another file ("VICTI" here), which must stay untouched.
TEST(DosConfinement, APathTooLongIsRefusedNotCut) {
  MemoryDir dir;
  dir.Write("VICTI", "victim");
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  std::string path = "C:\\";
  while (path.size() < 123) path += ".\\";
  ASSERT_EQ(path.size(), 123u);
  path += "VICTIMXY.ICO";
  EXPECT_EQ(DosCalls::Err(dos.Delete(path)), 3);
  EXPECT_EQ(DosCalls::Err(dos.Open(path, 0x40)), 3);
  EXPECT_EQ(DosCalls::Err(dos.Create(path)), 3);
  EXPECT_EQ(DosCalls::Err(dos.Rename(path, "OTHER.ICO")), 3);
  EXPECT_EQ(dos.Canonical(path), "");
  EXPECT_EQ(dir.Read("VICTI"), "victim");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"VICTI"});
  EXPECT_EQ(dir.drive->unfinished_creates(), 0u);
}

}  // namespace
