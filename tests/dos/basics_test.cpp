// The small functions: version, drives, DTA, vectors, console input, 29h, 47h, 36h.
#include <gtest/gtest.h>

#include "tests/dos/dos_calls.h"

namespace {

using dos_test::DosCalls;
using dos_test::Floppy;
using dos_test::Hd;
using dos_test::InMemory;
using dos_test::MemoryDir;

TEST(DosBasics, VersionIsFiveZero) {
  MemoryDir dir;
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  // Function 30h returns the major version in AL and the minor one in AH.
  const pc::Regs r = dos.Call(0x3000);
  EXPECT_EQ(r.al(), 5);
  EXPECT_EQ(r.ah(), 0);
}

TEST(DosBasics, StartDriveIsCWhenMappedElseTheLowestWithADirectory) {
  MemoryDir dir;
  struct Case {
    std::vector<dos_test::Letter> drives;
    // Counted from 0 for A:, as 19h returns it. In the second case A: has no directory, so D: (3)
    // wins although E: is listed before it; in the third a diskette drive with a directory, B:
    // (1), comes before E:.
    uint8_t expected;
  } cases[] = {
      {{Floppy('A', dir.drive), Hd('C', dir.drive), Hd('D', dir.drive)}, 2},
      {{Floppy('A'), Hd('E', dir.drive), Hd('D', dir.drive)}, 3},
      {{Floppy('B', dir.drive), Hd('E', dir.drive)}, 1},
  };
  for (const Case& c : cases) {
    DosCalls dos(InMemory(c.drives));
    EXPECT_EQ(dos.Call(0x1900).al(), c.expected);
  }
}

TEST(DosBasics, DefaultDriveIsCOnTheCurrentDirectoryUnlessADriveIsGiven) {
  pc::DosConfig only_floppy{{Floppy('A')}};
  // A diskette drive alone does not stop C: from being added, while the hard drive D: below does.
  pc::AddDefaultDrive(only_floppy, "/somewhere");
  ASSERT_EQ(only_floppy.drives.size(), 2u);
  EXPECT_EQ(only_floppy.drives[1].letter, 'C');
  EXPECT_EQ(only_floppy.drives[1].directory, "/somewhere");
  pc::DosConfig given{{Hd('D', "/x")}};
  pc::AddDefaultDrive(given, "/somewhere");
  EXPECT_EQ(given.drives.size(), 1u);
  EXPECT_EQ(pc::StartDriveLetter(given), 'D');
}

TEST(DosBasics, DtaAndVectorsAreSetAndRead) {
  MemoryDir dir;
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  pc::Regs r;
  // 1Ah takes the address in DS:DX and 2Fh returns it in ES:BX, so the two halves are checked in
  // other registers than they were set in.
  r.ax = 0x1A00;
  r.ds = 0x1234;
  r.dx = 0x5678;
  dos.Call(r);
  r = dos.Call(0x2F00);
  EXPECT_EQ(r.es, 0x1234);
  EXPECT_EQ(r.bx, 0x5678);

  r = pc::Regs{};
  // AL is the vector number: 25h sets vector 60h and 35h reads it back.
  r.ax = 0x2560;
  r.ds = 0x2222;
  r.dx = 0x0010;
  dos.Call(r);
  r = dos.Call(0x3560);
  EXPECT_EQ(r.es, 0x2222);
  EXPECT_EQ(r.bx, 0x0010);
}

TEST(DosBasics, DirectConsoleInputReadsKeysAndSetsZeroWhenNone) {
  MemoryDir dir;
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  dos.machine().keyboard.Push('a', 0x1E);
  dos.machine().keyboard.Push(0, 0x48);  // up arrow: 0, then its scan code
  pc::Regs r;
  r.ax = 0x0600;
  // DL = FFh asks function 06h for input; another value would be a character to print.
  r.dx = 0x00FF;
  const uint8_t expected[] = {'a', 0, 0x48};
  for (const uint8_t e : expected) {
    const pc::Regs got = dos.Call(r);
    EXPECT_FALSE(got.zero());
    EXPECT_EQ(got.al(), e);
  }
  // The two keys gave three bytes, so the fourth call finds the queue empty.
  EXPECT_TRUE(dos.Call(r).zero());
}

TEST(DosBasics, ParseFileNameTellsValidDriveLetters) {
  MemoryDir dir;
  DosCalls dos(InMemory({Floppy('A'), Hd('C', dir.drive)}));
  struct Case {
    const char* text;
    uint8_t al;
    uint8_t drive_field;
  } cases[] = {{"C: ", 0, 3}, {"a: ", 0, 1}, {"B: ", 0xFF, 2}, {"Q: ", 0xFF, 17}, {"c:*.ICO", 1, 3}};
  for (const Case& c : cases) {
    dos.PutName(DosCalls::kName1, c.text);
    // Refilled for each case, so that a drive byte left by the one before cannot pass.
    dos.machine().memory.Fill(dos.At(DosCalls::kOut), 0x55, 16);
    pc::Regs r;
    r.ax = 0x2906;
    r.si = DosCalls::kName1;
    r.di = DosCalls::kOut;
    r = dos.Call(r);
    EXPECT_EQ(r.al(), c.al) << c.text;
    EXPECT_EQ(dos.machine().memory.Read8(dos.At(DosCalls::kOut)), c.drive_field) << c.text;
    // SI stops after what was parsed: 2 characters for the drive, plus 5 for *.ICO in the last
    // case; the space is not consumed.
    EXPECT_EQ(r.si, DosCalls::kName1 + 2 + (c.text[2] == ' ' ? 0 : 5)) << c.text;
  }
  // With AL = 6 a text without a name leaves the name field alone.
  EXPECT_EQ(dos.machine().memory.Read8(dos.At(DosCalls::kOut + 1)), '?');
}

// A text with no end anywhere in its segment (every byte a name character) is read
// no further than a command line's 128 characters: the call comes back.
TEST(DosBasics, ParseFileNameStopsOnATextWithoutEnd) {
  MemoryDir dir;
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  for (const char fill : {'A', ' ', ':'}) {
    dos.machine().memory.Fill(dos.At(0), static_cast<uint8_t>(fill), 0x10000);
    pc::Regs r;
    r.ax = 0x2907;  // skip leading separators too
    r.si = 0;
    r.di = 0;
    // 0x1000 paragraphs are 65536 bytes, so the result goes just past the filled segment and
    // cannot change the text while it is read.
    r.es = static_cast<uint16_t>(dos.seg() + 0x1000);
    r = dos.Call(r);
    EXPECT_LE(r.si, 128) << fill;
  }
}

TEST(DosBasics, CurrentDirectoryIsTheRootAndDriveErrorsAreDosCodes) {
  MemoryDir dir;
  DosCalls dos(InMemory({Floppy('A'), Hd('C', dir.drive)}));
  struct Case {
    uint8_t dl;
    uint16_t error;
  } cases[] = {{0, 0}, {3, 0}, {4, 15}, {2, 15}, {1, 21}};
  for (const Case& c : cases) {
    // With no zero byte in the buffer beforehand, the empty string below proves that the call
    // wrote its terminator.
    dos.machine().memory.Fill(dos.At(DosCalls::kOut), 'x', 64);
    pc::Regs r;
    r.ax = 0x4700;
    r.dx = c.dl;
    r.si = DosCalls::kOut;
    r = dos.Call(r);
    EXPECT_EQ(DosCalls::Err(r), c.error) << int(c.dl);
    if (c.error == 0) {
      EXPECT_EQ(dos.GetString(DosCalls::kOut), "");
    }
  }
}

// 36h counts whole clusters of 64 sectors of 512 bytes, each count stopping at 65535,
// so that the free bytes a program multiplies out fit a signed 32-bit number.
TEST(DosBasics, FreeSpaceComesInWholeClustersCappedAt65535) {
  struct Case {
    uint64_t free, total;
    uint16_t free_clusters, total_clusters;
  } cases[] = {
      {32767, 65536, 0, 2},
      {uint64_t{32768} * 65535 + 32767, uint64_t{32768} * 65535, 65535, 65535},
      {uint64_t{1} << 40, uint64_t{1} << 41, 65535, 65535},
  };
  for (const Case& c : cases) {
    MemoryDir dir;
    dir.drive->SetRoom(c.free, c.total);
    DosCalls dos(InMemory({Hd('C', dir.drive)}));
    const pc::Regs r = dos.Call(0x3600);
    EXPECT_EQ(r.ax, 64) << c.free;
    EXPECT_EQ(r.cx, 512) << c.free;
    EXPECT_EQ(r.bx, c.free_clusters) << c.free;
    EXPECT_EQ(r.dx, c.total_clusters) << c.free;
    // 64 * 512 * 65535 is 2147450880, just under the signed limit of 2147483647. The product is
    // taken in 64 bits so that the check itself cannot overflow.
    EXPECT_LE(int64_t{r.ax} * r.cx * r.bx, int64_t{2147450880}) << c.free;
  }
}

}  // namespace
