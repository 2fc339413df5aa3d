// The directory list: which entries it keeps, their order, the two columns, paging and
// the clicks that enter a directory, its parent or the root.
#include <gtest/gtest.h>

#include <filesystem>

#include "makescrn/makescrn.h"
#include "panes/dirlist.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"
#include "tests/browse/browse_support.h"

namespace {

using browse_test::AllColour;
using browse_test::Browser;
using browse_test::ShowsText;
using testing_support::TempDir;

// The names come back as a copy in list order, so a comparison with an expected vector checks
// contents and order at once.
std::vector<std::string> Names(const morvante::Pane& p) { return p.dirNames; }

// A pane of drive C on dir, at path, with its list read.
struct DirPane {
  // Both panes start on the same path, so a test can work on one side and check that the other did
  // not move. Nothing is listed until Read is called.
  explicit DirPane(const TempDir& dir, const std::string& path = "C:\\") : b({{'C', dir.path()}}) {
    b.pane(1).path = path;
    b.pane(2).path = path;
  }
  // The rows are cleared and the scroll is set to 0 before the read, because ReadDirList also
  // draws the list, starting at the scroll position. Tests can therefore check pixels straight
  // after Read.
  void Read(int side = 1) {
    morvante::ClearListRows(b.t.pf.screen, morvante::LayoutOf(side).dirRows.lo, morvante::LayoutOf(side).dirRows.hi);
    b.pane(side).dirScroll = 0;
    morvante::ReadDirList(b.program, side);
  }
  Browser b;
};

TEST(ReadDirList, OnlyPlainDirectoriesWithoutExtension) {
  TempDir dir;
  dir.MakeDir("ICONS");
  dir.MakeDir("OLD.BAK");   // a directory with an extension
  dir.MakeDir(".hidden");   // hidden
  dir.Write("README", "x");  // a file without extension
  dir.Write("NOTES.TXT", "x");
  dir.MakeDir("RO");
  dir.MakeDir("ARC");
  DirPane p(dir);
  // Both values still contain the directory bit 0x10, with read-only (0x01) or archive (0x20)
  // added. The two are dropped all the same, so the filter compares the whole attribute byte
  // instead of testing one bit. The patch has to be in place before Read.
  browse_test::PatchFindAttributes(p.b, {{"RO", 0x11}, {"ARC", 0x30}});
  p.Read();
  EXPECT_EQ(Names(p.b.pane(1)), (std::vector<std::string>{"ICONS"}));
  EXPECT_EQ(p.b.pane(1).dirCount, 1);
}

TEST(ReadDirList, DotAndDotDotFirstExceptNamesBelowThePoint) {
  TempDir dir;
  for (const char* name : {"ICONS/B", "ICONS/A", "ICONS/AB", "ICONS/A-", "ICONS/-Z", "ICONS/!X", "ICONS/9", "ICONS/ABC"})
    dir.MakeDir(name);
  DirPane p(dir, "C:\\ICONS");
  p.Read();
  // The order is by character code: ! is 0x21, - is 0x2D, . is 0x2E and 9 is 0x39, so only names
  // starting below the point come before the dot entries. A name that is the beginning of another
  // comes first, as A before A- and AB.
  EXPECT_EQ(Names(p.b.pane(1)),
            (std::vector<std::string>{"!X", "-Z", ".", "..", "9", "A", "A-", "AB", "ABC", "B"}));
  // The first column from the top, then the second.
  const auto& names = p.b.pane(1).dirNames;
  // Seven entries go into a column. Entry k = 7, AB, starts the second column at (145, 26), and k
  // = 9, B, stands at (145, 46).
  for (int k = 0; k < 10; ++k) {
    const int x = k < 7 ? 73 : 145, y = 26 + 10 * (k % 7);
    EXPECT_TRUE(ShowsText(p.b, names[static_cast<size_t>(k)], x, y, 0, 8)) << k;
  }
}

TEST(ReadDirList, AnEmptyRootListsNothing) {
  TempDir dir;
  dir.Write("FILE.ICO", "x");
  DirPane p(dir);
  // The root has no . and .. entries, so without subdirectories the count really is 0.
  p.Read();
  EXPECT_EQ(p.b.pane(1).dirCount, 0);
  EXPECT_TRUE(p.b.pane(1).dirNames.empty());
  EXPECT_TRUE(AllColour(p.b, 72, 25, 139, 33, 7));
  p.b.program.mouse.mouseX = 80;
  p.b.program.mouse.mouseY = 28;
  // PickDirectory returns 1 when nothing was entered and 0 when the path changed. The click lies
  // in the first cell, which has no entry here.
  EXPECT_EQ(morvante::PickDirectory(p.b.program, 1), 1);
  // ScrollDirList follows the same convention, with 1 for an unchanged position. Direction 2 goes
  // forward and 1 goes back.
  EXPECT_EQ(morvante::ScrollDirList(p.b.program.pane(1), 2), 1);
  EXPECT_EQ(morvante::ScrollDirList(p.b.program.pane(1), 1), 1);
}

TEST(ReadDirList, ADirectoryThatIsGoneListsNothing) {
  TempDir dir;
  DirPane p(dir, "C:\\GONE");
  // A path that does not exist gives an empty list without the dot entries. That sets it apart
  // from an existing but empty subdirectory, which lists . and ..
  p.Read();
  EXPECT_EQ(p.b.pane(1).dirCount, 0);
}

// The leading zero makes name order equal number order: D02 sorts before D10, where D2 would sort
// after it. This holds for 1 to 99.
std::string Numbered(int i) {
  std::string s = "D";
  if (i < 10) s += '0';
  return s + std::to_string(i);
}

TEST(DirList, FourteenFillBothColumnsAndFifteenMakeASecondPage) {
  for (int count : {14, 15}) {
    SCOPED_TRACE(count);
    TempDir dir;
    for (int i = 1; i <= count; ++i) dir.MakeDir(Numbered(i));
    DirPane p(dir);
    p.Read(2);
    ASSERT_EQ(p.b.pane(2).dirCount, count);
    EXPECT_TRUE(ShowsText(p.b, "D01", 433, 26, 0, 8));
    EXPECT_TRUE(ShowsText(p.b, "D07", 433, 86, 0, 8));
    EXPECT_TRUE(ShowsText(p.b, "D08", 503, 26, 0, 8));
    EXPECT_TRUE(ShowsText(p.b, "D14", 503, 86, 0, 8));
    // Scrolling changes only the pane's position. The new page appears when DrawDirList is called
    // further down.
    const int16_t unchanged = morvante::ScrollDirList(p.b.program.pane(2), 2);
    if (count == 14) {
      EXPECT_EQ(unchanged, 1);
      EXPECT_EQ(p.b.pane(2).dirScroll, 0);
      continue;
    }
    ASSERT_EQ(unchanged, 0);
    morvante::DrawDirList(p.b.program, 2);
    EXPECT_TRUE(ShowsText(p.b, "D15", 433, 26, 0, 8));
    // With D15 alone on the page, the cells that held D02 to D14 must be blank again. Row 2 has
    // its top line at 34, so its inside runs from 35 to 43, and the grid lines stay out of the
    // check.
    for (int row = 2; row <= 7; ++row) {
      const int top = 24 + 10 * (row - 1);
      EXPECT_TRUE(AllColour(p.b, 431, top + 1, 498, top + 9, 7)) << row;
      EXPECT_TRUE(AllColour(p.b, 500, top + 1, 567, top + 9, 7)) << row;
    }
    EXPECT_TRUE(AllColour(p.b, 500, 25, 567, 33, 7));
    EXPECT_TRUE(AllColour(p.b, 499, 24, 499, 94, 8));  // the divider
    // Entry 15 is on the last page, so a further step forward changes nothing, while one step back
    // returns to the first entry.
    EXPECT_EQ(morvante::ScrollDirList(p.b.program.pane(2), 2), 1);
    EXPECT_EQ(morvante::ScrollDirList(p.b.program.pane(2), 1), 0);
    EXPECT_EQ(p.b.pane(2).dirScroll, 0);
  }
}

// The centre of the click cell of entry k (1 to 14) on a side.
std::pair<int16_t, int16_t> CellOf(int side, int k) {
  // Entries count from 1 down the first column and then down the second. Entry 9 on side 2 gives
  // column 1 and row 1, so the click goes to (530, 39).
  const int column = (k - 1) / 7, row = (k - 1) % 7;
  const int x = side == 1 ? (column == 0 ? 100 : 170) : (column == 0 ? 460 : 530);
  return {static_cast<int16_t>(x), static_cast<int16_t>(29 + 10 * row)};
}

// The entry called name is clicked while the pane is on from, and to is the path expected
// afterwards.
struct PickCase {
  const char* from;
  const char* name;
  const char* to;
};

TEST(PickDirectory, ParentRootAndSubdirectories) {
  // The .. entry goes up one level and . goes to the root from any of these depths. The root keeps
  // its trailing backslash and deeper paths have none, so a name joined to the root must not get a
  // second one.
  const PickCase cases[] = {
      {"C:\\", "ICONS", "C:\\ICONS"},
      {"C:\\ICONS", "..", "C:\\"},
      {"C:\\ICONS", ".", "C:\\"},
      {"C:\\ICONS", "OLD", "C:\\ICONS\\OLD"},
      {"C:\\ICONS\\OLD", "..", "C:\\ICONS"},
      {"C:\\ICONS\\OLD", ".", "C:\\"},
      {"C:\\ICONS\\OLD", "NEW", "C:\\ICONS\\OLD\\NEW"},
      {"C:\\ICONS\\OLD\\NEW", "..", "C:\\ICONS\\OLD"},
  };
  TempDir dir;
  dir.MakeDir("ICONS/OLD/NEW");
  for (int side : {1, 2}) {
    for (const auto& c : cases) {
      DirPane p(dir, c.from);
      p.Read(side);
      const auto& names = p.b.pane(side).dirNames;
      // The cell is looked up by name because its place depends on the sorting, with the dot
      // entries among the names below the root.
      const auto it = std::find(names.begin(), names.end(), c.name);
      ASSERT_NE(it, names.end()) << c.from << " " << c.name;
      const auto [x, y] = CellOf(side, static_cast<int>(it - names.begin()) + 1);
      p.b.program.mouse.mouseX = x;
      p.b.program.mouse.mouseY = y;
      EXPECT_EQ(morvante::PickDirectory(p.b.program, static_cast<int16_t>(side)), 0);
      EXPECT_EQ(p.b.pane(side).path, c.to) << c.from << " + " << c.name;
      // 3 - side is the other pane: 2 for side 1 and 1 for side 2. Its path must not follow the
      // click.
      EXPECT_EQ(p.b.pane(3 - side).path, c.from);
    }
  }
}

struct CellCase {
  int side;
  int16_t x, y;
  int16_t unchanged;
  int index;  // the entry entered, when unchanged is 0
};

TEST(PickDirectory, TheCellsOfBothColumnsAndTheClicksThatHitNone) {
  // The pairs sit on the cell borders. On side 1 the columns meet between x 140 and 141, on side 2
  // between 498 and 499. A row takes ten lines, the first from y 25 to 34, so y 35 already gives
  // entry 2 and y 94 is still row 7.
  const CellCase cases[] = {
      {1, 72, 25, 0, 1},  {1, 140, 34, 0, 1}, {1, 141, 25, 0, 8}, {1, 209, 94, 0, 14}, {1, 100, 94, 0, 7},
      {1, 100, 35, 0, 2}, {2, 430, 25, 0, 1}, {2, 498, 25, 0, 1}, {2, 499, 25, 0, 8},  {2, 567, 94, 0, 14},
      {2, 568, 50, 1, 0},  // past the last cell of side 2
      {1, 100, 24, 1, 0}, {1, 71, 50, 1, 0},
  };
  TempDir dir;
  // Fourteen directories fill both columns, so a click that enters nothing missed the cells and
  // did not just land on an empty one.
  for (int i = 1; i <= 14; ++i) dir.MakeDir(Numbered(i));
  for (const auto& c : cases) {
    DirPane p(dir);
    p.Read(c.side);
    p.b.program.mouse.mouseX = c.x;
    p.b.program.mouse.mouseY = c.y;
    EXPECT_EQ(morvante::PickDirectory(p.b.program, static_cast<int16_t>(c.side)), c.unchanged) << c.x << "," << c.y;
    const std::string expected = c.unchanged == 0 ? "C:\\" + Numbered(c.index) : "C:\\";
    EXPECT_EQ(p.b.pane(c.side).path, expected) << c.x << "," << c.y;
  }
}

TEST(PickDirectory, AnEmptyRowOrTheSecondPageCountsFromTheScroll) {
  TempDir dir;
  for (int i = 1; i <= 15; ++i) dir.MakeDir(Numbered(i));
  DirPane p(dir);
  p.Read();
  ASSERT_EQ(morvante::ScrollDirList(p.b.program.pane(1), 2), 0);
  // The page starts after entry 14. Row 2 would be entry 16 of 15 and is refused, while row 1 is
  // entry 15, D15.
  p.b.program.mouse.mouseX = 100;
  p.b.program.mouse.mouseY = 38;  // row 2: empty on this page
  EXPECT_EQ(morvante::PickDirectory(p.b.program, 1), 1);
  p.b.program.mouse.mouseY = 28;
  EXPECT_EQ(morvante::PickDirectory(p.b.program, 1), 0);
  EXPECT_EQ(p.b.pane(1).path, "C:\\D15");
  // Entering a directory puts the scroll back to 0. Otherwise the new list would be shown from an
  // entry it may not have.
  EXPECT_EQ(p.b.pane(1).dirScroll, 0);
}

TEST(PickDirectory, ADirectoryThatVanishedMeanwhileListsNothing) {
  TempDir dir;
  dir.MakeDir("ICONS/OLD");
  DirPane p(dir, "C:\\ICONS");
  p.Read();
  // The pane still holds the list read before the removal, so OLD can be clicked although it no
  // longer exists.
  std::filesystem::remove_all(dir.path() / "ICONS" / "OLD");
  const auto& names = p.b.pane(1).dirNames;
  const auto it = std::find(names.begin(), names.end(), "OLD");
  ASSERT_NE(it, names.end());
  // The cell is worked out before the click because entering a directory replaces the list that
  // names and it refer to.
  const auto [x, y] = CellOf(1, static_cast<int>(it - names.begin()) + 1);
  p.b.program.mouse.mouseX = x;
  p.b.program.mouse.mouseY = y;
  // Entering counts as done even though the directory is gone: the path changes and the list
  // becomes empty.
  EXPECT_EQ(morvante::PickDirectory(p.b.program, 1), 0);
  EXPECT_EQ(p.b.pane(1).path, "C:\\ICONS\\OLD");
  EXPECT_EQ(p.b.pane(1).dirCount, 0);
  EXPECT_TRUE(AllColour(p.b, 72, 25, 139, 33, 7));
}

}  // namespace

