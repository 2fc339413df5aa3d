// Handles: create, open, close, read, write, seek, file times, sharing.
#include <sys/stat.h>

#include <ctime>

#include <gtest/gtest.h>

#include "tests/dos/dos_calls.h"

namespace {

using dos_test::DosCalls;
using dos_test::Hd;
using dos_test::InMemory;
using dos_test::MemoryDir;

// The tests issue DOS file calls through interrupt 21h on a fresh machine and check carry, AX and
// what the memory drive then holds. C: and D: stand on one drive, so a test can reach the same
// file through two letters, and can prepare or inspect files through dir without going through
// DOS. A handle comes back in AX of an open or create and is passed to the calls that follow. When
// the fixture goes, dir checks the paths the drive was handed.
class DosFiles : public ::testing::Test {
 protected:
  DosFiles() : dos(InMemory({Hd('C', dir.drive), Hd('D', dir.drive)})) {}
  // Declared before dos, because the constructor builds dos from dir.drive; members are destroyed
  // in reverse order, so dir also outlives the machine that uses it.
  MemoryDir dir;
  DosCalls dos;
};

TEST_F(DosFiles, CreateWriteSeekReadClose) {
  pc::Regs r = dos.Create("C:\\NEW.ICO");
  ASSERT_FALSE(r.carry());
  const uint16_t h = r.ax;
  // Handles 0 to 4 are the standard devices, so a program's first file gets 5 or higher.
  EXPECT_GE(h, 5);
  r = dos.Write(h, "hello world");
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 11);
  r = dos.Seek(h, 0, 6);
  EXPECT_EQ(r.ax, 6);
  EXPECT_EQ(r.dx, 0);
  std::string got;
  // Asks for more than is left: from offset 6 of 11 bytes only 5 remain, and got is sized by the
  // count in AX.
  r = dos.Read(h, 100, &got);
  EXPECT_EQ(got, "world");
  // Origin 2 counts from the end and origin 1 from the current position. The offset travels as
  // CX:DX, so -5 goes in as FFFF:FFFB and lands on 11 - 5 = 6; -6 from there gives 0.
  r = dos.Seek(h, 2, -5);
  EXPECT_EQ(r.ax, 6);
  r = dos.Seek(h, 1, -6);
  EXPECT_EQ(r.ax, 0);
  EXPECT_FALSE(dos.Close(h).carry());
  EXPECT_EQ(DosCalls::Err(dos.Close(h)), 6);
  // The entry has the upper-case DOS name.
  EXPECT_EQ(dir.drive->Contents("NEW.ICO"), "hello world");
}

TEST_F(DosFiles, CreateTruncatesAndReachesTheListedEntry) {
  dir.Write("old.ico", "0123456789");
  // The name differs in case from the entry on the drive. The create has to find old.ico and empty
  // it, not add a second entry OLD.ICO beside it.
  pc::Regs r = dos.Create("old.ICO");
  ASSERT_FALSE(r.carry());
  dos.Write(r.ax, "ab");
  dos.Close(r.ax);
  EXPECT_EQ(dir.Read("old.ico"), "ab");
  EXPECT_FALSE(dir.Exists("OLD.ICO"));
}

TEST_F(DosFiles, ReadAtTheEndIsShortAndWriteOfZeroBytesTruncates) {
  dir.Write("A.ICO", std::string(100, 'x'));
  pc::Regs r = dos.Open("A.ICO", 0x02);
  const uint16_t h = r.ax;
  dos.Seek(h, 0, 40);
  std::string got;
  // 512 bytes asked at offset 40 of 100 give 60 with carry clear. The next read, at the end, is
  // also a success, with AX 0, which is how a program sees the end of a file.
  r = dos.Read(h, 512, &got);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 60);
  EXPECT_EQ(dos.Read(h, 512).ax, 0);
  dos.Seek(h, 0, 10);
  // A write with CX 0 sets the file's size to the current position, so the 100 bytes become 10.
  r = dos.Write(h, "");
  EXPECT_FALSE(r.carry());
  dos.Close(h);
  EXPECT_EQ(dir.Read("A.ICO"), std::string(10, 'x'));
}

