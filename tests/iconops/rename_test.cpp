// Rename mode: its panel and CLOSE area, the entry form and its field, the key rules,
// the rename to the typed name plus ".ICO", names DOS refuses, Esc, and the column put
// back as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "iconops/iconops.h"
#include "tests/iconops/desk.h"

namespace {

using iconops_test::Desk;
using iconops_test::FilesIn;
using iconops_test::kLeft;
using iconops_test::kRight;
using iconops_test::ReadFile;
using iconops_test::SolidIcon;
using testing_support::TempDir;
using V = std::vector<std::string>;

// Character codes of the keys; the strings given to Keys() write the same values as \x1b, \r and
// \b.
constexpr uint8_t kEsc = 27, kEnter = 13, kBackspace = 8;

// Rename mode from its button press; a click on the first icon of the left pane at 1 s
// opens the form, and the keys start at 2 s, after the flash and the flush.
bool RenameFirstIcon(Desk& desk, const std::vector<std::pair<uint8_t, uint8_t>>& keys) {
  // Presses and keys are queued with their times before Run starts the mode, so the whole script
  // has to be laid down first.
  desk.PressAt(1.0, 40, 130, kLeft);
  double t = 2.0;
  for (const auto& [character, scan] : keys) {
    desk.KeyAt(t, character, scan);
    // Key number n, counted from zero, falls at 2.0 + 0.1 * n seconds. The tests that take
    // snapshots pick their moments between two keys by this rule, so a change of the pace shifts
    // what those pictures show.
    t += 0.1;
  }
  return desk.Run([](morvante::Program& p) { morvante::RenameMode(p); });
}

// Every key gets scan code 0, so a test built on this passes only if the form goes by the
// character. A key without a character, such as an arrow, has to be written as a pair by hand.
std::vector<std::pair<uint8_t, uint8_t>> Keys(std::string_view text) {
  std::vector<std::pair<uint8_t, uint8_t>> keys;
  for (char c : text) keys.emplace_back(static_cast<uint8_t>(c), 0);
  return keys;
}

// The cases take two opposite corners of the CLOSE area, the row just above it at y 79, a point
// higher up, the right button inside the area, and a point far outside.
TEST(RenameMode, ThePanelItsTextsAndTheCloseAreaFromY80) {
  struct Case {
    int x, y;
    uint8_t button;
    bool closes;
  } cases[] = {{280, 80, kLeft, true},  {351, 92, kLeft, true},   {300, 79, kLeft, false},
               {300, 70, kLeft, false}, {300, 85, kRight, false}, {319, 300, kLeft, false}};
  for (const auto& k : cases) {
    TempDir c;
    Desk desk({{'C', c.path()}}, "C:\\", "C:\\");
    const auto before = desk.DialogArea();
    // Taken before the first press, so the panel is still up in every case, whether that press
    // closes it or not.
    desk.SnapAt(0.5);
    desk.PressAt(1.0, k.x, k.y, k.button);
    // A sure hit on CLOSE that ends the mode when the first press did not; without it those cases
    // would have nothing to end them.
    desk.PressAt(3.0, 300, 85, kLeft);
    const double start = desk.Now();
    ASSERT_TRUE(desk.Run([](morvante::Program& p) { morvante::RenameMode(p); }));
    // A first press that closes ends the mode soon after 1.0 s, otherwise it lasts until the press
    // at 3.0 s; 2.5 s lies between the two.
    EXPECT_EQ(desk.Now() - start < 2.5, k.closes) << k.x << ", " << k.y;
    EXPECT_EQ(desk.DialogArea(), before);
    const auto at = [&](int x, int y) { return desk.Snap(0).At(x, y); };
    const std::tuple<const char*, int, int> texts[] = {{"TO RENAME AN ICON", 251, 14}, {"CLICK THE ICON", 258, 24},
                                                       {" WITH THE LEFT", 258, 33},    {" MOUSE BUTTON", 258, 44},
                                                       {" CHOOSE CLOSE", 258, 56},     {" NOW TO CANCEL.", 255, 66}};
    for (const auto& [text, x, y] : texts) EXPECT_TRUE(iconops_test::ShowsText(at, text, x, y, 0, 8));
    EXPECT_TRUE(iconops_test::ShowsText(at, " CLOSE", 286, 82, 0, 7));
    EXPECT_EQ(at(237, 5), 0);
    EXPECT_EQ(at(241, 9), 14);
  }
}

TEST(RenameMode, TypingABCShowsItInTheFieldAndEnterRenamesToABCIco) {
  TempDir c;
  c.Write("OLD.ICO", SolidIcon(2));
  c.Write("ZED.ICO", SolidIcon(9));
  Desk desk({{'C', c.path()}}, "C:\\", "C:\\");
  const auto before = desk.DialogArea();
  // The steps of 0.01 s give 90 pictures, numbers 0 to 89, close enough together to catch each
  // colour of the flash. The picture at 2.25 s is then number 90.
  for (double t = 1.0; t < 1.9; t += 0.01) desk.SnapAt(t);  // the form and the flash of its field
  desk.SnapAt(2.25);                                        // a, b, c typed
  // The keys come at 2.0, 2.1 and 2.2 s and Enter at 2.3 s, so the picture at 2.25 s shows three
  // letters and a form still open.
  ASSERT_TRUE(RenameFirstIcon(desk, {{'a', 0x1E}, {'b', 0x30}, {'c', 0x2E}, {kEnter, 0x1C}}));
  EXPECT_EQ(FilesIn(c.path()), (V{"ABC.ICO", "ZED.ICO"}));
  EXPECT_EQ(ReadFile(c.path() / "ABC.ICO"), SolidIcon(2));
  EXPECT_EQ(desk.DialogArea(), before);
  // Both panes show the one directory: each lists the new name first.
  EXPECT_EQ(desk.pane(1).iconNames[0], "ABC.ICO");
  // The click was in the left pane, yet the right one has to follow because it lists the same
  // directory.
  EXPECT_EQ(desk.pane(2).iconNames[0], "ABC.ICO");

  const auto snaps = desk.Snaps();
  ASSERT_EQ(snaps.size(), 91u);
  // The field flashes in colours 1 to 4, then stays in 7.
  std::vector<int> flash;
  // The last picture is left out, as it belongs to the typing and not to the flash.
  for (size_t i = 0; i + 1 < snaps.size(); ++i) {
    const int colour = snaps[i]->At(352, 93);
    // While the flash lasts, the opposite corner of the field must have the same colour, which
    // shows that the field is filled as a whole. Colour 7 is passed over because it is seen both
    // before the form and after the flash.
    if (colour != 7) {
      EXPECT_EQ(snaps[i]->At(282, 84), colour);
    }
    // Runs of one colour count once: 7, 7, 1, 1, 2 becomes 7, 1, 2. The order of the colours is
    // checked, not how long each stays.
    if (flash.empty() || flash.back() != colour) flash.push_back(colour);
  }
  EXPECT_EQ(flash, (std::vector<int>{7, 1, 2, 3, 4, 7})) << "from the panel's face to the field's";
  // The last picture of the series, near 1.89 s: the flash is over and no key has come yet.
  const auto form = [&](int x, int y) { return snaps[89]->At(x, y); };
  const std::tuple<const char*, int, int> texts[] = {{"Type 8 letters(max)", 244, 14}, {"Use the backspace", 250, 24},
                                                     {"to edit entry if", 254, 34},    {"needed. Press the", 250, 44},
                                                     {"ENTER key when", 263, 54},      {"finished. Press ESC", 244, 64},
                                                     {"key to quit setup.", 249, 74}};
  for (const auto& [text, x, y] : texts) EXPECT_TRUE(iconops_test::ShowsText(form, text, x, y, 0, 8));
  // This point and the next are opposite corners of the form's face; the two after them lie just
  // outside it, on the frame.
  EXPECT_EQ(form(244, 12), 7);
  EXPECT_EQ(form(394, 94), 7);
  EXPECT_EQ(form(243, 11), 7);  // the frame stays: its inner face
  EXPECT_EQ(form(242, 10), 0);
  EXPECT_EQ(form(282, 92), 1);  // the cursor "_" in colour 1 (its bottom row at y 85 + 7)
  const auto typed = [&](int x, int y) { return snaps[90]->At(x, y); };
  EXPECT_TRUE(iconops_test::ShowsText(typed, "ABC_", 282, 85, 15, 0));
}

struct KeyCase {
  const char* what;
  std::vector<std::pair<uint8_t, uint8_t>> keys;
  V files;
};

// Each case runs the whole mode on a fresh directory and judges the keys by the file name left on
// disk. In "abx\bc\r" the backspace takes the x away, which leaves ABC. In "\b\r\bq\r" the first
// three keys do nothing and the form stays open for the q.
TEST(RenameMode, TheKeyRules) {
  const KeyCase cases[] = {
      {"a ninth character", Keys("abcdefghi\r"), {"ABCDEFGH.ICO"}},
      {"backspace", Keys("abx\bc\r"), {"ABC.ICO"}},
      {"backspace on empty, enter on empty", Keys("\b\r\bq\r"), {"Q.ICO"}},
      {"space, minus, underscore, arrow ignored",
       {{' ', 0x39}, {'-', 0x0C}, {'_', 0x0C}, {0, 0x48}, {'7', 0}, {'\r', 0}},
       {"7.ICO"}},
      {"the characters between digits and letters", Keys("1@\r"), {"1@.ICO"}},
      {"esc", Keys("ab\x1b"), {"OLD.ICO"}},
      {"esc on empty", Keys("\x1b"), {"OLD.ICO"}},
  };
  for (const auto& k : cases) {
    TempDir c;
    c.Write("OLD.ICO", SolidIcon(2));
    Desk desk({{'C', c.path()}}, "C:\\", "C:\\");
    ASSERT_TRUE(RenameFirstIcon(desk, k.keys)) << k.what;
    EXPECT_EQ(FilesIn(c.path()), k.files) << k.what;
  }
}

TEST(RenameMode, EightCharactersHideTheCursorAndBackspaceBringsItBack) {
  TempDir c;
  c.Write("OLD.ICO", SolidIcon(2));
  Desk desk({{'C', c.path()}}, "C:\\", "C:\\");
  // The eighth letter comes at 2.7 s, the backspace at 2.8 s and Esc at 2.9 s, so each picture
  // falls between two keys.
  desk.SnapAt(2.75);  // eight typed
  desk.SnapAt(2.85);  // one taken back
  ASSERT_TRUE(RenameFirstIcon(desk, Keys("abcdefgh\b\x1b")));
  const auto snaps = desk.Snaps();
  ASSERT_EQ(snaps.size(), 2u);
  const auto full = [&](int x, int y) { return snaps[0]->At(x, y); };
  EXPECT_TRUE(iconops_test::ShowsText(full, "ABCDEFGH", 282, 85, 15, 0));
  const auto less = [&](int x, int y) { return snaps[1]->At(x, y); };
  EXPECT_TRUE(iconops_test::ShowsText(less, "ABCDEFG_", 282, 85, 15, 0));
}

TEST(RenameMode, ANinthCharacterLeavesTheWholeFieldAsItWas) {
  TempDir c;
  c.Write("OLD.ICO", SolidIcon(2));
  Desk desk({{'C', c.path()}}, "C:\\", "C:\\");
  desk.SnapAt(2.75);  // eight typed
  desk.SnapAt(2.85);  // and a ninth
  ASSERT_TRUE(RenameFirstIcon(desk, Keys("abcdefghi\x1b")));
  const auto snaps = desk.Snaps();
  ASSERT_EQ(snaps.size(), 2u);
  // The entry field (282,84)-(352,93) and the form around it, pixel for pixel.
  for (int y = 80; y <= 95; ++y)
    for (int x = 244; x <= 394; ++x) ASSERT_EQ(snaps[1]->At(x, y), snaps[0]->At(x, y)) << x << "," << y;
}

// The names are one that another file has, two with characters DOS does not allow in a name, and
// the file's own name. The form lets ? and : through, so it is the rename that fails, and the mode
// must still end.
TEST(RenameMode, ANameDOSRefusesLeavesBothFilesAsTheyWere) {
  for (const char* typed : {"zed\r", "a?c\r", "a:c\r", "old\r"}) {
    TempDir c;
    c.Write("OLD.ICO", SolidIcon(2));
    c.Write("ZED.ICO", SolidIcon(9));
    Desk desk({{'C', c.path()}}, "C:\\", "C:\\");
    ASSERT_TRUE(RenameFirstIcon(desk, Keys(typed))) << typed;
    EXPECT_EQ(FilesIn(c.path()), (V{"OLD.ICO", "ZED.ICO"})) << typed;
    EXPECT_EQ(ReadFile(c.path() / "OLD.ICO"), SolidIcon(2)) << typed;
    EXPECT_EQ(ReadFile(c.path() / "ZED.ICO"), SolidIcon(9)) << typed;
    // The left pane still shows the icon in its first cell.
    EXPECT_EQ(desk.Pixel(33, 115), 2) << typed;
  }
}

TEST(RenameMode, EscReadsNoPaneAnewAndOneClickOnAnEmptyCellEndsTheMode) {
  TempDir c;
  c.Write("OLD.ICO", SolidIcon(2));
  Desk desk({{'C', c.path()}}, "C:\\", "C:\\");
  // A mark put straight on the screen, which a pane drawn anew would paint over; finding it after
  // Esc shows that the pane was left alone.
  desk.pf.screen.SetPixel(300, 440, 5);
  ASSERT_TRUE(RenameFirstIcon(desk, Keys("ab\x1b")));
  EXPECT_EQ(desk.Pixel(300, 440), 5);

  desk.PressAt(1.0, 120, 130, kLeft);  // an empty cell: no form, the mode ends
  const double start = desk.Now();
  ASSERT_TRUE(desk.Run([](morvante::Program& p) { morvante::RenameMode(p); }, 10));
  // The click at 1.0 s must end the mode by itself, since no second press is queued.
  EXPECT_LT(desk.Now() - start, 2.0);
  EXPECT_EQ(FilesIn(c.path()), V{"OLD.ICO"});
}

TEST(RenameMode, TheOtherViewOfTheDirectoryShowsTheNewNameToo) {
  TempDir c;
  c.Write("OLD.ICO", SolidIcon(2));
  // Two drive letters lead to one directory, so the panes' paths differ although their files are
  // the same. Comparing the paths alone would leave the right pane with the old name.
  Desk desk({{'C', c.path()}, {'E', c.path()}}, "C:\\", "E:\\");
  ASSERT_TRUE(RenameFirstIcon(desk, Keys("new\r")));
  EXPECT_EQ(FilesIn(c.path()), V{"NEW.ICO"});
  EXPECT_EQ(desk.pane(2).iconNames[0], "NEW.ICO");
}

}  // namespace
