// The icon list of a directory and the icon grid: what is listed, its order, the
// placeholder of an empty directory, the captions, the images and names on a page,
// and the paging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "panes/iconlist.h"
#include "panes/records.h"
#include "tests/browse/browse_support.h"

namespace {

using browse_test::AllColour;
using browse_test::Browser;
using browse_test::NoColourIn;
using browse_test::ShowsText;
using browse_test::SolidIcon;
using testing_support::TempDir;

// Both panes share drive C and the path. Read only fills the list and keeps the page, which the
// test of a shrunken list relies on. Show also goes back to the first page and draws it.
struct IconPane {
  explicit IconPane(const TempDir& dir, const std::string& path = "C:\\") : b({{'C', dir.path()}}) {
    b.pane(1).path = path;
    b.pane(2).path = path;
  }
  void Read(int side = 1) { morvante::ReadIconList(b.program, static_cast<int16_t>(side)); }
  void Show(int side = 1) {
    Read(side);
    b.pane(side).iconPage = 0;
    morvante::DrawIconGrid(b.program, static_cast<int16_t>(side));
  }
  Browser b;
};

// A freshly read name is filled with spaces to 12 characters, so A.ICO gets seven. The name must
// not be longer than 12, or the unsigned subtraction would wrap round.
std::string Padded(const std::string& name) { return name + std::string(12 - name.size(), ' '); }

// The record of a file that came into the directory, as a listing gives it.
morvante::DirEntryRecord Came(const std::string& name, uint32_t size) {
  morvante::DirEntryRecord came{};
  came.size = size;
  came.name.fill(' ');
  std::copy(name.begin(), name.end(), came.name.begin());
  return came;
}

// The places count from 1. Columns are 76 pixels apart and rows 42, so on side 1 the fourth column
// starts at x 257 and the eighth row at y 409. The image begins 4 pixels to the right of X.
int X(int side, int j) { return (side == 1 ? 29 : 344) + 76 * (j - 1); }
int Y(int r) { return 115 + 42 * (r - 1); }

TEST(ReadIconList, AnEmptyDirectoryGivesThePlaceholder) {
  TempDir dir;
  dir.Write("README", "x");
  IconPane p(dir);
  p.Read();
  const auto& pane = p.b.pane(1);
  // An empty directory still has a count of 1, so the count alone cannot tell it from a directory
  // with one icon. noIcons does that, and the single entry is 12 zero characters with size 0.
  EXPECT_EQ(pane.iconCount, 1);
  EXPECT_EQ(pane.noIcons, 1);
  ASSERT_EQ(pane.iconNames.size(), 1u);
  EXPECT_EQ(pane.iconNames[0], std::string(12, '\0'));
  EXPECT_EQ(pane.iconSizes, (std::vector<int32_t>{0}));
  EXPECT_EQ(morvante::PageIcons(p.b.program.pane(1), 2), 1);
  EXPECT_EQ(morvante::PageIcons(p.b.program.pane(1), 1), 1);
}

TEST(ReadIconList, OneIconIsNoPlaceholder) {
  TempDir dir;
  dir.Write("A.ICO", SolidIcon(2));
  IconPane p(dir);
  p.Read();
  EXPECT_EQ(p.b.pane(1).iconCount, 1);
  // The count is the same as for the placeholder, and only noIcons differs.
  EXPECT_EQ(p.b.pane(1).noIcons, 0);
  EXPECT_EQ(p.b.pane(1).iconNames, (std::vector<std::string>{Padded("A.ICO")}));
  EXPECT_EQ(p.b.pane(1).iconSizes, (std::vector<int32_t>{766}));
}

TEST(ReadIconList, OnlyNormalFilesWithTheExtensionIcoSortedWithTheirSizes) {
  TempDir dir;
  // The contents are no icons, which shows that the list goes by name and attributes and does not
  // open the files. The lengths differ so that a size attached to the wrong name would be noticed.
  dir.Write("B.ICO", std::string(10, 'b'));
  dir.Write("AB.ICO", std::string(20, 'a'));
  dir.Write("A.ICO", std::string(30, 'a'));
  dir.Write(".hidden.ico", SolidIcon(1));  // hidden
  dir.MakeDir("FOLDER.ICO");               // a directory
  dir.Write("README", "x");
  dir.Write("A.ICX", "x");
  const auto ro = dir.Write("RO.ICO", std::string(40, 'r'));
  // Without write permission the file stands for a read-only one. It is still listed, unlike a
  // directory with the read-only attribute in the directory list.
  std::filesystem::permissions(ro, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                       std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  IconPane p(dir);
  p.Read();
  EXPECT_EQ(p.b.pane(1).iconNames,
            (std::vector<std::string>{Padded("A.ICO"), Padded("AB.ICO"), Padded("B.ICO"), Padded("RO.ICO")}));
  // The sizes are sorted along with the names: entry k of one vector belongs to entry k of the
  // other.
  EXPECT_EQ(p.b.pane(1).iconSizes, (std::vector<int32_t>{30, 20, 10, 40}));
  EXPECT_EQ(p.b.pane(1).iconCount, 4);
  EXPECT_EQ(p.b.pane(1).noIcons, 0);
}

TEST(DrawIconGrid, AnEmptyDirectoryShowsTheEmptyAreaWithItsCaption) {
  TempDir dir;
  IconPane p(dir);
  // Colour 11 is chosen for the background so that an area painted with it can be told from one
  // left untouched. The check covers the whole grid, so the placeholder must draw neither an image
  // nor a name.
  p.b.program.backgroundColour = 11;
  p.Show(2);
  EXPECT_TRUE(AllColour(p.b, 323, 114, 631, 449, 11));
  EXPECT_TRUE(ShowsText(p.b, "DRV- C", 325, 105, 0, 7));
  EXPECT_TRUE(AllColour(p.b, 323, 113, 631, 113, 0));
}

struct CaptionCase {
  const char* path;
  const char* dir;     // nullptr: no directory caption
  const char* subdir;  // nullptr: no subdirectory caption
};

TEST(DrawIconGrid, CaptionsForTheDriveTheTopDirectoryAndTheDeepestOne) {
  // The second caption names the deepest level, so OLD is passed over for C:\ICONS\OLD\NEW. The
  // last path puts names of full length into both captions.
  const CaptionCase cases[] = {
      {"C:\\", nullptr, nullptr},
      {"C:\\ICONS", "ICONS", nullptr},
      {"C:\\ICONS\\OLD", "ICONS", "OLD"},
      {"C:\\ICONS\\OLD\\NEW", "ICONS", "NEW"},
      {"C:\\ABCDEFGH\\ABCDEFGH", "ABCDEFGH", "ABCDEFGH"},
  };
  TempDir dir;
  // The ABCDEFGH directories are not created, so the captions must come from the path alone.
  dir.MakeDir("ICONS/OLD/NEW");
  for (int side : {1, 2}) {
    const int driveX = side == 1 ? 10 : 325, dirX = side == 1 ? 68 : 384, subX = side == 1 ? 179 : 495;
    const int x2 = side == 1 ? 315 : 631;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      IconPane p(dir, c.path);
      p.Show(side);
      // The caption bar in colour 8 with its line under it.
      EXPECT_EQ(p.b.Pixel(driveX - 2, 104), 8);
      EXPECT_TRUE(AllColour(p.b, driveX - 2, 113, x2, 113, 0));
      EXPECT_TRUE(ShowsText(p.b, "DRV- C", driveX, 105, 0, 7));
      if (c.dir) {
        EXPECT_TRUE(ShowsText(p.b, std::string("DIR- ") + c.dir, dirX, 105, 0, 7));
      } else {
        // The check stops at y 112 because the line at 113 has colour 0 too.
        EXPECT_TRUE(NoColourIn(p.b, dirX, 104, x2, 112, 0));
      }
      if (c.subdir) {
        EXPECT_TRUE(ShowsText(p.b, std::string("subDIR.- ") + c.subdir, subX, 105, 0, 7));
      } else {
        EXPECT_TRUE(NoColourIn(p.b, subX, 104, x2, 112, 0));
      }
    }
  }
}

TEST(DrawIconGrid, ImagesAndNamesRowByRowFourToARow) {
  TempDir dir;
  // Names of 1 to 8 characters, in sorted order, each with its own colour.
  const std::vector<std::string> names{"A", "AB", "ABC", "ABCD", "ABCDE", "ABCDEF", "ABCDEFG", "ABCDEFGH", "B"};
  for (size_t i = 0; i < names.size(); ++i) dir.Write(names[i] + ".ICO", SolidIcon(static_cast<int>(i + 1)));
  // The index is the colour number given to SolidIcon and the value is the colour seen on the
  // screen. Colour 3, for example, appears as 14. The files use 1 to 9, so the first entry is not
  // read.
  const int translated[] = {0, 4, 2, 14, 1, 5, 3, 7, 8, 12};
  for (int side : {1, 2}) {
    IconPane p(dir);
    p.b.program.backgroundColour = 15;
    p.Show(side);
    for (size_t i = 0; i < names.size(); ++i) {
      // Places fill from left to right and then downwards. B has i = 8, which gives row 3 and
      // column 1.
      const int r = static_cast<int>(i) / 4 + 1, j = static_cast<int>(i) % 4 + 1;
      SCOPED_TRACE(names[i]);
      EXPECT_TRUE(AllColour(p.b, X(side, j) + 4, Y(r), X(side, j) + 35, Y(r) + 31, translated[i + 1]));
      // The offset counts from 13 pixels left of the cell and grows as the name gets shorter: 0
      // for eight characters and 18 for four, as the fixed positions below confirm.
      const int x = morvante::NameOffset(names[i]) + X(side, j) - 13;
      EXPECT_TRUE(ShowsText(p.b, names[i], x, Y(r) + 33, 0, 8));
    }
    // The names of 8 and 4 characters stand where the table puts them.
    EXPECT_TRUE(ShowsText(p.b, "ABCDEFGH", X(side, 4) - 13, Y(2) + 33, 0, 8));
    EXPECT_TRUE(ShowsText(p.b, "ABCD", X(side, 4) + 5, Y(1) + 33, 0, 8));
    // Past the last icon, only the background.
    EXPECT_TRUE(AllColour(p.b, X(side, 2), Y(3), X(side, 4) + 40, 449, 15));
  }
  // The first column of side 1: the eight-character name from x 16.
  EXPECT_EQ(X(1, 1) - 13, 16);
}

// Starting at 101 gives the numbers three digits each, so the names sort in number order for as
// many as 899 icons.
std::vector<std::string> Icons(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("I" + std::to_string(100 + i) + ".ICO");
  return names;
}

TEST(DrawIconGrid, ThirtyTwoIconsFillOnePageAndAThirtyThirdMakesASecond) {
  for (int count : {32, 33}) {
    SCOPED_TRACE(count);
    TempDir dir;
    for (const auto& name : Icons(count)) dir.Write(name, SolidIcon(10));
    IconPane p(dir);
    p.b.program.backgroundColour = 15;
    p.Show();
    // This is place 32, the last of eight rows of four.
    EXPECT_TRUE(AllColour(p.b, X(1, 4) + 4, Y(8), X(1, 4) + 35, Y(8) + 31, 10));
    const int16_t unchanged = morvante::PageIcons(p.b.program.pane(1), 2);
    if (count == 32) {
      EXPECT_EQ(unchanged, 1);
      continue;
    }
    ASSERT_EQ(unchanged, 0);
    morvante::DrawIconGrid(p.b.program, 1);
    EXPECT_TRUE(AllColour(p.b, 33, 115, 64, 146, 10));
    EXPECT_TRUE(ShowsText(p.b, "I133", X(1, 1) + 5, Y(1) + 33, 0, 8));
    // The 33rd icon stands alone. The area to the right of its cell and the area below its row
    // must be background again, with nothing left of the first page.
    EXPECT_TRUE(AllColour(p.b, X(1, 2), 114, 315, 449, 15));
    EXPECT_TRUE(AllColour(p.b, 8, Y(2), 315, 449, 15));
  }
}

TEST(DrawIconGrid, NamesAreTrimmedFromTheShownPageOn) {
  TempDir dir;
  for (const auto& name : Icons(40)) dir.Write(name, SolidIcon(3));
  IconPane p(dir);
  p.Read();
  // iconPage is the index of the first icon shown, not a page number, so 32 is the second page.
  p.b.pane(1).iconPage = 32;
  morvante::DrawIconGrid(p.b.program, 1);
  // This is a reference, so the checks below see what the drawing does to the stored names. The
  // draw trims from the shown page to the end of the list, and entries before it keep their spaces
  // until an earlier page is drawn. Code that compares stored names has to expect both forms.
  const auto& names = p.b.pane(1).iconNames;
  EXPECT_EQ(names[0], Padded("I101.ICO"));
  EXPECT_EQ(names[31], Padded("I132.ICO"));
  EXPECT_EQ(names[32], "I133.ICO");
  EXPECT_EQ(names[39], "I140.ICO");
  p.b.pane(1).iconPage = 0;
  morvante::DrawIconGrid(p.b.program, 1);
  EXPECT_EQ(names[0], "I101.ICO");
}

// The other side's list taken over (both panes on one folder) is the same list until
// one side changes its own: trimming the names it shows, or an icon that came.
TEST(CopyIconList, TheCopyAndItsSourceChangeApart) {
  TempDir dir;
  dir.Write("A.ICO", SolidIcon(2));
  dir.Write("B.ICO", SolidIcon(3));
  IconPane p(dir);
  p.Read(1);
  morvante::CopyIconList(p.b.program, 2, 1);
  const std::vector<std::string> padded{Padded("A.ICO"), Padded("B.ICO")};
  EXPECT_EQ(p.b.pane(2).iconNames, padded);
  EXPECT_EQ(p.b.pane(2).iconSizes, (std::vector<int32_t>{766, 766}));
  EXPECT_EQ(p.b.pane(2).iconCount, 2);

  morvante::DrawIconGrid(p.b.program, 1);
  EXPECT_EQ(p.b.pane(1).iconNames, (std::vector<std::string>{"A.ICO", "B.ICO"}));
  EXPECT_EQ(p.b.pane(2).iconNames, padded);

  const morvante::DirEntryRecord came = Came("C.ICO", 100);
  ASSERT_TRUE(morvante::ChangeIconList(p.b.program, 2, "", &came));
  EXPECT_EQ(p.b.pane(2).iconNames, (std::vector<std::string>{Padded("A.ICO"), Padded("B.ICO"), Padded("C.ICO")}));
  EXPECT_EQ(p.b.pane(2).iconSizes, (std::vector<int32_t>{766, 766, 100}));
  EXPECT_EQ(p.b.pane(1).iconNames, (std::vector<std::string>{"A.ICO", "B.ICO"}));
  EXPECT_EQ(p.b.pane(1).iconSizes, (std::vector<int32_t>{766, 766}));
  EXPECT_EQ(p.b.pane(1).iconCount, 2);
}

// Names the list took after a draw (an icon the program copied in, or one put in its
// place) are trimmed at the next draw whose page they are on or after, as the first ones
// were, however many draws went before.
TEST(DrawIconGrid, NamesThatCameAfterADrawAreTrimmedAtTheNext) {
  TempDir dir;
  for (const auto& name : Icons(40)) dir.Write(name, SolidIcon(3));
  IconPane p(dir);
  p.Read();
  morvante::DrawIconGrid(p.b.program, 1);
  morvante::DrawIconGrid(p.b.program, 1);
  const morvante::DirEntryRecord came = Came("I135X.ICO", 766);
  ASSERT_TRUE(morvante::ChangeIconList(p.b.program, 1, "", &came));
  p.b.pane(1).iconNames.Own()[0] = Padded("I101.ICO");
  const auto& names = p.b.pane(1).iconNames;
  ASSERT_EQ(names[35], Padded("I135X.ICO"));
  p.b.pane(1).iconPage = 32;
  morvante::DrawIconGrid(p.b.program, 1);
  EXPECT_EQ(names[35], "I135X.ICO");
  EXPECT_EQ(names[0], Padded("I101.ICO"));
  p.b.pane(1).iconPage = 0;
  morvante::DrawIconGrid(p.b.program, 1);
  EXPECT_EQ(names[0], "I101.ICO");
  for (size_t k = 0; k < names.size(); ++k) EXPECT_FALSE(morvante::HasOuterSpaces(names[k])) << k;
}

TEST(DrawIconGrid, APageBeyondTheLastIconFallsBackOnePage) {
  TempDir dir;
  for (const auto& name : Icons(33)) dir.Write(name, SolidIcon(3));
  IconPane p(dir);
  p.Show();
  ASSERT_EQ(morvante::PageIcons(p.b.program.pane(1), 2), 0);
  // The list shrinks to 32 icons while the page still starts at index 32. Reading leaves that as
  // it is, and DrawIconGrid steps back by 32 to 0 before it draws.
  std::filesystem::remove(dir.path() / "I133.ICO");
  p.Read();  // the icon operations reread without resetting the page
  EXPECT_EQ(p.b.pane(1).iconPage, 32);
  morvante::DrawIconGrid(p.b.program, 1);
  EXPECT_EQ(p.b.pane(1).iconPage, 0);
  EXPECT_TRUE(AllColour(p.b, 33, 115, 64, 146, 14));
}

TEST(DrawIconGrid, FilesThatAreNoIconsShowTheirNameWithoutAnImage) {
  TempDir dir;
  dir.Write("A.ICO", SolidIcon(2));
  // The lengths are one byte below and one above the 766 of a proper icon, and D is empty. An
  // image appears only for the right size.
  dir.Write("B.ICO", std::string(765, '\x11'));
  dir.Write("C.ICO", std::string(767, '\x11'));
  dir.Write("D.ICO", "");
  dir.Write("E.ICO", SolidIcon(2));
  IconPane p(dir);
  p.b.program.backgroundColour = 15;
  p.Show();
  EXPECT_TRUE(AllColour(p.b, 33, 115, 64, 146, 2));
  for (int j = 2; j <= 4; ++j) EXPECT_TRUE(AllColour(p.b, X(1, j) + 4, Y(1), X(1, j) + 35, Y(1) + 31, 15)) << j;
  EXPECT_TRUE(ShowsText(p.b, "C", X(1, 3) + 16, Y(1) + 33, 0, 8));
  // Files without an image still take their place, so E is the fifth entry and starts the second
  // row.
  EXPECT_TRUE(AllColour(p.b, 33, Y(2), 64, Y(2) + 31, 2));
}

TEST(DrawIconGrid, ADirectoryThatVanishedWhileShownLeavesEveryPlaceEmpty) {
  TempDir dir;
  for (const auto& name : Icons(5)) dir.Write("SUB/" + name, SolidIcon(9));
  IconPane p(dir, "C:\\SUB");
  p.b.program.backgroundColour = 15;
  p.Read();
  // The list stays in memory after the files are gone. Drawing therefore finds no images but still
  // writes the names, until the next read turns the list into the placeholder.
  std::filesystem::remove_all(dir.path() / "SUB");
  morvante::DrawIconGrid(p.b.program, 1);
  EXPECT_TRUE(AllColour(p.b, 33, 115, 64, 146, 15));
  EXPECT_TRUE(ShowsText(p.b, "I101", X(1, 1) + 5, Y(1) + 33, 0, 8));
  p.Read();
  EXPECT_EQ(p.b.pane(1).noIcons, 1);
}

}  // namespace

