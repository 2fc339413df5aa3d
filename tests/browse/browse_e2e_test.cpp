// The program itself, headless, browsing two drives by a script: into a subdirectory,
// a page down and up, back through "..", then the other drive; a screenshot after each
// step, checked at the captions, the list rows and the first icon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/font.h"
#include "tests/browse/browse_support.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;
using browse_test::SolidIcon;
using browse_test::TextPoints;
using testing_support::TempDir;

struct Shot : testing_support::Screenshot {
  // Every face pixel of the text in colour 0.
  bool Shows(std::string_view text, int x, int y) const {
    for (const auto& [px, py] : TextPoints(text, x, y))
      if (Colour(px, py) != 0) return false;
    return true;
  }
  // No black pixel in the rectangle.
  bool NoBlackIn(int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (Colour(x, y) == 0) return false;
    return true;
  }
};

Shot Load(const fs::path& file) { return {testing_support::LoadScreenshot(file)}; }

TEST(BrowseEndToEnd, IntoASubdirectoryPagesBackThroughDotDotAndToTheOtherDrive) {
  TempDir c, d, work;
  c.Write("ROOT.ICO", SolidIcon(2));                                    // screen colour 2
  for (int i = 1; i <= 33; ++i) c.Write("ICONS/I" + std::to_string(100 + i) + ".ICO", SolidIcon(i == 33 ? 9 : 4));
  c.MakeDir("ICONS/OLD");
  d.Write("DISK.ICO", SolidIcon(12));  // screen colour 9
  d.MakeDir("DDIR");

  // The pointer is parked in the corner before each shot so that it covers nothing.
  const std::string script =
      "wait 4\n"
      "move 639 479\nshot s0.png\n"
      "click 100 29\nwait 0.5\nmove 639 479\nshot s1.png\n"  // ICONS, the first entry of C:\ (left pane)
      "click 50 464\nwait 0.5\nmove 639 479\nshot s2.png\n"  // left page down
      "click 20 464\nwait 0.5\nmove 639 479\nshot s3.png\n"  // left page up
      "click 100 39\nwait 0.5\nmove 639 479\nshot s4.png\n"  // "..", the second entry
      "click 45 39\nwait 0.8\nmove 639 479\nshot s5.png\n";  // drive D, the second letter
  std::ofstream(work.path() / "browse.txt") << script;
  const std::string command = "cd '" + work.path().string() + "' && timeout 120 '" + MORVANTE_BINARY + "' --headless --drive C='" +
                              c.path().string() + "' --drive D='" + d.path().string() +
                              "' --script browse.txt >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const auto s0 = Load(work.path() / "s0.png");
  EXPECT_TRUE(s0.Shows("DRV- C", 10, 105));
  EXPECT_TRUE(s0.NoBlackIn(68, 104, 315, 112));  // no directory caption at the root
  EXPECT_TRUE(s0.Shows("ICONS", 73, 26));
  EXPECT_TRUE(s0.Shows("C", 43, 26));
  EXPECT_TRUE(s0.Shows("D", 43, 36));
  EXPECT_EQ(s0.Colour(33, 115), 2);
  EXPECT_EQ(s0.Colour(348, 115), 2);  // the right pane shows the same root

  const auto s1 = Load(work.path() / "s1.png");
  EXPECT_TRUE(s1.Shows("DIR- ICONS", 68, 105));
  EXPECT_TRUE(s1.Shows(".", 73, 26));
  EXPECT_TRUE(s1.Shows("..", 73, 36));
  EXPECT_TRUE(s1.Shows("OLD", 73, 46));
  EXPECT_EQ(s1.Colour(33, 115), 1);  // I101: icon colour 4 is screen colour 1
  EXPECT_TRUE(s1.Shows("I101", 34, 148));
  EXPECT_EQ(s1.Colour(348, 115), 2);

  const auto s2 = Load(work.path() / "s2.png");
  EXPECT_EQ(s2.Colour(33, 115), 12);  // I133 alone on the second page
  EXPECT_TRUE(s2.Shows("I133", 34, 148));
  EXPECT_EQ(s2.Colour(109, 115), 15);
  EXPECT_TRUE(s2.Shows("DIR- ICONS", 68, 105));

  const auto s3 = Load(work.path() / "s3.png");
  EXPECT_EQ(s3.Colour(33, 115), 1);
  EXPECT_EQ(s3.Colour(109, 115), 1);

  const auto s4 = Load(work.path() / "s4.png");
  EXPECT_TRUE(s4.NoBlackIn(68, 104, 315, 112));
  EXPECT_TRUE(s4.Shows("ICONS", 73, 26));
  EXPECT_EQ(s4.Colour(33, 115), 2);

  const auto s5 = Load(work.path() / "s5.png");
  EXPECT_TRUE(s5.Shows("DRV- D", 10, 105));
  EXPECT_TRUE(s5.Shows("DDIR", 73, 26));
  EXPECT_EQ(s5.Colour(33, 115), 9);
  EXPECT_TRUE(s5.Shows("DISK", 29 + 18 - 13, 148));
  EXPECT_TRUE(s5.Shows("DRV- C", 325, 105));  // the right pane stays on C:
}

}  // namespace
