// Existence, size, open/seek/read, delete and rename through the virtual DOS, with the
// name rule (at most 79 characters, up to a NUL), the DOS version rule for sharing, refused
// names and paths that try to leave the drive.
#include <unistd.h>

#include <algorithm>

#include "tests/toolbox/toolbox_fixture.h"

namespace toolbox_test {
namespace {

struct ExistsCase {
  const char* name;
  int16_t exists;
  int32_t size;
};

TEST(FileExistsAndSize, Table) {
  OneDrive d;
  d.dir.Write("A.ICO", std::string(766, 'i'));
  d.dir.Write("EMPTY.ICO", "");
  d.dir.Write("SUB/DEEP.ICO", "123");
  const ExistsCase cases[] = {
      {"C:\\A.ICO", -1, 766},         {"c:\\a.ico", -1, 766},       {"A.ICO", -1, 766},
      {"C:\\SUB\\DEEP.ICO", -1, 3},   {"C:\\EMPTY.ICO", -1, 0},     {"C:\\NONE.ICO", 0, 0},
      {"C:\\SUB", 0, 0},              {"", 0, 0},                   {"C:\\A.ICO\\X", 0, 0},
      {"Q:\\A.ICO", 0, 0},           {"C:\\*.ICO", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view name(c.name);
    EXPECT_EQ(d.tb.FileExists(name), c.exists);
    EXPECT_EQ(d.tb.FileSize(name), c.size);
  }
}

TEST(FileExists, NameIsCutAtTheFirstNul) {
  OneDrive d;
  d.dir.Write("A.ICO", "x");
  using namespace std::string_view_literals;
  EXPECT_EQ(d.tb.FileExists("C:\\A.ICO\0garbage"sv), -1);
  EXPECT_EQ(d.tb.FileSize("C:\\A.ICO\0garbage"sv), 1);
}

TEST(FileExists, FileHeldDenyAllDoesNotExistForTheCaller) {
  OneDrive d;
  d.dir.Write("A.ICO", "x");
  int16_t handle = 0, err = 0;
  d.tb.OpenFile("C:\\A.ICO", 2, 1, handle, err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(d.tb.FileExists("C:\\A.ICO"), 0);
  d.tb.CloseFile(handle);
  EXPECT_EQ(d.tb.FileExists("C:\\A.ICO"), -1);
}

// A name of 79 characters reaches DOS whole; a longer one is refused with 3 and never
// reaches DOS, in every routine that takes a name: cut short, it would name another file.
TEST(Names, LongerThan79CharactersAreRefusedNotCut) {
  for (const size_t length : {79, 80, 100}) {
    SCOPED_TRACE(length);
    OneDrive d;
    d.dir.Write("A.ICO", "a");
    std::map<std::string, std::string> seen;
    auto& memory = d.rig.pc.machine.memory;
    d.rig.Spy([&](pc::Regs& r) {
      const auto text = [&](uint16_t seg, uint16_t off) { return memory.ReadCString(pc::Memory::Linear(seg, off), 200); };
      if (r.ah() == 0x41) seen["delete"] = text(r.ds, r.dx);
      if (r.ah() == 0x3C) seen["copy to"] = text(r.ds, r.dx);
      if (r.ah() == 0x56) seen["rename to"] = text(r.es, r.di);
      if (r.ah() == 0x4E) seen["search"] = text(r.ds, r.dx);
      if (r.ah() == 0x3D) seen["open"] = text(r.ds, r.dx);
      return false;
    });
    std::string name = "C:";
    while (name.size() < length) name += "\\NODIR";
    name.resize(length);
    const bool fits = length <= 79;
    // 3 either way: DOS finds no such directory, or the toolbox refuses the long name.
    const int16_t refused = 3;
    int16_t err = 0, count = 0, handle = 0;
    d.tb.DeleteFile(name, err);
    EXPECT_EQ(err, refused);
    d.tb.CopyFile("C:\\A.ICO", name, err);
    EXPECT_EQ(err, refused);
    d.tb.RenameFile("C:\\A.ICO", name, err);
    EXPECT_EQ(err, refused);
    d.tb.CountEntries(name, 0, count, err);
    EXPECT_EQ(err, refused);
    EXPECT_EQ(count, 0);
    d.tb.OpenFile(name, 0, 2, handle, err);
    EXPECT_EQ(err, refused);
    EXPECT_EQ(d.tb.FileExists(name), 0);
    EXPECT_EQ(d.tb.FileSize(name), 0);
    if (fits) {
      for (const char* what : {"delete", "copy to", "rename to", "search", "open"}) EXPECT_EQ(seen[what], name) << what;
    } else {
      // Not even the copy's source was opened: the long name stops every call before DOS.
      EXPECT_TRUE(seen.empty());
    }
    EXPECT_EQ(HostNames(d.dir.path()), std::vector<std::string>{"A.ICO"});
  }
}

// In a directory 68 characters deep, C:\...\ICONNAME.ICO has 81 characters; cut to 79 it
// would be ICONNAME.I, another file. Neither is read, deleted nor replaced through it.
TEST(Names, ANameThatDoesNotFitNeverReachesTheFileItsCutWouldName) {
  OneDrive d;
  const std::string dir = "DIRNAME1/DIRNAME2/DIRNAME3/DIRNAME4/DIRNAME5/DIRNAME6/DIRNAME7/AB";
  d.dir.MakeDir(dir);
  d.dir.Write(dir + "/ICONNAME.ICO", std::string(766, 'i'));
  d.dir.Write(dir + "/ICONNAME.I", std::string(10, 'x'));
  d.dir.Write("A.ICO", "a");
  std::string dos = "C:\\" + dir;
  std::replace(dos.begin(), dos.end(), '/', '\\');
  ASSERT_EQ(dos.size(), 68u);
  const std::string name = dos + "\\ICONNAME.ICO";
  ASSERT_EQ(name.size(), 81u);

  EXPECT_EQ(d.tb.FileSize(name), 0);
  EXPECT_EQ(d.tb.FileExists(name), 0);
  int16_t err = 0;
  d.tb.DeleteFile(name, err);
  EXPECT_EQ(err, 3);
  d.tb.CopyFile("C:\\A.ICO", name, err);
  EXPECT_EQ(err, 3);
  d.tb.RenameFile(name, "C:\\B.ICO", err);
  EXPECT_EQ(err, 3);
  EXPECT_EQ(ReadFile(d.dir.path() / dir / "ICONNAME.I"), std::string(10, 'x'));
  EXPECT_EQ(ReadFile(d.dir.path() / dir / "ICONNAME.ICO"), std::string(766, 'i'));
  EXPECT_EQ(HostNames(d.dir.path()), (std::vector<std::string>{"A.ICO", "DIRNAME1"}));
}

TEST(OpenSeekRead, ShortReadKeepsTheBufferTail) {
  OneDrive d;
  const std::string data = Pattern(612);
  d.dir.Write("A.ICO", data);
  int16_t handle = 0, err = 0, count = 0, status = 0;
  d.tb.OpenFile("C:\\A.ICO", 0, 2, handle, err);
  ASSERT_EQ(err, 0);
  ASSERT_GT(handle, 0);

  std::string buffer(512, 'x');
  d.tb.SeekFile(handle, 513);
  d.tb.ReadFile(handle, buffer, count, status);
  EXPECT_EQ(count, 100);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(buffer.size(), 512u);
  EXPECT_EQ(buffer.substr(0, 100), data.substr(512));
  EXPECT_EQ(buffer.substr(100), std::string(412, 'x'));

  d.tb.SeekFile(handle, 1);
  std::string head(16, ' ');
  d.tb.ReadFile(handle, head, count, status);
  EXPECT_EQ(count, 16);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(head, data.substr(0, 16));

  d.tb.SeekFile(handle, 127);
  std::string bitmap(3, ' ');
  d.tb.ReadFile(handle, bitmap, count, status);
  EXPECT_EQ(bitmap, data.substr(126, 3));
  d.tb.CloseFile(handle);

  // A closed handle fails in DOS (6, invalid handle) and reads nothing.
  std::string after(4, 'k');
  d.tb.ReadFile(handle, after, count, status);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(status, 6);
  EXPECT_EQ(after, "kkkk");
}

TEST(OpenSeekRead, EmptyBufferReadsNothingWithoutDos) {
  OneDrive d;
  d.rig.Count();
  std::string empty;
  int16_t count = 5, status = 5;
  d.tb.ReadFile(5, empty, count, status);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(d.rig.total_calls, 0);
}

TEST(OpenFile, FailuresGiveHandle0AndTheDosError) {
  OneDrive d;
  d.dir.MakeDir("SUB");
  const struct {
    const char* name;
    int16_t err;
  } cases[] = {{"C:\\NONE.ICO", 2}, {"C:\\NODIR\\A.ICO", 3}, {"", 3}, {"C:\\SUB", 5}, {"C:\\*.ICO", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t handle = 77, err = 0;
    d.tb.OpenFile(c.name, 0, 2, handle, err);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(err, c.err);
  }
}

// The sharing code goes into bits 4 to 6 of AL from DOS 3 on; below that never.
TEST(OpenFile, SharingBitsFollowTheDosVersion) {
  for (const uint8_t major : {uint8_t{2}, uint8_t{5}}) {
    SCOPED_TRACE(major);
    OneDrive d;
    d.dir.Write("A.ICO", "x");
    std::vector<uint8_t> opens;
    d.rig.Spy([&](pc::Regs& r) {
      if (r.ah() == 0x30 && major == 2) {
        r.ax = 0x1E02;  // 2.30
        return true;
      }
      if (r.ah() == 0x3D) opens.push_back(r.al());
      return false;
    });
    int16_t handle = 0, err = 0;
    d.tb.FileExists("C:\\A.ICO");
    d.tb.FileSize("C:\\A.ICO");
    d.tb.CopyFile("C:\\A.ICO", "C:\\B.ICO", err);
    EXPECT_EQ(err, 0);
    d.tb.OpenFile("C:\\A.ICO", 0, 2, handle, err);
    EXPECT_EQ(err, 0);
    d.tb.CloseFile(handle);
    const std::vector<uint8_t> expected =
        major == 2 ? std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00} : std::vector<uint8_t>{0x40, 0x40, 0x20, 0x20};
    EXPECT_EQ(opens, expected);
  }
}

TEST(DeleteFile, Table) {
  OneDrive d;
  d.dir.Write("A.ICO", "a");
  d.dir.Write("B.ICO", "b");
  fs::permissions(d.dir.Write("R.ICO", "r"), fs::perms::owner_read);
  d.dir.MakeDir("SUB");
  const struct {
    const char* name;
    int16_t err;
  } cases[] = {{"", 2}, {"C:\\NONE.ICO", 2}, {"C:\\NODIR\\A.ICO", 3}, {"C:\\R.ICO", 5},
               {"C:\\SUB", 5}, {"C:\\*.ICO", 2}, {"C:\\A.ICO\\B.ICO", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t err = 0;
    d.tb.DeleteFile(c.name, err);
    EXPECT_EQ(err, c.err);
  }
  EXPECT_EQ(HostNames(d.dir.path()), (std::vector<std::string>{"A.ICO", "B.ICO", "R.ICO", "SUB"}));
  int16_t err = 5;
  d.tb.DeleteFile("c:\\a.ico", err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(HostNames(d.dir.path()), (std::vector<std::string>{"B.ICO", "R.ICO", "SUB"}));
}

TEST(RenameFile, RenamesAndRefusesAnExistingName) {
  OneDrive d;
  d.dir.Write("A.ICO", "a");
  d.dir.Write("b.ico", "b");  // differs from B.ICO only in case
  d.dir.Write("C.ICO", "c");
  int16_t err = 0;
  for (const char* target : {"C:\\C.ICO", "C:\\B.ICO", "C:\\b.ico", "c:\\c.ico"}) {
    SCOPED_TRACE(target);
    d.tb.RenameFile("C:\\A.ICO", target, err);
    EXPECT_EQ(err, 5);
  }
  EXPECT_EQ(HostNames(d.dir.path()), (std::vector<std::string>{"A.ICO", "C.ICO", "b.ico"}));
  EXPECT_EQ(ReadFile(d.dir.path() / "A.ICO"), "a");
  EXPECT_EQ(ReadFile(d.dir.path() / "b.ico"), "b");
  EXPECT_EQ(ReadFile(d.dir.path() / "C.ICO"), "c");

  d.tb.RenameFile("C:\\A.ICO", "C:\\NEW.ICO", err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(ReadFile(d.dir.path() / "NEW.ICO"), "a");
  d.tb.RenameFile("C:\\GONE.ICO", "C:\\X.ICO", err);
  EXPECT_EQ(err, 2);
}

TEST(RenameFile, EmptyNamesGive2WithoutDos) {
  OneDrive d;
  d.dir.Write("A.ICO", "a");
  d.rig.Count();
  int16_t err = 0;
  d.tb.RenameFile("", "C:\\B.ICO", err);
  EXPECT_EQ(err, 2);
  d.tb.RenameFile("C:\\A.ICO", "", err);
  EXPECT_EQ(err, 2);
  d.tb.DeleteFile("", err);
  EXPECT_EQ(err, 2);
  EXPECT_EQ(d.tb.FileExists(""), 0);
  EXPECT_EQ(d.rig.total_calls, 0);
}

// The characters from 3Ah to 40h that the rename form lets through: all but @ are
// refused by DOS, and no host file of such a name ever appears.
TEST(RenameFile, RefusedCharactersMakeNoHostFile) {
  for (const char c : std::string(":;<=>?")) {
    SCOPED_TRACE(c);
    OneDrive d;
    d.dir.Write("A.ICO", "a");
    const std::string target = std::string("C:\\A") + c + "B.ICO";
    int16_t err = 0;
    d.tb.RenameFile("C:\\A.ICO", target, err);
    EXPECT_GT(err, 0);
    d.tb.CopyFile("C:\\A.ICO", target, err);
    EXPECT_GT(err, 0);
    EXPECT_EQ(HostNames(d.dir.path()), std::vector<std::string>{"A.ICO"});
  }
  OneDrive d;
  d.dir.Write("A.ICO", "a");
  int16_t err = 5;
  d.tb.RenameFile("C:\\A.ICO", "C:\\A@B.ICO", err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(HostNames(d.dir.path()), std::vector<std::string>{"A@B.ICO"});
}

// ".." at the root stays at the root, and a link that leads out of the drive is not
// followed: nothing outside the mounted directory is read or changed.
TEST(Confinement, PathsAndLinksStayInsideTheDrive) {
  testing_support::TempDir outer;
  const auto drive = outer.MakeDir("drive");
  outer.Write("OUT.ICO", "outside");
  outer.Write("secret/S.ICO", "secret");
  ASSERT_EQ(symlink((outer.path() / "secret").c_str(), (drive / "LINK").c_str()), 0);
  ASSERT_EQ(symlink((outer.path() / "OUT.ICO").c_str(), (drive / "EVIL.ICO").c_str()), 0);
  Rig rig({pc::DriveMapping{'C', drive}});
  auto& tb = rig.toolbox;

  EXPECT_EQ(tb.FileExists("C:\\..\\OUT.ICO"), 0);
  EXPECT_EQ(tb.FileExists("C:\\EVIL.ICO"), 0);
  EXPECT_EQ(tb.FileSize("C:\\LINK\\S.ICO"), 0);
  int16_t err = 0;
  tb.DeleteFile("C:\\..\\OUT.ICO", err);
  EXPECT_GT(err, 0);
  tb.DeleteFile("C:\\LINK\\S.ICO", err);
  EXPECT_GT(err, 0);
  tb.CopyFile("C:\\EVIL.ICO", "C:\\COPY.ICO", err);
  EXPECT_GT(err, 0);
  tb.CopyFile("C:\\LINK\\S.ICO", "C:\\COPY.ICO", err);
  EXPECT_GT(err, 0);
  tb.RenameFile("C:\\..\\OUT.ICO", "C:\\IN.ICO", err);
  EXPECT_GT(err, 0);
  int16_t count = 9;
  tb.CountEntries("C:\\LINK\\*.*", 0, count, err);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ReadFile(outer.path() / "OUT.ICO"), "outside");
  EXPECT_EQ(ReadFile(outer.path() / "secret/S.ICO"), "secret");
  EXPECT_FALSE(fs::exists(drive / "COPY.ICO"));
  EXPECT_FALSE(fs::exists(drive / "IN.ICO"));

  // Inside the drive, ".." above the root is the root itself.
  rig.toolbox.CopyFile("C:\\..\\..\\EVIL.ICO", "C:\\X.ICO", err);
  EXPECT_GT(err, 0);
  std::ofstream(drive / "IN.ICO") << "in";
  EXPECT_EQ(tb.FileExists("C:\\..\\..\\IN.ICO"), -1);
}


// Names that try to reach the host around the drive: host paths, '/' for '\\', climbs
// through links and "..", a NUL before a climb, links inside the drive whose targets
// lie outside it, over-long texts. A climb stops at the root, so some of them name a
// file of the drive itself; none reads, changes or makes anything outside.
TEST(Confinement, HostileNamesNeverReachOutside) {
  using namespace std::string_literals;
  testing_support::TempDir outer;
  const auto drive = outer.MakeDir("drive");
  outer.Write("OUT.ICO", "outside");
  outer.Write("sibling/OUT.ICO", "sibling");
  fs::create_directory(drive / "SUB");
  ASSERT_EQ(symlink("..", (drive / "SUB" / "UP").c_str()), 0);
  ASSERT_EQ(symlink("../sibling", (drive / "SIB").c_str()), 0);
  ASSERT_EQ(symlink((outer.path() / "NEW.ICO").c_str(), (drive / "DANGLE.ICO").c_str()), 0);
  ASSERT_EQ(symlink((outer.path() / "newdir").c_str(), (drive / "DANGDIR").c_str()), 0);
  const std::string host = outer.path().string();
  const std::string names[] = {
      host + "/OUT.ICO",
      "C:" + host + "/OUT.ICO",
      "C:/../OUT.ICO",
      "C:\\SUB\\..\\..\\..\\OUT.ICO",
      "C:\\SUB\\UP\\UP\\OUT.ICO",
      "C:\\SIB\\OUT.ICO",
      "C:\\SIB\\..\\..\\OUT.ICO",
      "C:\\DANGLE.ICO",
      "C:\\DANGDIR\\NEW.ICO",
      "C:\\\\..\\OUT.ICO",
      "C:..\\OUT.ICO",
      "C:\\...\\OUT.ICO",
      "C:\\~\\..\\..\\OUT.ICO",
      "C:\\NEW.ICO\0\\..\\..\\OUT.ICO"s,
      "C:\\" + std::string(200, 'A') + "\\..\\..\\OUT.ICO",
  };
  Rig rig({pc::DriveMapping{'C', drive}});
  auto& tb = rig.toolbox;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::ofstream(drive / "IN.ICO") << "in";
    int16_t err = 0, handle = 0, count = 0, status = 0;
    tb.OpenFile(name, 0, 4, handle, err);
    if (err == 0) {
      std::string buffer(16, ' ');
      tb.ReadFile(handle, buffer, count, status);
      EXPECT_EQ(buffer.substr(0, count), "in");
      tb.CloseFile(handle);
    }
    EXPECT_LE(tb.FileSize(name), 2);
    tb.CopyFile("C:\\IN.ICO", name, err);
    tb.CopyFile(name, "C:\\COPY.ICO", err);
    tb.RenameFile(name, "C:\\MOVED.ICO", err);
    tb.DeleteFile("C:\\MOVED.ICO", err);
    tb.DeleteFile(name, err);
    tb.CountEntries(name, 0, count, err);
  }
  EXPECT_EQ(HostNames(outer.path()), (std::vector<std::string>{"OUT.ICO", "drive", "sibling"}));
  EXPECT_EQ(HostNames(outer.path() / "sibling"), std::vector<std::string>{"OUT.ICO"});
  EXPECT_EQ(ReadFile(outer.path() / "OUT.ICO"), "outside");
  EXPECT_EQ(ReadFile(outer.path() / "sibling/OUT.ICO"), "sibling");
}

}  // namespace
}  // namespace toolbox_test
