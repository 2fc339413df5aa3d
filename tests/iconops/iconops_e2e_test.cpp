// The program itself, headless, by a script on two drives: a left-button copy, a
// right-button move over a file of the same name with Y in the prompt, a deletion in
// delete mode and a rename typed in rename mode; the files on disk after the run and a
// screenshot after each step, checked at the icons, the names and the dialog area.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include "platform/font.h"
#include "tests/iconops/desk.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;
using iconops_test::FilesIn;
using iconops_test::ReadFile;
using iconops_test::SolidIcon;
using testing_support::TempDir;
using V = std::vector<std::string>;

struct Shot : testing_support::Screenshot {
  // The rows 0 to 100 between x 236 and 402, as RGB.
  std::vector<uint8_t> DialogArea() const {
    std::vector<uint8_t> area;
    for (int y = 0; y <= 100; ++y) {
      const auto row = rgb.begin() + (static_cast<std::ptrdiff_t>(y) * 640 + 236) * 3;
      area.insert(area.end(), row, row + (402 - 236 + 1) * 3);
    }
    return area;
  }
  bool Shows(std::string_view text, int x, int y, int faceColour, int shadowColour) const {
    return iconops_test::ShowsText([this](int px, int py) { return Colour(px, py); }, text, x, y, faceColour,
                                   shadowColour);
  }
};

Shot Load(const fs::path& file) { return {testing_support::LoadScreenshot(file)}; }

TEST(IconOpsEndToEnd, CopyMoveOverAFileDeleteAndRenameByAScript) {
  TempDir c, d, work;
  c.Write("A.ICO", SolidIcon(2));   // screen colour 2
  c.Write("B.ICO", SolidIcon(4));   // screen colour 1
  d.Write("B.ICO", SolidIcon(12));  // screen colour 9
  d.Write("Z.ICO", SolidIcon(9));   // screen colour 12

  // The pointer is parked in the corner before each shot so that it covers nothing.
  const std::string script =
      "wait 4\n"
      "click 594 39\nwait 1\n"  // the right pane to D:
      "move 639 479\nshot s0.png\n"
      "drag 40 130 400 200 left\nmove 639 479\nshot s1.png\n"  // copy A.ICO to D:
      "drag 120 130 400 200 right\nwait 0.5\nshot p.png\n"     // move B.ICO: the prompt
      "click 318 283\nwait 1\nmove 639 479\nshot s2.png\n"     // Y
      "click 300 49\nwait 1\nmove 639 479\nshot m.png\n"       // DELETE ICON
      "click 512 130\nwait 1.5\n"                              // Z.ICO, the third icon on the right
      "click 300 72\nwait 1\nmove 639 479\nshot s3.png\n"      // CLOSE, from y 70
      "click 300 77\nwait 1\n"                                 // RENAME ICON
      "click 40 130\nwait 1.5\n"                               // A.ICO on the left
      "type abc\nwait 0.3\nshot f.png\nkey enter\nwait 2\n"
      "move 639 479\nshot s4.png\n";
  std::ofstream(work.path() / "ops.txt") << script;
  const std::string command = "cd '" + work.path().string() + "' && timeout 120 '" + MORVANTE_BINARY +
                              "' --headless --drive C='" + c.path().string() + "' --drive D='" + d.path().string() +
                              "' --script ops.txt >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadFile(work.path() / "out.txt");

  EXPECT_EQ(FilesIn(c.path()), V{"ABC.ICO"});
  EXPECT_EQ(ReadFile(c.path() / "ABC.ICO"), SolidIcon(2));
  EXPECT_EQ(FilesIn(d.path()), (V{"A.ICO", "B.ICO"}));
  EXPECT_EQ(ReadFile(d.path() / "A.ICO"), SolidIcon(2));
  EXPECT_EQ(ReadFile(d.path() / "B.ICO"), SolidIcon(4));

  const auto s0 = Load(work.path() / "s0.png");
  EXPECT_EQ(s0.Colour(348, 115), 9);

  const auto s1 = Load(work.path() / "s1.png");
  EXPECT_EQ(s1.Colour(348, 115), 2);
  EXPECT_EQ(s1.Colour(424, 115), 9);
  EXPECT_EQ(s1.Colour(500, 115), 12);
  EXPECT_EQ(s1.Colour(109, 115), 1);  // the source pane keeps its icons

  const auto p = Load(work.path() / "p.png");
  EXPECT_TRUE(p.Shows("SAME FILE NAME EXISTS!", 232, 249, 0, 7));
  EXPECT_EQ(p.Colour(252, 278), 1);  // the left pane's file on the left
  EXPECT_EQ(p.Colour(353, 278), 9);

  const auto s2 = Load(work.path() / "s2.png");
  EXPECT_EQ(s2.Colour(33, 115), 2);
  EXPECT_EQ(s2.Colour(109, 115), 15);  // moved away
  EXPECT_EQ(s2.Colour(424, 115), 1);   // in place of the old B.ICO

  const auto m = Load(work.path() / "m.png");
  EXPECT_TRUE(m.Shows("TO DELETE ICONS", 258, 14, 0, 8));

  const auto s3 = Load(work.path() / "s3.png");
  EXPECT_EQ(s3.Colour(500, 115), 15);
  EXPECT_EQ(s3.DialogArea(), s0.DialogArea());

  const auto f = Load(work.path() / "f.png");
  EXPECT_TRUE(f.Shows("Type 8 letters(max)", 244, 14, 0, 8));
  EXPECT_TRUE(f.Shows("ABC_", 282, 85, 15, 0));

  const auto s4 = Load(work.path() / "s4.png");
  EXPECT_TRUE(s4.Shows("ABC", 21 + 29 - 13, 148, 0, 8));
  EXPECT_EQ(s4.DialogArea(), s0.DialogArea());
}

}  // namespace

namespace {

// Thousands of keys typed at the main screen, where nothing reads the keyboard, do not
// outlast the flush of the rename form and come out as a name nobody typed there: the
// keyboard holds only 15 keys ahead.
TEST(IconOpsEndToEnd, KeysTypedAheadDoNotBecomeTheNewName) {
  TempDir c, work;
  c.Write("ONE.ICO", SolidIcon(2));
  std::string script = "wait 4\n";
  for (int i = 0; i < 5; ++i) script += "type " + std::string(1000, 'x') + "\n";
  script += "click 300 77\nwait 1\nclick 40 130\nwait 1.5\ntype AB\nkey enter\nwait 2\n";
  std::ofstream(work.path() / "keys.txt") << script;
  const std::string command = "cd '" + work.path().string() + "' && timeout 300 '" + MORVANTE_BINARY +
                              "' --headless --drive C='" + c.path().string() + "' --script keys.txt >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadFile(work.path() / "out.txt");
  EXPECT_EQ(FilesIn(c.path()), V{"AB.ICO"});
}

}  // namespace
