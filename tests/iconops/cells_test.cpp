// The shared pieces of the icon operations: the grid cell under a point, a pane's file
// names, a drive's free bytes and the test for two views of one directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "iconops/shared.h"
#include "tests/iconops/desk.h"

namespace {

using iconops_test::Desk;
using testing_support::TempDir;

// side is 1 for the left pane and 2 for the right; cell runs from 1 to 32, with 0 for a point
// outside that side's grid.
struct CellCase {
  int16_t side, x, y, cell;
};

TEST(IconCellAt, CellsOf76By42FromTheGridCornerBothEndsIncluded) {
  // Four columns of 76 and eight rows of 42 start at (10, 114) on the left and (326, 114) on the
  // right. The left grid thus ends at x = 10 + 304 - 1 = 313 and y = 114 + 336 - 1 = 449. A point
  // in the other pane's grid gives 0.
  const CellCase cases[] = {
      {1, 10, 114, 1},   {1, 85, 155, 1},  {1, 86, 114, 2},  {1, 10, 156, 5},  {1, 313, 449, 32}, {1, 9, 200, 0},
      {1, 314, 200, 0},  {1, 100, 113, 0}, {1, 100, 450, 0}, {2, 326, 114, 1}, {2, 401, 155, 1},  {2, 402, 114, 2},
      {2, 629, 449, 32}, {2, 325, 200, 0}, {2, 630, 200, 0}, {1, 400, 200, 0}, {2, 100, 200, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(morvante::IconCellAt(c.side, c.x, c.y), c.cell) << c.side << " (" << c.x << ", " << c.y << ")";
}

TEST(PaneFileName, ABackslashOnlyBelowTheRoot) {
  // The root path already ends in a backslash, so adding another would give "C:\\\\NAME.ICO" in
  // the literal's spelling.
  morvante::Pane pane;
  pane.path = "C:\\";
  EXPECT_EQ(morvante::PaneFileName(pane, "NAME.ICO"), "C:\\NAME.ICO");
  pane.path = "C:\\ICONS";
  EXPECT_EQ(morvante::PaneFileName(pane, "NAME.ICO"), "C:\\ICONS\\NAME.ICO");
  pane.path = "C:\\ICONS\\OLD";
  EXPECT_EQ(morvante::PaneFileName(pane, "A.ICO"), "C:\\ICONS\\OLD\\A.ICO");
}

TEST(DriveFreeBytes, TheDrivesFigureAndNothingForADriveThatIsNot) {
  TempDir c, d;
  Desk desk({{'C', c.path(), false, 5766}, {'D', d.path()}}, "C:\\", "D:\\");
  EXPECT_EQ(morvante::DriveFreeBytes(desk.program.toolbox, "C"), 5766);
  EXPECT_EQ(morvante::DriveFreeBytes(desk.program.toolbox, ""), 5766);  // the current drive
  // D: has no set figure, so only its sign is checked; the lower-case letter and the colon must be
  // accepted.
  EXPECT_GT(morvante::DriveFreeBytes(desk.program.toolbox, "d:"), 0);
  EXPECT_LE(morvante::DriveFreeBytes(desk.program.toolbox, "Q"), 0);
}

TEST(CanonicalName, OneNameForTwoLettersOnOneDirectoryAndErrorsForNoneOrABadDrive) {
  TempDir c;
  c.MakeDir("ICONS");
  Desk desk({{'C', c.path()}, {'E', c.path()}}, "C:\\", "C:\\");
  struct Case {
    const char* path;
    const char* canonical;
    int16_t err;
  } cases[] = {
      {"E:\\ICONS", "C:\\ICONS", 0}, {"e:\\icons", "C:\\ICONS", 0}, {"C:\\", "C:\\", 0}, {"", "", 2}, {"Q:\\", "", 15}};
  for (const auto& k : cases) {
    // Both outputs start with values no case expects, so the call has to write them even when it
    // fails: the name must come back empty.
    std::string canonical = "stale";
    int16_t err = -7;
    desk.program.toolbox.CanonicalName(k.path, canonical, err);
    EXPECT_EQ(err, k.err) << k.path;
    EXPECT_EQ(canonical, k.canonical) << k.path;
  }
}

TEST(PanesShowOneDirectory, EqualTextsTwoLettersOnOneDirectoryAndALink) {
  TempDir c, other;
  c.MakeDir("ICONS");
  c.MakeDir("OLD");
  std::filesystem::create_directory_symlink(c.path() / "ICONS", c.path() / "LINKED");
  struct Case {
    const char* left;
    const char* right;
    bool one;
  } cases[] = {
      {"C:\\", "C:\\", true},          {"C:\\ICONS", "E:\\ICONS", true}, {"C:\\ICONS", "C:\\LINKED", true},
      {"C:\\ICONS", "C:\\OLD", false}, {"C:\\", "D:\\", false},          {"C:\\ICONS", "C:\\GONE", false},
  };
  for (const auto& k : cases) {
    Desk desk({{'C', c.path()}, {'D', other.path()}, {'E', c.path()}}, "C:\\", "C:\\");
    // The paths are put in after the main screen is drawn on valid ones, without reading the lists
    // again; C:\GONE is not created.
    desk.pane(1).path = k.left;
    desk.pane(2).path = k.right;
    EXPECT_EQ(morvante::PanesShowOneDirectory(desk.program), k.one) << k.left << " " << k.right;
  }
}

}  // namespace
