// The help in the started program: the menu with its frame, five buttons and the
// letters; each topic's lines at their rows and the CLOSE button below the dialog;
// clicks that pick nothing; a button still held from the opening click; and both
// covered rectangles put back exactly.
#include "settings/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings.h"
#include "tests/program/dialog_fixture.h"

namespace {

using dialog_tests::At;
using dialog_tests::DialogPc;
using dialog_tests::Pixels;
using dialog_tests::Rect;
using dialog_tests::ShowsText;
constexpr int kCloseX = 320, kCloseY = 106;

// The topics as the help is to show them, written here rather than taken from the
// program's table, so that a wrong value there shows.
struct TopicText {
  const char* button;
  int buttonY;
  int textX;
  int firstRow;
  std::vector<const char*> lines;
};

const TopicText kTopics[] = {
    {"BKGRD COLOR", 16, 255, 30, {"TO CHANGE SCREEN", "BACKGROUND CLICK", "THE BKGRD COLOR", "BOX.", "FOLLOW PROMPTS."}},
    {"DELETE ICON",
     33,
     244,
     26,
     {"TO DELETE AN ICON", "CHOOSE DELETE BOX", "PRESS LEFT MOUSE", "BUTTON OVER AN ICON", "THE ICON IS DELETED",
      "FOLLOW THE PROMPTS."}},
    {"RENAME ICON",
     50,
     244,
     19,
     {"TO RENAME AN ICON", "CHOOSE RENAME BOX", "PRESS LEFT MOUSE", "BUTTON OVER AN ICON", "THE ICON IS READY",
      "TO BE RENAMED.", "FOLLOW THE PROMPTS."}},
    {" MOVE ICON",
     67,
     244,
     15,
     {"TO MOVE AN ICON", "PRESS LEFT MOUSE", "BUTTON OVER AN ICON", "KEEP BUTTON DOWN", "AND DRAG ICON TO",
      "OTHER MENU SCREEN.", "THEN RELEASE BUTTON", "ICON IS THEN MOVED"}},
    {" COPY ICON",
     84,
     244,
     15,
     {"TO COPY AN ICON", "PRESS LEFT MOUSE", "BUTTON OVER AN ICON", "KEEP BUTTON DOWN", "AND DRAG ICON TO",
      "OTHER MENU SCREEN.", "THEN RELEASE BUTTON", "ICON IS THEN COPIED"}},
};

// Runs the help and checks that both rectangles it covers are as they were.
void Help(DialogPc& p) {
  const Pixels before = p.machine.display.pixels();
  morvante::ShowHelp(p.program);
  const Pixels& after = p.machine.display.pixels();
  EXPECT_EQ(Rect(after, 236, 0, 402, 99), Rect(before, 236, 0, 402, 99));
  EXPECT_EQ(Rect(after, 288, 100, 350, 113), Rect(before, 288, 100, 350, 113));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(p.machine.PointerVisible());
}

TEST(Help, TheMenuHasItsFrameFiveButtonsAndHelpDownBothSides) {
  DialogPc p;
  Pixels menu;
  p.SnapAt(0.3, &menu);
  p.ClickAt(0.5, 320, 16);
  p.ClickAt(2.0, kCloseX, kCloseY);
  Help(p);
  ASSERT_FALSE(menu.empty());
  const int frame[] = {0, 7, 8, 3, 14, 0, 7};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(At(menu, 237 + i, 30), frame[i]) << i;
  for (const TopicText& t : kTopics) {
    EXPECT_EQ(At(menu, 268, t.buttonY - 3), 0) << t.button;
    EXPECT_EQ(At(menu, 370, t.buttonY + 9), 0) << t.button;
    EXPECT_EQ(At(menu, 269, t.buttonY - 2), 7) << t.button;
    EXPECT_EQ(At(menu, 270, t.buttonY - 1), 8) << t.button;
    EXPECT_TRUE(ShowsText(menu, t.button, 274, t.buttonY, 0, 7));
  }
  const char* letters[] = {"H", "E", "L", "P"};
  for (const int x : {250, 380})
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsText(menu, letters[i], x, 34 + 12 * i, 0, 8));
}

class Topic : public ::testing::TestWithParam<size_t> {};

TEST_P(Topic, ShowsItsLinesAtItsRowsAndClosesOnClose) {
  const TopicText& topic = kTopics[GetParam()];
  DialogPc p;
  Pixels shown;
  // A click right of the buttons, one between two of them and a right click on the
  // topic pick nothing.
  p.ClickAt(0.3, 371, topic.buttonY);
  p.ClickAt(0.5, 320, 28);
  p.ClickAt(0.7, 320, topic.buttonY, 2);
  p.ClickAt(1.0, 268, topic.buttonY + 10);
  p.SnapAt(1.8, &shown);
  // Clicks beside CLOSE do nothing.
  p.ClickAt(2.0, 287, kCloseY);
  p.ClickAt(2.2, kCloseX, 114);
  Pixels still;
  p.SnapAt(2.8, &still);
  p.ClickAt(3.0, 350, 113);
  Help(p);
  ASSERT_FALSE(shown.empty());
  for (size_t i = 0; i < topic.lines.size(); ++i)
    EXPECT_TRUE(ShowsText(shown, topic.lines[i], topic.textX, topic.firstRow + 10 * static_cast<int>(i), 15, 1))
        << topic.lines[i];
  // The menu is gone: inside the frame's face only the face's grey and the lines'
  // colours 1 and 15 are left, none of the buttons' and letters' 0 and 8.
  for (int y = 11; y <= 94; ++y)
    for (int x = 243; x <= 395; ++x) {
      const int c = At(shown, x, y);
      ASSERT_TRUE(c == 7 || c == 1 || c == 15) << x << "," << y << " is " << c;
    }
  // CLOSE hangs below the dialog.
  EXPECT_EQ(At(shown, 288, 100), 0);
  EXPECT_EQ(At(shown, 350, 113), 0);
  EXPECT_EQ(At(shown, 289, 101), 7);
  EXPECT_EQ(At(shown, 290, 102), 15);
  EXPECT_TRUE(ShowsText(shown, "CLOSE", 299, 103, 12, 7));
  EXPECT_EQ(Rect(still, 236, 0, 402, 113), Rect(shown, 236, 0, 402, 113));
}

INSTANTIATE_TEST_SUITE_P(Help, Topic, ::testing::Range<size_t>(0, 5));

TEST(Help, AButtonHeldFromTheOpeningClickOpensCopyIconAndCloseWaitsForItsRelease) {
  DialogPc p;
  // The press that opened the help is still down, over " COPY ICON".
  p.machine.MouseMoved(320, 90);
  p.machine.MouseButtons(1);
  Pixels shown, held;
  p.SnapAt(0.5, &shown);
  // Still held, the pointer goes onto CLOSE: nothing happens until the button is up.
  p.host.MoveAt(p.t0 + 1.0, kCloseX, kCloseY);
  p.SnapAt(2.0, &held);
  p.host.ButtonsAt(p.t0 + 2.5, 0);
  p.ClickAt(3.0, kCloseX, kCloseY);
  Help(p);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(ShowsText(shown, "TO COPY AN ICON", 244, 15, 15, 1));
  EXPECT_TRUE(ShowsText(held, "ICON IS THEN COPIED", 244, 85, 15, 1));
  EXPECT_GT(p.host.Elapsed(), p.t0 + 3.0);
}

}  // namespace