namespace {

TEST(ReadDirList, OddHostNamesShowAsDosReportsThemAndCanBeEntered) {
  TempDir dir;
  dir.MakeDir("My Icons");
  dir.MakeDir("lower");
  DirPane p(dir);
  p.Read();
  // My Icons loses its space and becomes MYICONS in capitals, which is cut to six characters with
  // ~1 added. LOWER sorts before it, so the click at y 38, in row 2, enters MYICON~1.
  EXPECT_EQ(Names(p.b.pane(1)), (std::vector<std::string>{"LOWER", "MYICON~1"}));
  p.b.program.mouse.mouseX = 100;
  p.b.program.mouse.mouseY = 38;
  EXPECT_EQ(morvante::PickDirectory(p.b.program, 1), 0);
  EXPECT_EQ(p.b.pane(1).path, "C:\\MYICON~1");
  // The dot entries prove that the short name led back to the host directory, since a path that is
  // not found lists nothing.
  EXPECT_EQ(Names(p.b.pane(1)), (std::vector<std::string>{".", ".."}));
}

}  // namespace

namespace {

// A pane enters a directory only when the names of its files fit the toolbox's 79
// characters: C:\ plus the path plus \NAME.EXT. A deeper one leaves the pane where it
// was, with its list as it was, and plays the warning.
TEST(PickDirectory, ADirectoryTooDeepForItsFilesNamesIsNotEntered) {
  TempDir dir;
  // C:\DIRNAME1\...\DIRNAME7 is 65 characters; with \ and 12 more, 78: still enterable.
  const std::string deep = "DIRNAME1/DIRNAME2/DIRNAME3/DIRNAME4/DIRNAME5/DIRNAME6/DIRNAME7";
  dir.MakeDir(deep + "/A");    // 67 characters, 80 with a file name: too deep
  dir.MakeDir(deep + "/B");
  dir.MakeDir(deep + "/C/X");  // C itself is too deep too
  const std::string from = "C:\\DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\DIRNAME6";
  DirPane p(dir, from);
  p.Read();
  const auto enter = [&p](const std::string& name) {
    const auto& names = p.b.pane(1).dirNames;
    const auto it = std::find(names.begin(), names.end(), name);
    // -1 means the name is not in the list, distinct from both results of PickDirectory. The
    // explicit int16_t is needed because a lambda with a deduced return type must return the same
    // type everywhere.
    if (it == names.end()) return int16_t{-1};
    const auto [x, y] = CellOf(1, static_cast<int>(it - names.begin()) + 1);
    p.b.program.mouse.mouseX = x;
    p.b.program.mouse.mouseY = y;
    return morvante::PickDirectory(p.b.program, 1);
  };
  ASSERT_EQ(enter("DIRNAME7"), 0);
  EXPECT_EQ(p.b.pane(1).path, from + "\\DIRNAME7");
  // This is a copy, not a reference, so it can show that the refused click left the pane's own
  // list alone. A, B and C are listed although they are too deep, as the length is checked on
  // entering and not on reading.
  const auto listed = p.b.pane(1).dirNames;
  ASSERT_EQ(listed, (std::vector<std::string>{".", "..", "A", "B", "C"}));
  const double before = p.b.t.host.Now();
  EXPECT_EQ(enter("A"), 1);
  EXPECT_EQ(p.b.pane(1).path, from + "\\DIRNAME7");
  EXPECT_EQ(p.b.pane(1).dirNames, listed);
  // The warning's 48 steps of 1/400 s went by.
  EXPECT_NEAR(p.b.t.host.Now() - before, 0.12, 0.01);
  // The refusal leaves the pane usable: the next click still goes up a level.
  EXPECT_EQ(enter(".."), 0);
  EXPECT_EQ(p.b.pane(1).path, from);
}

}  // namespace
