// Drag to copy or move: the click-versus-drag test, the folder pointer, the drop bounds,
// the space test and its warning, the overwrite prompt, the copy and the redraws; and
// that no failure costs the user a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "iconops/iconops.h"
#include "tests/iconops/desk.h"

namespace {

namespace fs = std::filesystem;
using iconops_test::Desk;
using iconops_test::FilesIn;
using iconops_test::kLeft;
using iconops_test::kRight;
using iconops_test::ReadFile;
using iconops_test::SolidIcon;
using testing_support::TempDir;
using V = std::vector<std::string>;

// One row of the pointer mask is enough to tell the two shapes apart, so the tests compare just
// this row, from a snapshot or from the live pointer.
constexpr uint16_t kFolderRow1 = 0x7C00, kStandardRow1 = 0x0100;

// Where the main loop saw the press, and where the drop goes, for each side.
struct Sides {
  // The press lies in the first cell of the source pane, the drop well inside the other pane's
  // icon area.
  int pressX, pressY, dropX, dropY;
};
// The left grid starts at (10, 114) with cells of 76 by 42, so (40, 130) falls in cell 1; the
// right grid starts at x 326, which puts (360, 130) in its cell 1.
constexpr Sides kFromLeft{40, 130, 400, 300};
constexpr Sides kFromRight{360, 130, 100, 300};

// A drag from side (press at the first cell) with the given button, as the main loop
// hands it over; true when it ran to its end.
bool Drag(Desk& desk, int16_t side, uint8_t button, int dropX = -1, int dropY = -1) {
  // A negative drop coordinate selects the side's usual drop, x and y separately.
  const Sides s = side == 1 ? kFromLeft : kFromRight;
  // The input is scheduled before the operation runs, with times counted from now: the pointer
  // moves at 0.4 s and the button goes up at 0.7 s. Snapshots and clicks that a test schedules
  // before calling Drag count from the same moment.
  desk.HeldDrag(dropX < 0 ? s.dropX : dropX, dropY < 0 ? s.dropY : dropY, s.pressX, s.pressY, button);
  return desk.Run([&](morvante::Program& p) {
    desk.AwaitPress(button);
    morvante::DragIcon(p, side, static_cast<int16_t>(s.pressX), static_cast<int16_t>(s.pressY), button);
  });
}

// Gives the file a date far from the present, so that a copy stamped with the current time could
// not pass for one that kept the date.
void SetOld(const fs::path& file) {
  // 2001-02-03 04:06:08 local time, on a two-second boundary as DOS keeps it.
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, so 101 and 1 mean February 2001.
  tm.tm_year = 101;
  tm.tm_mon = 1;
  tm.tm_mday = 3;
  tm.tm_hour = 4;
  tm.tm_min = 6;
  tm.tm_sec = 8;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  // The file clock may have another epoch than the system clock, so the moment is carried over as
  // its distance from now.
  fs::last_write_time(file, fs::file_time_type::clock::now() + (when - std::chrono::system_clock::now()));
}

// Whole seconds; any fraction the host's file system keeps does not enter the comparison.
std::time_t MTime(const fs::path& file) {
  struct stat st {};
  stat(file.c_str(), &st);
  return st.st_mtime;
}

TEST(Drag, LeftButtonCopiesWithDateAndTimeAsANormalFileAndRedrawsOnlyTheDestination) {
  TempDir c, d;
  const auto source = c.Write("A.ICO", SolidIcon(2));
  SetOld(source);
  fs::permissions(source, fs::perms::owner_read | fs::perms::group_read);  // read-only
  // The files must exist before the Desk is built, because its panes list their directories at
  // setup.
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  // Marker pixels, one near the bottom right of each grid. Redrawing a pane paints over its marker
  // with 15, so a surviving 5 means that pane was not drawn again.
  desk.pf.screen.SetPixel(300, 440, 5);
  desk.pf.screen.SetPixel(620, 440, 5);
  // Between the move at 0.4 s and the release at 0.7 s, so the button is still down.
  desk.SnapAt(0.6);
  ASSERT_TRUE(Drag(desk, 1, kLeft));

  EXPECT_EQ(desk.Snap(0).pointerRow1, kFolderRow1);  // the folder while the button is held
  EXPECT_EQ(FilesIn(d.path()), V{"A.ICO"});
  EXPECT_EQ(ReadFile(d.path() / "A.ICO"), SolidIcon(2));
  EXPECT_EQ(MTime(d.path() / "A.ICO"), MTime(source));
  // The source has no write permission, so this shows that the read-only attribute is not carried
  // over to the copy.
  EXPECT_NE(fs::status(d.path() / "A.ICO").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(FilesIn(c.path()), V{"A.ICO"});
  EXPECT_EQ(desk.Pixel(300, 440), 5);   // the source pane keeps its picture
  EXPECT_EQ(desk.Pixel(620, 440), 15);  // the destination is drawn anew
  EXPECT_EQ(desk.Pixel(348, 115), 2);
  EXPECT_EQ(desk.pane(2).iconCount, 1);
  EXPECT_TRUE(desk.host.tones().empty());
}

TEST(Drag, RightButtonMovesAndRedrawsTheSourcePaneFirst) {
  TempDir c, d;
  d.Write("B.ICO", SolidIcon(12));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  desk.pf.screen.SetPixel(300, 440, 5);
  desk.pf.screen.SetPixel(620, 440, 5);
  // Close snapshots from the release onwards, to catch the short time in which one pane is redrawn
  // and the other is not.
  for (double t = 0.7; t < 3.0; t += 0.02) desk.SnapAt(t);
  ASSERT_TRUE(Drag(desk, 2, kRight));

  EXPECT_TRUE(FilesIn(d.path()).empty());
  EXPECT_EQ(FilesIn(c.path()), V{"B.ICO"});
  EXPECT_EQ(ReadFile(c.path() / "B.ICO"), SolidIcon(12));
  EXPECT_EQ(desk.Pixel(33, 115), 9);
  EXPECT_EQ(desk.Pixel(348, 115), 15);
  // The first picture with a pane drawn anew has the source's, not yet the destination's.
  bool seen = false;
  for (const auto* snap : desk.Snaps()) {
    // Both markers intact means nothing has been redrawn yet. The first picture that gets past
    // this line decides the order, and the loop stops there because later ones may show both panes
    // redrawn.
    if (snap->At(620, 440) == 5 && snap->At(300, 440) == 5) continue;
    EXPECT_EQ(snap->At(620, 440), 15);
    EXPECT_EQ(snap->At(300, 440), 5);
    seen = true;
    break;
  }
  // Without this the test would pass when no snapshot caught a redraw, as the loop would then
  // check nothing.
  EXPECT_TRUE(seen);
}

struct DropCase {
  int16_t side;
  int dropX, dropY;
  bool copied;
};

TEST(Drag, TheDropCountsOnlyInTheOtherPanesIconAreaFromY114) {
  // The cases sit on both sides of each limit: x 323 to 631 for a drop in the right pane, 8 to 315
  // in the left, y from 114. The rest are drops in the source pane itself or in the gap between
  // the panes.
  const DropCase cases[] = {
      {1, 323, 300, true},  {1, 322, 300, false}, {1, 631, 449, true},  {1, 632, 300, false}, {1, 400, 114, true},
      {1, 400, 113, false}, {1, 100, 300, false}, {1, 319, 300, false}, {2, 315, 300, true},  {2, 316, 300, false},
      {2, 8, 300, true},    {2, 7, 300, false},   {2, 100, 113, false}, {2, 500, 300, false},
  };
  for (const auto& k : cases) {
    TempDir c, d;
    (k.side == 1 ? c : d).Write("A.ICO", SolidIcon(2));
    Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
    ASSERT_TRUE(Drag(desk, k.side, kLeft, k.dropX, k.dropY));
    EXPECT_EQ(FilesIn((k.side == 1 ? d : c).path()).size(), k.copied ? 1u : 0u)
        << k.side << " dropped at (" << k.dropX << ", " << k.dropY << ")";
  }
}

TEST(Drag, AClickTooShortForTheClockIsNoDragAndShowsNoFolder) {
  TempDir c, d;
  c.Write("A.ICO", SolidIcon(2));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  // Let go after 0.08 s without moving, unlike the 0.7 s hold of HeldDrag.
  desk.PressAt(0, kFromLeft.pressX, kFromLeft.pressY, kLeft, 0.08);
  const double start = desk.Now();
  ASSERT_TRUE(desk.Run([&](morvante::Program& p) {
    desk.AwaitPress(kLeft);
    morvante::DragIcon(p, 1, 40, 130, 1);
  }));
  EXPECT_LT(desk.Now() - start, 0.3);
  // Read after DragIcon has returned, so this is the shape it leaves behind.
  EXPECT_EQ(desk.machine.mouse->Pointer().pointer_mask[1], kStandardRow1);
  EXPECT_TRUE(FilesIn(d.path()).empty());
}

TEST(Drag, AnEmptyCellShowsTheFolderThenDoesNothing) {
  TempDir c, d;
  c.Write("A.ICO", SolidIcon(2));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  // HeldDrag takes the drop first and the press second. Cell 2 spans x 86 to 161, so a press at
  // 120 misses the one icon in cell 1.
  desk.HeldDrag(400, 300, 120, 130, kLeft);  // cell 2 of one icon
  desk.SnapAt(0.6);
  ASSERT_TRUE(desk.Run([&](morvante::Program& p) {
    desk.AwaitPress(kLeft);
    morvante::DragIcon(p, 1, 120, 130, 1);
  }));
  EXPECT_EQ(desk.Snap(0).pointerRow1, kFolderRow1);
  EXPECT_TRUE(FilesIn(d.path()).empty());
}

TEST(Drag, OnTheSecondPageTheFirstCellDragsIcon33) {
  TempDir c, d;
  // Numbers from 101 keep the names equally long, so their alphabetical order is their numerical
  // order and I133 is the 33rd. It alone has another colour.
  for (int i = 101; i <= 133; ++i) c.Write("I" + std::to_string(i) + ".ICO", SolidIcon(i == 133 ? 12 : 2));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  // iconPage is the number of icons before the first cell: with 32, cell 1 holds icon 33. The
  // panes must be shown again for the grid to follow the new value.
  desk.pane(1).iconPage = 32;
  desk.ShowPanes();
  ASSERT_TRUE(Drag(desk, 1, kLeft));
  EXPECT_EQ(FilesIn(d.path()), V{"I133.ICO"});
  EXPECT_EQ(desk.pane(1).iconPage, 32);
}

TEST(Drag, OneByteShortOfSizePlus5000WarnsForThreeSecondsExactlyEnoughCopies) {
  for (const int shortBy : {1, 0}) {
    TempDir c, d;
    c.Write("A.ICO", SolidIcon(2));
    // The 766-byte icon needs 5766 free bytes: 5765 brings the warning, 5766 lets the copy
    // through.
    Desk desk({{'C', c.path()}, {'D', d.path(), false, 766 + 5000 - shortBy}}, "C:\\", "D:\\");
    const auto before = desk.pf.screen.SaveRect(0, 0, 639, 479).pixels;
    // The button goes up at 0.7 s and the box stays for three seconds, so 2.5 s falls while it is
    // showing.
    desk.SnapAt(2.5);
    ASSERT_TRUE(Drag(desk, 1, kLeft));
    if (shortBy == 0) {
      EXPECT_EQ(FilesIn(d.path()), V{"A.ICO"});
      EXPECT_TRUE(desk.host.tones().empty());
      // The checks below concern the warning box, and the screen comparison at the end would not
      // hold here, since the copied icon now shows in the right pane.
      continue;
    }
    EXPECT_TRUE(FilesIn(d.path()).empty());
    EXPECT_EQ(desk.host.tones(), iconops_test::Cue4());
    EXPECT_GT(desk.Now(), 0.7 + 3.0);
    const auto& box = desk.Snap(0);
    const auto at = [&](int x, int y) { return box.At(x, y); };
    EXPECT_EQ(at(272, 270), 0);
    EXPECT_EQ(at(364, 320), 0);
    EXPECT_EQ(at(273, 271), 8);
    EXPECT_EQ(at(363, 300), 8);
    EXPECT_EQ(at(274, 272), 7);
    EXPECT_TRUE(iconops_test::ShowsText(at, "NOT ENOUGH", 278, 274, 0, 8, 2));
    EXPECT_TRUE(iconops_test::ShowsText(at, "DRIVE SPACE", 275, 284, 0, 8, 2));
    EXPECT_TRUE(iconops_test::ShowsText(at, " ON DRIVE", 275, 294, 0, 8, 2));
    // "D" twice as high: its top row (FCh) on lines 304 and 305.
    EXPECT_EQ(at(315, 304), 0);
    EXPECT_EQ(at(315, 305), 0);
    // FCh sets the six leftmost pixels, x 315 to 320, so 321 is the first one showing the box's
    // own colour.
    EXPECT_EQ(at(321, 304), 7);
    // The box is gone, pixel for pixel.
    EXPECT_EQ(desk.pf.screen.SaveRect(0, 0, 639, 479).pixels, before);
  }
}

struct PromptCase {
  int16_t side;
  uint8_t button;
  int clickX, clickY;
  bool replaced;
};

TEST(Drag, TheOverwritePromptShowsBothIconsAndYReplacesNAndElsewhereLeaveAll) {
  // The Y button covers at least (308, 276) to (328, 290), both corners being tried. N, the space
  // between the buttons, a point just right of Y and one far from both must all leave the files
  // alone.
  const PromptCase cases[] = {
      {1, kLeft, 318, 283, true},   {1, kRight, 308, 276, true},  {2, kLeft, 328, 290, true},
      {1, kLeft, 318, 302, false},  {2, kRight, 308, 309, false}, {1, kLeft, 250, 250, false},
      {1, kRight, 318, 292, false}, {2, kLeft, 329, 283, false},
  };
  for (const auto& k : cases) {
    TempDir c, d;
    c.Write("B.ICO", SolidIcon(2));   // screen colour 2
    d.Write("B.ICO", SolidIcon(12));  // screen colour 9
    Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
    const auto before = desk.pf.screen.SaveRect(0, 0, 639, 479).pixels;
    // After the release at 0.7 s and before the answer at 2.5 s, so the prompt is on screen.
    desk.SnapAt(2.0);
    // The answer is a left click even when the right button did the dragging.
    desk.PressAt(2.5, k.clickX, k.clickY, kLeft);
    const std::string trace =
        std::to_string(k.side) + " click (" + std::to_string(k.clickX) + ", " + std::to_string(k.clickY) + ")";
    ASSERT_TRUE(Drag(desk, k.side, k.button)) << trace;

    const auto& prompt = desk.Snap(0);
    const auto at = [&](int x, int y) { return prompt.At(x, y); };
    EXPECT_EQ(prompt.pointerRow1, kStandardRow1) << trace;
    EXPECT_EQ(at(228, 240), 0);
    EXPECT_EQ(at(229, 241), 7);
    EXPECT_EQ(at(230, 242), 8);
    EXPECT_TRUE(iconops_test::ShowsText(at, "SAME FILE NAME EXISTS!", 232, 249, 0, 7));
    EXPECT_TRUE(iconops_test::ShowsText(at, "OVERWRITE THE FILE?", 243, 265, 0, 7));
    EXPECT_TRUE(iconops_test::ShowsText(at, "Y", 315, 280, 0, 8));
    EXPECT_TRUE(iconops_test::ShowsText(at, "N", 315, 299, 0, 8));
    EXPECT_TRUE(iconops_test::ShowsText(at, "B.ICO", 271, 317, 0, 8));
    EXPECT_EQ(at(308, 276), 0);
    EXPECT_EQ(at(309, 277), 8);
    EXPECT_EQ(at(310, 278), 7);
    EXPECT_EQ(at(309, 296), 8);
    // The left pane's file on the left, whichever way the drag went.
    EXPECT_EQ(at(252, 278), 2) << trace;
    // The opposite corner of the 32 by 32 icon: 252 + 31 and 278 + 31.
    EXPECT_EQ(at(283, 309), 2) << trace;
    EXPECT_EQ(at(353, 278), 9) << trace;
    EXPECT_EQ(desk.host.tones(), iconops_test::PromptNote()) << trace;

    const fs::path& from = (k.side == 1 ? c : d).path();
    const fs::path& to = (k.side == 1 ? d : c).path();
    // File contents use the icon's own colour indices: 12 here is the 9 seen on screen.
    const std::string moved = SolidIcon(k.side == 1 ? 2 : 12);
    const std::string kept = SolidIcon(k.side == 1 ? 12 : 2);
    EXPECT_EQ(ReadFile(to / "B.ICO"), k.replaced ? moved : kept) << trace;
    EXPECT_EQ(FilesIn(to), V{"B.ICO"}) << trace;
    // The source disappears only after a move that was answered Y; a copy or a refusal keeps it.
    EXPECT_EQ(FilesIn(from).size(), k.replaced && k.button == kRight ? 0u : 1u) << trace;
    if (!k.replaced) {
      EXPECT_EQ(desk.pf.screen.SaveRect(0, 0, 639, 479).pixels, before) << trace;
    }
  }
}

TEST(Drag, ASameNameStillCarryingTrailingBlanksIsFoundAllTheSame) {
  TempDir c, d;
  c.Write("B.ICO", SolidIcon(2));
  d.Write("B.ICO", SolidIcon(12));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  // Twelve characters, the full length of an 8.3 name. The panes are not shown again afterwards,
  // since reading the directory anew would bring back the name without blanks.
  desk.pane(2).iconNames.Own()[0] = "B.ICO       ";
  desk.PressAt(2.5, 318, 302, kLeft);  // N
  ASSERT_TRUE(Drag(desk, 1, kLeft));
  // The note is the real proof that the names matched: the file's content alone would not show it,
  // as a copy also refuses to replace an unlisted file.
  EXPECT_EQ(desk.host.tones(), iconops_test::PromptNote());
  EXPECT_EQ(ReadFile(d.path() / "B.ICO"), SolidIcon(12));
}

// Two views of one directory: the prompt's Y would have deleted the only copy.
TEST(Drag, BetweenTwoViewsOfOneDirectoryNothingHappens) {
  TempDir c;
  c.Write("ICONS/B.ICO", SolidIcon(2));
  fs::create_directory_symlink(c.path() / "ICONS", c.path() / "LINKED");
  // The same directory reached through two drive letters, then through a symbolic link on one
  // drive, so comparing path texts would not reveal it.
  const std::pair<const char*, const char*> views[] = {{"C:\\ICONS", "E:\\ICONS"}, {"C:\\ICONS", "C:\\LINKED"}};
  for (const auto& [left, right] : views) {
    Desk desk({{'C', c.path()}, {'E', c.path()}}, left, right);
    // Makes sure the second view really lists the icon; with an empty pane the test would prove
    // little.
    ASSERT_EQ(desk.pane(2).iconCount, 1);
    desk.PressAt(2.5, 318, 283, kLeft);  // where Y would be
    ASSERT_TRUE(Drag(desk, 1, kRight));
    EXPECT_EQ(desk.machine.mouse->Pointer().pointer_mask[1], kStandardRow1) << right;
    // Silence rules out both the prompt, which plays its note, and a failed drag, which plays the
    // warning cue.
    EXPECT_TRUE(desk.host.tones().empty()) << right;
    EXPECT_EQ(ReadFile(c.path() / "ICONS" / "B.ICO"), SolidIcon(2)) << right;
    EXPECT_EQ(FilesIn(c.path() / "ICONS"), V{"B.ICO"});
  }
}

}  // namespace