TEST_F(DosFiles, OpenErrorsAreDosCodes) {
  dir.Write("A.ICO", "a");
  dir.MakeDir("SUB");
  dir.Write("RO.ICO", "r", 0444);
  struct Case {
    const char* name;
    uint8_t mode;
    uint16_t error;
  } cases[] = {
      {"A.ICO", 0x00, 0},       {"a.ico", 0x42, 0},      {"MISSING.ICO", 0x00, 2}, {"NODIR\\A.ICO", 0x00, 3},
      {"A.ICO\\B.ICO", 0x00, 3}, {"SUB", 0x00, 5},       {"RO.ICO", 0x01, 5},      {"RO.ICO", 0x00, 0},
      {"A.ICO", 0x03, 12},      {"A.ICO", 0x50, 12},     {"A?.ICO", 0x00, 2},      {"AB:C.ICO", 0x00, 2},
      {"C:\\\\A.ICO", 0x00, 3}, {"Q:\\A.ICO", 0x00, 3},  {"", 0x00, 3},            {"C:\\", 0x00, 3},
  };
  // The low bits of the mode choose the access (0 read, 1 write, 2 both) and bits 4 to 6 the
  // sharing. Access 3 and sharing 5 (0x50) do not exist, hence error 12. Error 2 means the file
  // was not found, 3 the path, 5 that access is denied.
  for (const Case& c : cases) {
    const pc::Regs r = dos.Open(c.name, c.mode);
    EXPECT_EQ(DosCalls::Err(r), c.error) << c.name << " mode " << int(c.mode);
    // A handle left open would carry its sharing mode into the later rows on the same file.
    if (!r.carry()) dos.Close(r.ax);
  }
}

TEST_F(DosFiles, BadHandlesGiveSix) {
  // 7 lies within the table of 20 handles but is not open, 20 is the first number past it, and
  // 0xFFFF is the largest a register holds.
  for (const uint16_t h : {uint16_t{7}, uint16_t{20}, uint16_t{0xFFFF}}) {
    EXPECT_EQ(DosCalls::Err(dos.Read(h, 1)), 6);
    EXPECT_EQ(DosCalls::Err(dos.Write(h, "x")), 6);
    EXPECT_EQ(DosCalls::Err(dos.Seek(h, 0, 0)), 6);
    EXPECT_EQ(DosCalls::Err(dos.FileTime(h, 0)), 6);
    EXPECT_EQ(DosCalls::Err(dos.Close(h)), 6);
  }
}

TEST_F(DosFiles, AccessModesLimitReadAndWrite) {
  dir.Write("A.ICO", "abc");
  // Both opens deny nothing (0x40), so they can stand together and the errors below come from the
  // access mode alone.
  const uint16_t rd = dos.Open("A.ICO", 0x40).ax;
  const uint16_t wr = dos.Open("A.ICO", 0x41).ax;
  EXPECT_EQ(DosCalls::Err(dos.Write(rd, "x")), 5);
  EXPECT_EQ(DosCalls::Err(dos.Read(wr, 1)), 5);
}

TEST_F(DosFiles, TooManyOpenFilesIsFour) {
  dir.Write("A.ICO", "abc");
  std::vector<uint16_t> handles;
  for (;;) {
    const pc::Regs r = dos.Open("A.ICO", 0x40);
    if (r.carry()) {
      EXPECT_EQ(r.ax, 4);
      break;
    }
    handles.push_back(r.ax);
    // Ends the test if opens keep succeeding without limit.
    ASSERT_LT(handles.size(), 100u);
  }
  EXPECT_EQ(handles.size(), 15u);  // handles 5 to 19
  dos.Close(handles[3]);
  EXPECT_FALSE(dos.Open("A.ICO", 0x40).carry());
}

// Sharing: (first open's mode, second open's mode, second's error).
TEST_F(DosFiles, SharingModesHoldAcrossHandlesAndDriveLetters) {
  dir.Write("A.ICO", "abc");
  struct Case {
    uint8_t first;
    uint8_t second;
    uint16_t error;
  } cases[] = {
      {0x20, 0x40, 0},   // deny write, then read: fine
      {0x20, 0x41, 32},  // deny write, then write
      {0x20, 0x02, 32},  // deny write, then read/write in compatibility mode
      {0x10, 0x40, 32},  // deny all, then anything
      {0x30, 0x40, 32},  // deny read, then read
      {0x30, 0x41, 0},   // deny read, then write
      {0x40, 0x40, 0},   // deny none both
      {0x41, 0x20, 32},  // a writer is open: deny write is refused
      {0x40, 0x10, 32},  // anyone open: deny all is refused
      {0x00, 0x00, 0},   // compatibility both
  };
  for (const Case& c : cases) {
    const pc::Regs first = dos.Open("C:\\A.ICO", c.first);
    ASSERT_FALSE(first.carry());
    // The other letter and the other case name the same file, so the sharing check has to go by
    // the file and not by the path as written.
    const pc::Regs second = dos.Open("D:\\a.ico", c.second);
    EXPECT_EQ(DosCalls::Err(second), c.error) << std::hex << int(c.first) << " then " << int(c.second);
    if (!second.carry()) dos.Close(second.ax);
    dos.Close(first.ax);
  }
}

