// The drive list, the two drive columns, picking a drive, and the current path.
#include <gtest/gtest.h>

#include "panes/drives.h"
#include "tests/browse/browse_support.h"

namespace {

using browse_test::AllColour;
using browse_test::Browser;
using browse_test::DriveSpec;
using browse_test::ShowsText;
using testing_support::TempDir;

// Joining the letters lets one comparison check both which drives are listed and their order.
std::string Letters(const morvante::DriveList& d) {
  std::string s;
  for (const auto& l : d.driveLetters) s += l;
  return s;
}

// Each drive gets its own subdirectory, named after its letter. The drives stay in the order of
// letters, so a test can hand them over unsorted.
std::vector<DriveSpec> HardDisks(const TempDir& dir, std::string_view letters) {
  std::vector<DriveSpec> drives;
  for (char l : letters) drives.push_back({l, dir.MakeDir(std::string(1, l))});
  return drives;
}

struct ListCase {
  const char* hardDisks;
  const char* floppies;  // empty diskette drives
  const char* expected;
};

TEST(BuildDriveList, TheMachinesDrivesInOrderWithDisketteDrivesOnlyWhenConfigured) {
  // DCZ shows that the list is sorted by letter whatever order the machine was given, and that
  // gaps are allowed. The last case shows that the list may be longer than the seven letters a
  // column can display.
  const ListCase cases[] = {
      {"C", "", "C"},
      {"CD", "A", "ACD"},
      {"C", "B", "BC"},
      {"CE", "AB", "ABCE"},
      {"DCZ", "", "CDZ"},
      {"CDEFGHI", "", "CDEFGHI"},
      {"CDEFGHIJ", "", "CDEFGHIJ"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    auto drives = HardDisks(dir, c.hardDisks);
    // The empty path and the flag make a diskette drive without a disk. These are added after the
    // hard disks and still have to come first in the list.
    for (const char* f = c.floppies; *f; ++f) drives.push_back({*f, {}, true});
    Browser b(drives);
    morvante::BuildDriveList(b.program);
    EXPECT_EQ(Letters(b.program.drives), c.expected);
    EXPECT_EQ(b.program.drives.driveCount, static_cast<int16_t>(std::string_view(c.expected).size()));
  }
}

TEST(BuildDriveList, DrawsTheFirstSevenLettersIntoBothColumns) {
  TempDir dir;
  Browser b(HardDisks(dir, "CDEFGHIJ"));
  // With the screen filled in colour 7, any colour 0 found later was put there by drawing the
  // letters.
  b.t.pf.screen.FillBox(0, 0, 639, 479, 7);
  morvante::BuildDriveList(b.program);
  const std::string letters = "CDEFGHI";
  for (int i = 0; i < 7; ++i) {
    const std::string l(1, letters[static_cast<size_t>(i)]);
    EXPECT_TRUE(ShowsText(b, l, 43, 26 + 10 * i, 0, 8));
    EXPECT_TRUE(ShowsText(b, l, 591, 26 + 10 * i, 0, 8));
  }
  // The eighth letter waits for the next page.
  EXPECT_TRUE(browse_test::NoColourIn(b, 33, 95, 59, 110, 0));
}

TEST(DriveExists, AskDosToParseTheLetter) {
  TempDir dir;
  Browser b(HardDisks(dir, "CD"));
  // An existing drive is reported as -1 and a missing one as 0, so callers should compare with 0
  // and not with 1.
  EXPECT_EQ(morvante::DriveExists(b.program.pf.bridge, "C"), -1);
  EXPECT_EQ(morvante::DriveExists(b.program.pf.bridge, "D"), -1);
  EXPECT_EQ(morvante::DriveExists(b.program.pf.bridge, "Q"), 0);
}

TEST(CurrentPath, TheRootOfTheCurrentDrive) {
  TempDir dir;
  {
    Browser b(HardDisks(dir, "CD"));
    EXPECT_EQ(morvante::CurrentPath(b.program.pf.bridge), "C:\\");
  }
  {
    // Without a C drive the current drive is E, so the path follows the machine's drives and is
    // not fixed to C.
    Browser b(HardDisks(dir, "EF"));
    EXPECT_EQ(morvante::CurrentPath(b.program.pf.bridge), "E:\\");
  }
}

TEST(DrawDriveList, APageWithOnlyTheEighthLetterAndTheOtherColumnLeftAlone) {
  TempDir dir;
  Browser b(HardDisks(dir, "CDEFGHIJ"));
  morvante::BuildDriveList(b.program);
  // One step forward moves the column by its seven rows, so J, the eighth letter, comes to the
  // top. The scroll belongs to the pane, and column 2 has to be drawn separately afterwards.
  ASSERT_EQ(morvante::ScrollDriveList(b.program.pane(2), b.program.drives, 2), 0);
  morvante::DrawDriveList(b.program, 2);
  EXPECT_TRUE(ShowsText(b, "J", 591, 26, 0, 8));
  for (int row = 2; row <= 7; ++row) {
    const int top = 24 + 10 * (row - 1);
    EXPECT_TRUE(AllColour(b, 582, top + 1, 606, top + 9, 7)) << row;
  }
  EXPECT_TRUE(ShowsText(b, "C", 43, 26, 0, 8));
  EXPECT_TRUE(ShowsText(b, "I", 43, 86, 0, 8));
  // Back up: the first page again; up once more reports unchanged.
  EXPECT_EQ(morvante::ScrollDriveList(b.program.pane(2), b.program.drives, 1), 0);
  morvante::DrawDriveList(b.program, 2);
  EXPECT_TRUE(ShowsText(b, "C", 591, 26, 0, 8));
  EXPECT_EQ(morvante::ScrollDriveList(b.program.pane(2), b.program.drives, 1), 1);
}

// Here 1 means a drive was picked and 0 that none was, the reverse of PickDirectory. The index
// counts from 1 through the whole list, not through the rows shown.
struct PickCase {
  int16_t driveScroll;
  int16_t y;
  int16_t picked;
  int16_t index;
};

TEST(PickDrive, TheRowUnderTheClickGivesTheLetter) {
  // A row takes ten lines from y 24, one line higher than the directory cells. The index is the
  // scroll plus (y - 24) / 10 + 1: y 50 gives row 3, and with scroll 7, y 26 gives 8. At y 36 the
  // result would be 9, past the eight drives.
  const PickCase cases[] = {
      {0, 24, 1, 1}, {0, 33, 1, 1}, {0, 34, 1, 2}, {0, 50, 1, 3}, {0, 93, 1, 7},
      {0, 94, 0, 0},   // the column's bottom line is in no row
      {0, 23, 0, 0},
      {7, 26, 1, 8},   // the letter shown there
      {7, 36, 0, 0},   // an empty row
  };
  TempDir dir;
  for (const auto& c : cases) {
    Browser b(HardDisks(dir, "CDEFGHIJ"));
    morvante::BuildDriveList(b.program);
    b.pane(1).driveScroll = c.driveScroll;
    // Only y is set, because the column is given by the side argument.
    b.program.mouse.mouseY = c.y;
    EXPECT_EQ(morvante::PickDrive(b.program, 1), c.picked) << c.driveScroll << " y " << c.y;
    EXPECT_EQ(b.pane(1).pickedDrive, c.index) << c.driveScroll << " y " << c.y;
  }
}

TEST(PickDrive, APickRedrawsTheColumnFromItsScroll) {
  TempDir dir;
  Browser b(HardDisks(dir, "CDEFGHIJ"));
  morvante::BuildDriveList(b.program);
  // The scroll is changed without drawing, so the column still shows C and D at the top. Only the
  // redraw made by the pick can bring J there and blank the second row.
  b.pane(2).driveScroll = 7;
  b.program.mouse.mouseY = 28;
  ASSERT_EQ(morvante::PickDrive(b.program, 2), 1);
  EXPECT_EQ(b.pane(2).pickedDrive, 8);
  EXPECT_TRUE(ShowsText(b, "J", 591, 26, 0, 8));
  EXPECT_TRUE(AllColour(b, 582, 35, 606, 43, 7));
}

TEST(PickDrive, AnEmptyDisketteDriveCannotBePickedAndNothingIsDrawn) {
  TempDir dir;
  auto drives = HardDisks(dir, "C");
  drives.push_back({'A', {}, true});
  Browser b(drives);
  morvante::BuildDriveList(b.program);
  ASSERT_EQ(Letters(b.program.drives), "AC");
  // The pane starts with C picked, the second entry, so a refused click on A in row 1 can be seen
  // to keep the earlier choice.
  b.pane(1).pickedDrive = 2;
  b.program.mouse.mouseY = 27;
  // The pixels are copied to compare the whole screen, which would reveal drawing outside the
  // column too.
  const auto before = b.t.machine.display.pixels();
  EXPECT_EQ(morvante::PickDrive(b.program, 1), 0);
  EXPECT_EQ(b.pane(1).pickedDrive, 2);
  EXPECT_EQ(b.t.machine.display.pixels(), before);
  // The hard disk beside it can be picked.
  b.program.mouse.mouseY = 37;
  EXPECT_EQ(morvante::PickDrive(b.program, 1), 1);
  EXPECT_EQ(b.pane(1).pickedDrive, 2);
}

TEST(PickDrive, NoDrivesAtAllPicksNothing) {
  Browser b;
  morvante::BuildDriveList(b.program);
  EXPECT_EQ(b.program.drives.driveCount, 0);
  b.program.mouse.mouseY = 27;
  // With an empty list even the first row has no drive, and both scroll directions report 1 for
  // unchanged.
  EXPECT_EQ(morvante::PickDrive(b.program, 1), 0);
  EXPECT_EQ(morvante::ScrollDriveList(b.program.pane(1), b.program.drives, 2), 1);
  EXPECT_EQ(morvante::ScrollDriveList(b.program.pane(1), b.program.drives, 1), 1);
}

}  // namespace
