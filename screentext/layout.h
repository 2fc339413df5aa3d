#pragma once
// Where everything of the screen lies: one table for each side of the main screen, and
// the rectangles of the dialogs and boxes that open over it, read both by the routines
// that draw and by the ones that find what a press hit, so that a number that places
// something on screen is written once. The left side is not a mirror of the right: its
// columns lie at other offsets within their panels.
#include <array>
#include <cstdint>

namespace morvante {

// A range of screen coordinates, both ends included.
struct Span {
  int16_t lo = 0;
  int16_t hi = 0;

  constexpr bool Holds(int v) const { return lo <= v && v <= hi; }
};

// A rectangle of the screen: its columns and its rows, edges included.
struct Rect {
  Span x;
  Span y;

  constexpr bool Holds(int px, int py) const { return x.Holds(px) && y.Holds(py); }
  // The rectangle n pixels inside this one on every side.
  constexpr Rect Inset(int n) const {
    return {{static_cast<int16_t>(x.lo + n), static_cast<int16_t>(x.hi - n)},
            {static_cast<int16_t>(y.lo + n), static_cast<int16_t>(y.hi - n)}};
  }
};

// The rows that both panes share.
namespace rows {

// The header panels over each pane and the button column between them.
constexpr int16_t kHeaderTop = 4;
constexpr int16_t kHeaderBottom = 101;
// The caption of a list panel, its shadow one pixel lower.
constexpr int16_t kCaptionY = 12;
// Seven list rows, each 10 pixels apart: row i (from 0) spans listTop + 10 i to
// listTop + 10 i + 10, neighbours sharing their border line.
constexpr int16_t kListTop = 24;
constexpr int16_t kListBottom = 94;
constexpr int16_t kRowPitch = 10;
constexpr int16_t kListRows = 7;
// A list text on row i stands at kListTextY + 10 i.
constexpr int16_t kListTextY = 26;
// The top row's presses (drive and directory lists, their arrows); an arrow's upper
// half (up to kArrowSplit) scrolls back, the lower half forward.
constexpr Span kTopRow{25, 94};
constexpr int16_t kArrowSplit = 53;
// The icon areas, their caption bar and the grid of 8 rows of 4 icons.
constexpr Span kIconArea{104, 449};
constexpr int16_t kCaptionBarBottom = 113;
constexpr int16_t kIconCaptionY = 105;
constexpr int16_t kFirstIconY = 115;
constexpr int16_t kIconRowPitch = 42;
constexpr int16_t kIconColumnPitch = 76;
constexpr int16_t kIconGridRows = 8;
constexpr int16_t kIconGridColumns = 4;
// Presses that start a drag.
constexpr Span kDragRows{118, 449};
// The click cells of the grid: rows of kIconRowPitch from one pixel above the first
// icon row down to the icon area's bottom; a drag is dropped in these rows too.
constexpr Span kIconCellRows{kFirstIconY - 1, kIconArea.hi};
// The page-button panels at the bottom corners and their presses.
constexpr Span kPagePanel{452, 476};
constexpr int16_t kPageTextY = 461;
constexpr Span kPageButtons{458, 470};

}  // namespace rows

struct SideLayout {
  // The header: scroll arrows of the drive list, the drive list, the directory list,
  // scroll arrows of the directory list; each a raised panel of the header's height.
  Span driveArrowsPanel;
  Span drivePanel;
  Span dirPanel;
  Span dirArrowsPanel;

  // The drive column: its rows, the x of its letters and of its caption "DRV".
  Span driveRows;
  int16_t driveLetterX;
  int16_t driveCaptionX;

  // The directory column: its rows, the divider between its two columns of names, the
  // x of the names in each, the click cells of each, the caption "DIRECTORY".
  Span dirRows;
  int16_t dirDivider;
  std::array<int16_t, 2> dirNameX;
  std::array<Span, 2> dirCells;
  int16_t dirCaptionX;

  // What a press on the top row hits.
  Span driveArrowsHit;
  Span driveHit;
  Span dirHit;
  Span dirArrowsHit;

  // The icon area: its fill inside the black frame, the x of the three captions of its
  // bar (drive, top directory, deepest directory), the x of the first icon column, and
  // the presses that start a drag.
  Span iconArea;
  Span iconFrame;
  int16_t iconDriveCaptionX;
  int16_t iconDirCaptionX;
  int16_t iconSubdirCaptionX;
  int16_t firstColumnX;
  Span dragHit;
  // The left edge of the grid's first column of click cells, each kIconColumnPitch wide.
  int16_t firstCellX;