// The copy of a file onto itself through two drive letters: the source is held
// deny-write, so the create of the destination fails with 32 and the source stays whole.
TEST_F(DosFiles, CreateOverAFileHeldDenyWriteIsASharingViolation) {
  dir.Write("SELF.ICO", std::string(766, 'i'));
  const pc::Regs source = dos.Open("C:\\SELF.ICO", 0x20);
  ASSERT_FALSE(source.carry());
  const pc::Regs dest = dos.Create("D:\\SELF.ICO");
  EXPECT_EQ(DosCalls::Err(dest), 32);
  // The refusal has to come before the file is emptied; a create that truncated first would lose
  // these bytes.
  EXPECT_EQ(dir.Read("SELF.ICO"), std::string(766, 'i'));
  dos.Close(source.ax);
  // With the source closed the same create succeeds, which shows that its handle was what stood in
  // the way.
  EXPECT_FALSE(dos.Create("D:\\SELF.ICO").carry());
}

TEST_F(DosFiles, CreateRefusesDirectoriesReadOnlyFilesAndBadNames) {
  dir.MakeDir("SUB");
  dir.Write("RO.ICO", "keep", 0444);
  struct Case {
    const char* name;
    uint16_t error;
  } cases[] = {{"SUB", 5},   {"RO.ICO", 5},   {"A?B.ICO", 3}, {"*.ICO", 3}, {"A:B", 3},  {"A;B.ICO", 3},
               {"A<B", 3},   {"A=B", 3},      {"A>B", 3},     {"A B", 3},   {".ICO", 3}, {"A.B.C", 3},
               {"NO\\A", 3}, {"C:\\\\A", 3},  {"SUB\\", 3}};
  // A create answers 3 for a name with wildcards, where an open of such a name answers 2.
  for (const Case& c : cases) EXPECT_EQ(DosCalls::Err(dos.Create(c.name)), c.error) << c.name;
  EXPECT_EQ(dir.Read("RO.ICO"), "keep");
  // Nothing but what was there, and no create left unfinished.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"RO.ICO", "SUB"}));
  EXPECT_EQ(dir.drive->unfinished_creates(), 0u);
}

TEST_F(DosFiles, NamesAreCutToEightAndThreeAsDosCutsThem) {
  const pc::Regs r = dos.Create("LONGERNAME.ICON");
  ASSERT_FALSE(r.carry());
  dos.Close(r.ax);
  EXPECT_TRUE(dir.drive->Contents("LONGERNA.ICO").has_value());
}

TEST_F(DosFiles, CreateWithTheReadOnlyAttributeMakesAReadOnlyFile) {
  const pc::Regs r = dos.Create("R.ICO", 0x01);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(dos.Write(r.ax, "abc").ax, 3);  // the handle still writes
  dos.Close(r.ax);
  const auto found = dos.FindAll("R.ICO", 0);
  ASSERT_EQ(found.size(), 1u);
  // Read-only (01h) plus archive (20h).
  EXPECT_EQ(found[0].attribute, 0x21);
}

TEST_F(DosFiles, FileTimeIsTheHostModificationTimeInLocalTime) {
  std::tm tm{};
  tm.tm_year = 2021 - 1900;
  tm.tm_mon = 5;
  tm.tm_mday = 17;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  tm.tm_sec = 58;
  // Lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  dir.drive->AddFile("T.ICO", "t", t);
  // The time packs hours, minutes and seconds halved, so 58 becomes 29; the date packs years since
  // 1980, month and day. DOS months count from 1, so tm_mon 5 is written as 6.
  const uint16_t time = (13 << 11) | (45 << 5) | 29, date = ((2021 - 1980) << 9) | (6 << 5) | 17;

  const uint16_t h = dos.Open("T.ICO", 0x20).ax;
  pc::Regs r = dos.FileTime(h, 0);
  EXPECT_EQ(r.cx, time);
  EXPECT_EQ(r.dx, date);
  const auto found = dos.FindAll("T.ICO", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].time, time);
  EXPECT_EQ(found[0].date, date);

  // 57h/01h sets it, and the drive holds it.
  const uint16_t new_time = (8 << 11) | (5 << 5) | 3, new_date = ((1999 - 1980) << 9) | (12 << 5) | 31;
  r = dos.FileTime(h, 1, new_time, new_date);
  EXPECT_FALSE(r.carry());
  dos.Close(h);
  // Looked at after the close, so a close that stamped the file anew would show here. The packed 3
  // comes back as 6 seconds.
  struct stat st {};
  ASSERT_EQ(dir.drive->Status("T.ICO", st), 0);
  std::tm back{};
  localtime_r(&st.st_mtime, &back);
  EXPECT_EQ(back.tm_year, 99);
  EXPECT_EQ(back.tm_mon, 11);
  EXPECT_EQ(back.tm_mday, 31);
  EXPECT_EQ(back.tm_hour, 8);
  EXPECT_EQ(back.tm_min, 5);
  EXPECT_EQ(back.tm_sec, 6);
  EXPECT_EQ(DosCalls::Err(dos.FileTime(h, 1, new_time, new_date)), 6);
}

}  // namespace