namespace {

TEST(DrawIconGrid, OddHostNamesShowAsDosReportsThem) {
  TempDir dir;
  dir.Write("Long Name Icon.ico", SolidIcon(2));
  dir.Write("lower.ico", SolidIcon(2));
  dir.Write("two.dots.ico", SolidIcon(2));
  // The two leading bytes are one letter in UTF-8, a name outside ASCII for which a DOS name must
  // still be reported.
  dir.Write("\xC3\xBCml.ico", SolidIcon(2));
  dir.MakeDir("My Icons");
  IconPane p(dir);
  p.Show();
  const auto& names = p.b.pane(1).iconNames;
  // Only the four files count, as the directory with the odd name is not listed.
  ASSERT_EQ(p.b.pane(1).iconCount, 4);
  EXPECT_NE(std::find(names.begin(), names.end(), "LONGNA~1.ICO"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "LOWER.ICO"), names.end());
  for (int k = 0; k < 4; ++k) {
    const int j = k + 1;
    // A visible image means the file could be opened again under its reported short name.
    EXPECT_TRUE(AllColour(p.b, X(1, j) + 4, Y(1), X(1, j) + 35, Y(1) + 31, 2)) << names[static_cast<size_t>(k)];
    // Cutting four characters removes .ICO only because Show has drawn the grid and so trimmed the
    // names. On a padded name it would cut spaces instead.
    const std::string shown = names[static_cast<size_t>(k)].substr(0, names[static_cast<size_t>(k)].size() - 4);
    EXPECT_TRUE(ShowsText(p.b, shown, morvante::NameOffset(shown) + X(1, j) - 13, Y(1) + 33, 0, 8));
  }
}

}  // namespace