  // The page-button panel, its caption "UP   DN", the line between the two buttons,
  // and the presses of each.
  Span pagePanel;
  int16_t pageCaptionX;
  int16_t pageDivider;
  Span pageUpHit;
  Span pageDownHit;
};

constexpr std::array<SideLayout, 2> kSideLayouts{{
    {
        .driveArrowsPanel = {4, 27},
        .drivePanel = {26, 66},
        .dirPanel = {64, 216},
        .dirArrowsPanel = {214, 237},
        .driveRows = {33, 59},
        .driveLetterX = 43,
        .driveCaptionX = 35,
        .dirRows = {71, 209},
        .dirDivider = 140,
        .dirNameX = {73, 145},
        .dirCells = {{{72, 140}, {141, 209}}},
        .dirCaptionX = 107,
        .driveArrowsHit = {9, 23},
        .driveHit = {34, 58},
        .dirHit = {72, 209},
        .dirArrowsHit = {218, 234},
        .iconArea = {8, 315},
        .iconFrame = {7, 316},
        .iconDriveCaptionX = 10,
        .iconDirCaptionX = 68,
        .iconSubdirCaptionX = 179,
        .firstColumnX = 29,
        .dragHit = {12, 311},
        .firstCellX = 10,
        .pagePanel = {3, 74},
        .pageCaptionX = 11,
        .pageDivider = 38,
        .pageUpHit = {6, 38},
        .pageDownHit = {39, 70},
    },
    {
        .driveArrowsPanel = {612, 635},
        .drivePanel = {574, 614},
        .dirPanel = {423, 575},
        .dirArrowsPanel = {401, 424},
        .driveRows = {581, 607},
        .driveLetterX = 591,
        .driveCaptionX = 583,
        .dirRows = {430, 568},
        .dirDivider = 499,
        .dirNameX = {433, 503},
        .dirCells = {{{430, 498}, {499, 567}}},
        .dirCaptionX = 466,
        .driveArrowsHit = {617, 632},
        .driveHit = {581, 607},
        .dirHit = {430, 568},
        .dirArrowsHit = {404, 420},
        .iconArea = {323, 631},
        .iconFrame = {322, 632},
        .iconDriveCaptionX = 325,
        .iconDirCaptionX = 384,
        .iconSubdirCaptionX = 495,
        .firstColumnX = 344,
        .dragHit = {327, 627},
        .firstCellX = 326,
        .pagePanel = {565, 636},
        .pageCaptionX = 573,
        .pageDivider = 600,
        .pageUpHit = {571, 599},
        .pageDownHit = {600, 630},
    },
}};

// Side 1 is the left pane, side 2 the right; any other side reads as side 1.
constexpr const SideLayout& LayoutOf(int side) { return kSideLayouts[side == 2 ? 1 : 0]; }

// The x of icon column j (from 1) and the y of icon row r (from 1) of a side's grid.
constexpr int IconColumnX(const SideLayout& layout, int j) {
  return layout.firstColumnX + rows::kIconColumnPitch * (j - 1);
}
constexpr int IconRowY(int r) { return rows::kFirstIconY + rows::kIconRowPitch * (r - 1); }

// The button column between the headers: the exit area, then four buttons.
namespace buttons {

constexpr Span kColumn{267, 367};
constexpr Span kExit{9, 40};
constexpr Span kDelete{44, 55};
constexpr Span kBackground{57, 68};
constexpr Span kRename{72, 83};
constexpr Span kHelp{86, 97};

}  // namespace buttons

// The dialogs and boxes that open over the main screen, each rectangle named once for
// its drawing, its hit test and its save-under alike.
namespace dialogs {

// The rectangle over the top of the button column that the colour chooser, the help
// and the mode panels save before they draw and put back when they close.
constexpr Rect kArea{{236, 402}, {0, 99}};
// Their frame, inside the corners of the button column's header. Its outer edge falls
// on row 100, below the saved rectangle, where the main screen has a black line of its
// own, so nothing of it stays behind.
constexpr Rect kFrame{kArea.x, {rows::kHeaderTop, rows::kHeaderBottom}};
// The mode panels' CLOSE button as drawn; where a click takes it differs between the
// modes.
constexpr Rect kModeClose{{280, 351}, {79, 91}};
// Rename mode's entry field, which flashes before the name is typed into it.
constexpr Rect kNameField{{282, 352}, {84, 93}};
// The CLOSE button of a help topic, below the dialog over the panes' top edge, with a
// save-under of its own.
constexpr Rect kHelpClose{{288, 350}, {100, 113}};
// The colour chooser's number, cleared before each step shows the new one.
constexpr Rect kColourNumber{{307, 321}, {78, 90}};
// The overwrite prompt and its two answer boxes.
constexpr Rect kOverwritePrompt{{228, 409}, {240, 330}};
constexpr Rect kYesBox{{308, 328}, {276, 290}};
constexpr Rect kNoBox{{308, 328}, {295, 309}};
// The warning of too little room on the destination drive.
constexpr Rect kSpaceWarning{{272, 364}, {270, 320}};

}  // namespace dialogs

// The title screen's plaque: a black rectangle, and inside it the coloured face with
// its edge.
namespace title {

constexpr Rect kPlaqueShadow{{128, 514}, {157, 344}};
constexpr Rect kPlaque{{130, 511}, {160, 341}};

}  // namespace title

}  // namespace morvante
