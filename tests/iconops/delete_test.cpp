// Delete mode: its panel and CLOSE area, each left click on an icon deleting at once,
// the pauses between clicks, right clicks ignored, both views of one directory
// refreshed, the last page stepped back, and the column put back as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "iconops/iconops.h"
#include "tests/iconops/desk.h"

namespace {

namespace fs = std::filesystem;
using iconops_test::Desk;
using iconops_test::FilesIn;
using iconops_test::kLeft;
using iconops_test::kRight;
using iconops_test::SolidIcon;
using testing_support::TempDir;
using V = std::vector<std::string>;

// The centre of cell n (1 to 32) of a side's grid.
int CellX(int side, int n) { return (side == 1 ? 10 : 326) + 76 * ((n - 1) % 4) + 38; }
int CellY(int n) { return 114 + 42 * ((n - 1) / 4) + 20; }

// Delete mode from its button press, with the given input already scheduled; a CLOSE
// click at dt closes it.
bool RunDeleteMode(Desk& desk, double closeAt) {
  desk.PressAt(closeAt, 300, 85, kLeft);
  return desk.Run([](morvante::Program& p) { morvante::DeleteMode(p); });
}

TEST(DeleteMode, ThePanelItsTextsAndCloseThenTheColumnAsBefore) {
  TempDir c;
  Desk desk({{'C', c.path()}}, "C:\\", "C:\\");
  const auto before = desk.DialogArea();
  desk.SnapAt(0.5);
  ASSERT_TRUE(RunDeleteMode(desk, 1.0));
  const auto& panel = desk.Snap(0);
  const auto at = [&](int x, int y) { return panel.At(x, y); };
  const int frame[][3] = {{237, 5, 0},  {401, 100, 0}, {238, 6, 7},  {239, 7, 8},  {240, 8, 3},
                          {241, 9, 14}, {242, 10, 0},  {396, 95, 0}, {243, 11, 7}, {280, 79, 0},
                          {281, 80, 7}, {282, 81, 8},  {351, 91, 0}};
  for (const auto& [x, y, colour] : frame) EXPECT_EQ(at(x, y), colour) << x << ", " << y;
  const std::pair<const char*, int> texts[] = {{"TO DELETE ICONS", 14}, {"CLICK THE ICONS", 24}, {" WITH THE LEFT", 33},
                                               {" MOUSE BUTTON", 44},   {" CHOOSE CLOSE", 56},   {"  WHEN  DONE", 66}};
  for (const auto& [text, y] : texts) EXPECT_TRUE(iconops_test::ShowsText(at, text, 258, y, 0, 8));
  EXPECT_TRUE(iconops_test::ShowsText(at, " CLOSE", 286, 82, 0, 7));
  EXPECT_EQ(desk.DialogArea(), before);
}

TEST(DeleteMode, TheCloseAreaReachesUpToY70AndRightClicksDoNothing) {
  struct Case {
    int x, y;
    uint8_t button;
    bool closes;
  } cases[] = {{280, 70, kLeft, true},  {351, 92, kLeft, true},  {315, 78, kLeft, true},  {279, 80, kLeft, false},
               {352, 80, kLeft, false}, {300, 69, kLeft, false}, {300, 93, kLeft, false}, {300, 85, kRight, false}};
  for (const auto& k : cases) {
    TempDir c;
    Desk desk({{'C', c.path()}}, "C:\\", "C:\\");
    desk.PressAt(1.0, k.x, k.y, k.button);
    const double start = desk.Now();
    ASSERT_TRUE(RunDeleteMode(desk, 3.0));
    EXPECT_EQ(desk.Now() - start < 2.5, k.closes) << k.x << ", " << k.y;
  }
}

TEST(DeleteMode, EachLeftClickDeletesAtOnceAfterThePausesOfTheLastOne) {
  TempDir c, d;
  c.Write("A.ICO", SolidIcon(2));
  c.Write("B.ICO", SolidIcon(2));
  d.Write("X.ICO", SolidIcon(9));
  d.Write("Y.ICO", SolidIcon(9));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  desk.PressAt(1.0, CellX(1, 2), CellY(2), kRight);  // B.ICO, but with the right button
  desk.PressAt(1.5, CellX(1, 1), CellY(1), kLeft);   // A.ICO
  // The grid's 0.3 s, then 0.4 s and 0.1 s: a click this soon after is never seen.
  desk.PressAt(2.1, CellX(2, 1), CellY(1), kLeft);
  desk.PressAt(3.0, CellX(2, 2), CellY(1), kLeft);  // Y.ICO
  desk.PressAt(4.0, 319, 300, kLeft);               // between the panes
  desk.PressAt(4.5, CellX(2, 3), CellY(1), kLeft);  // an empty cell
  ASSERT_TRUE(RunDeleteMode(desk, 6.0));
  EXPECT_EQ(FilesIn(c.path()), V{"B.ICO"});
  EXPECT_EQ(FilesIn(d.path()), V{"X.ICO"});
  EXPECT_EQ(desk.Pixel(33, 115), 2);    // B.ICO moved up into the first cell
  EXPECT_EQ(desk.Pixel(424, 115), 15);  // the second cell of the right pane is empty now
  EXPECT_EQ(desk.Pixel(348, 115), 12);  // X.ICO: icon colour 9 is screen colour 12
}

TEST(DeleteMode, OnTheSecondPageCell8IsIcon40AndCell9IsEmpty) {
  TempDir c;
  for (int i = 101; i <= 140; ++i) c.Write("I" + std::to_string(i) + ".ICO", SolidIcon(2));
  TempDir d;
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  desk.pane(1).iconPage = 32;
  desk.ShowPanes();
  desk.PressAt(1.0, CellX(1, 9), CellY(9), kLeft);
  desk.PressAt(2.0, CellX(1, 8), CellY(8), kLeft);
  ASSERT_TRUE(RunDeleteMode(desk, 4.0));
  const auto files = FilesIn(c.path());
  EXPECT_EQ(files.size(), 39u);
  EXPECT_EQ(files.back(), "I139.ICO");
}

TEST(DeleteMode, TheOnlyIconOfTheLastPageGoneThePaneShowsThePageBefore) {
  TempDir c, d;
  for (int i = 101; i <= 133; ++i) c.Write("I" + std::to_string(i) + ".ICO", SolidIcon(i == 133 ? 12 : 2));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  desk.pane(1).iconPage = 32;
  desk.ShowPanes();
  ASSERT_EQ(desk.Pixel(33, 115), 9);
  desk.PressAt(1.0, CellX(1, 1), CellY(1), kLeft);
  ASSERT_TRUE(RunDeleteMode(desk, 3.0));
  EXPECT_EQ(FilesIn(c.path()).size(), 32u);
  EXPECT_EQ(desk.pane(1).iconPage, 0);
  EXPECT_EQ(desk.Pixel(33, 115), 2);
  EXPECT_EQ(desk.Pixel(261, 409), 2);  // the 32nd icon
}

TEST(DeleteMode, BothViewsOfOneDirectoryShowTheDeletionTheClickedPaneFirst) {
  TempDir c;
  c.Write("A.ICO", SolidIcon(2));
  c.Write("B.ICO", SolidIcon(9));
  for (const char* right : {"C:\\", "E:\\"}) {
    Desk desk({{'C', c.path()}, {'E', c.path()}}, "C:\\", right);
    desk.pf.screen.SetPixel(300, 440, 5);
    desk.pf.screen.SetPixel(620, 440, 5);
    for (double t = 1.0; t < 3.0; t += 0.02) desk.SnapAt(t);
    desk.PressAt(1.0, CellX(2, 1), CellY(1), kLeft);
    ASSERT_TRUE(RunDeleteMode(desk, 4.0));
    EXPECT_EQ(FilesIn(c.path()), V{"B.ICO"}) << right;
    EXPECT_EQ(desk.Pixel(33, 115), 12) << right;
    EXPECT_EQ(desk.Pixel(348, 115), 12) << right;
    bool seen = false;
    for (const auto* snap : desk.Snaps()) {
      if (snap->At(620, 440) == 5 && snap->At(300, 440) == 5) continue;
      EXPECT_EQ(snap->At(620, 440), 15) << right;
      EXPECT_EQ(snap->At(300, 440), 5) << right;
      seen = true;
      break;
    }
    EXPECT_TRUE(seen) << right;
    c.Write("A.ICO", SolidIcon(2));
  }
}

TEST(DeleteMode, AFileTheDiskKeepsStaysInTheList) {
  // A write-protected drive, and a read-only file.
  for (const bool protectedDrive : {true, false}) {
    TempDir c;
    const auto file = c.Write("A.ICO", SolidIcon(2));
    if (!protectedDrive) fs::permissions(file, fs::perms::owner_read);
    Desk desk({{'C', c.path(), protectedDrive}}, "C:\\", "C:\\");
    desk.PressAt(1.0, CellX(1, 1), CellY(1), kLeft);
    ASSERT_TRUE(RunDeleteMode(desk, 3.0));
    EXPECT_EQ(FilesIn(c.path()), V{"A.ICO"}) << protectedDrive;
    EXPECT_EQ(desk.Pixel(33, 115), 2) << protectedDrive;
  }
}

}  // namespace