namespace {

// 30,000 icons: more than conventional memory has room for. The pane holds as many as
// fit, all of them the names that come first, and pages to the last of them.
TEST(ReadIconList, AFolderLargerThanMemoryShowsAllThatFitInNameOrder) {
  TempDir dir;
  constexpr int kFiles = 30000;
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    // The buffer needs 13 bytes: I, seven digits, .ICO and the final zero. 7919 is a prime that
    // does not divide 30,000, so the products modulo kFiles give each number exactly once, and the
    // largest, about 237 million, fits an int.
    char name[16];
    // Written in an order unlike the names' own, so the host order is not name order.
    std::snprintf(name, sizeof name, "I%07d.ICO", (i * 7919) % kFiles);
    names.push_back(name);
    std::ofstream(dir.path() / name).put('x');
  }
  std::sort(names.begin(), names.end());
  IconPane p(dir);
  p.Read();
  const auto& pane = p.b.pane(1);
  // Beside the program's data segment and the toolbox's buffers, conventional memory
  // holds some 24,000 records of 21 bytes: far more than half of the folder.
  ASSERT_GT(pane.iconCount, 24000);
  // The list must really have been cut short, or the order check below would prove nothing about
  // which names are kept.
  ASSERT_LT(pane.iconCount, kFiles);
  const auto count = static_cast<size_t>(pane.iconCount);
  // The names kept must be the first ones of the sorted folder, not the first ones the host
  // happened to return. They have exactly 12 characters, so they carry no padding and can be
  // compared directly.
  for (size_t k = 0; k < count; ++k) ASSERT_EQ(pane.iconNames[k], names[k]) << k;

  // The loop ends when PageIcons reports that it cannot go further. Nothing is drawn, so only the
  // paging is tested.
  while (morvante::PageIcons(p.b.pane(1), 2) == 0) {
  }
  // The last page starts at the largest multiple of 32 below the count: 33 icons give 32, and 32
  // give 0. With fewer than 30,000 icons the index fits into int16_t.
  EXPECT_EQ(pane.iconPage, static_cast<int16_t>((count - 1) / 32 * 32));
}

}  // namespace
