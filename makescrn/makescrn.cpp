#include "makescrn/makescrn.h"

#include <array>
#include <string_view>

#include "grafprin/grafprin.h"
#include "names/names.h"
#include "panes/drives.h"
#include "panes/reset.h"
#include "screentext/dialog_kit.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"

// The main screen is built of raised grey panels: a header with drive and directory
// lists over each pane, the button column between them, the two icon areas and a
// page-button panel at each bottom corner. It is drawn once, under a black palette.
namespace morvante {
namespace {

// "UP" over "DN" in the arrow panel whose left edge is left, split by a short line.
void DrawScrollArrows(platform::Screen& screen, int left) {
  const int x = left + 8;
  const int t = rows::kHeaderTop;
  ShadowText(screen, "U", x, t + 11, kDarkGrey, t + 10, kBlack);
  ShadowText(screen, "P", x, t + 20, kDarkGrey, t + 19, kBlack);
  ShadowText(screen, "D", x, t + 73, kDarkGrey, t + 72, kBlack);
  ShadowText(screen, "N", x, t + 82, kDarkGrey, t + 81, kBlack);
  screen.DrawLine(left + 7, t + 50, left + 17, t + 50, kBlack);
}

// The sunken groove under a list panel's caption.
void DrawCaptionGroove(platform::Screen& screen, int left, int right) {
  const int t = rows::kHeaderTop;
  screen.DrawBox(left + 6, t + 17, right - 6, t + 19, kBlack);
  screen.DrawLine(left + 6, t + 18, right - 6, t + 18, kCyan);
}

struct PaletteEntry {
  int red, green, blue;
};

// Light grey (7), the face of every panel, is darker than dark grey (8), the grey of
// shadows.
constexpr std::array<PaletteEntry, 16> kScreenPalette{{
    {0, 0, 0},
    {0, 0, 44},
    {0, 32, 0},
    {22, 32, 32},
    {40, 0, 0},
    {50, 10, 57},
    {53, 53, 25},
    {30, 30, 30},
    {37, 37, 37},
    {0, 0, 35},
    {0, 63, 0},
    {25, 43, 60},
    {50, 0, 3},
    {63, 23, 23},
    {49, 43, 8},
    {50, 50, 50},
}};

struct ButtonCaption {
  std::string_view caption;
  int textTop;
};

constexpr std::array<ButtonCaption, 5> kButtons{{
    {"EXIT PROGRM", 32},
    {"DELETE ICON", 46},
    {"BKGRD COLOR", 60},
    {"RENAME ICON", 74},
    {" HELP  ME!", 88},
}};


void DrawHeaderPanel(platform::Screen& screen, const Span& span) {
  DrawRaisedPanel(screen, span.lo, rows::kHeaderTop, span.hi, rows::kHeaderBottom);
}

void DrawCaption(platform::Screen& screen, std::string_view caption, int x) {
  ShadowText(screen, caption, x, rows::kCaptionY + 1, kDarkGrey, rows::kCaptionY, kBlack);
}

void DrawDrivePanel(platform::Screen& screen, const SideLayout& side) {
  DrawHeaderPanel(screen, side.drivePanel);
  DrawCaptionGroove(screen, side.drivePanel.lo, side.drivePanel.hi);
  ClearListRows(screen, side.driveRows.lo, side.driveRows.hi);
  DrawCaption(screen, "DRV", side.driveCaptionX);
}

void DrawDirPanel(platform::Screen& screen, const SideLayout& side) {
  DrawHeaderPanel(screen, side.dirPanel);
  DrawCaptionGroove(screen, side.dirPanel.lo, side.dirPanel.hi);
  ClearListRows(screen, side.dirRows.lo, side.dirRows.hi);
  DrawCaption(screen, "DIRECTORY", side.dirCaptionX);
  screen.DrawLine(side.dirDivider, rows::kListTop + 1, side.dirDivider, rows::kListBottom, kDarkGrey);
}

void DrawArrowPanel(platform::Screen& screen, const Span& span) {
  DrawHeaderPanel(screen, span);
  DrawScrollArrows(screen, span.lo);
}

void DrawPagePanel(platform::Screen& screen, const SideLayout& side) {
  DrawRaisedPanel(screen, side.pagePanel.lo, rows::kPagePanel.lo, side.pagePanel.hi, rows::kPagePanel.hi);
  ShadowText(screen, "UP   DN", side.pageCaptionX, rows::kPageTextY + 1, kDarkGrey, rows::kPageTextY, kBlack);
  screen.DrawLine(side.pageDivider, rows::kPageButtons.lo, side.pageDivider, rows::kPageButtons.hi, kBlack);
}

// The icon area of a side: its background and its black frame.
void DrawIconArea(platform::Screen& screen, const SideLayout& side, int16_t backgroundColour) {
  screen.FillBox(side.iconArea.lo, rows::kIconArea.lo, side.iconArea.hi, rows::kIconArea.hi, backgroundColour);
  screen.DrawBox(side.iconFrame.lo, rows::kIconArea.lo - 1, side.iconFrame.hi, rows::kIconArea.hi + 1, kBlack);
}

}  // namespace

void BlackOutPalette(platform::Ports& ports) {
  for (int i = 0; i < 16; ++i) ports.SetDacRegister(i, 0, 0, 0);
}

void SetScreenPalette(platform::Ports& ports) {
  for (int i = 0; i < 16; ++i) {
    const auto& e = kScreenPalette[static_cast<size_t>(i)];
    ports.SetDacRegister(i, e.red, e.green, e.blue);
  }
}

void DrawLeftHeader(platform::Screen& screen) {
  const SideLayout& side = LayoutOf(kLeftSide);
  DrawArrowPanel(screen, side.driveArrowsPanel);
  DrawDrivePanel(screen, side);
  // Dark strips close the drive list and the directory list on their right.
  screen.DrawBox(side.drivePanel.hi - 2, rows::kHeaderTop + 1, side.drivePanel.hi, rows::kHeaderBottom - 1, kBlack);
  DrawDirPanel(screen, side);
  screen.DrawBox(side.dirPanel.hi - 2, rows::kHeaderTop + 1, side.dirPanel.hi - 1, rows::kHeaderBottom - 1, kBlack);
  DrawArrowPanel(screen, side.dirArrowsPanel);
  DrawPagePanel(screen, side);
}

void DrawRightHeader(platform::Screen& screen) {
  const SideLayout& side = LayoutOf(kRightSide);
  // Not a mirror of the left header: no dark strip between the directory arrows and
  // the directory list, and the drive list's strip lies at its right edge.
  DrawArrowPanel(screen, side.dirArrowsPanel);
  DrawDirPanel(screen, side);
  DrawDrivePanel(screen, side);
  screen.DrawBox(side.drivePanel.hi - 2, rows::kHeaderTop + 1, side.drivePanel.hi, rows::kHeaderBottom - 1, kBlack);
  DrawArrowPanel(screen, side.driveArrowsPanel);
  DrawPagePanel(screen, side);
}

void DrawButtonColumn(platform::Screen& screen) {
  const Span& column = buttons::kColumn;
  for (const auto& button : kButtons) {
    DrawButton(screen, GreyButton(column.lo, column.hi, button.textTop, button.caption, column.lo + 6));
  }
}

void DrawMainScreen(Program& program) {
  auto& screen = program.pf.screen;
  screen.ClearScreen();

  screen.DrawBox(0, 0, 639, 479, kDarkGrey);
  screen.DrawBox(1, 1, 638, 478, kBlack);
  screen.DrawBox(2, 2, 637, 477, kYellow);
  screen.DrawBox(3, 3, 636, 476, kDarkGrey);
  screen.DrawBox(4, 4, 635, 475, kBlack);
  screen.FillBox(5, 5, 634, 474, kLightGrey);

  // The groove between the two icon areas, and the sunken strip between the page
  // buttons.
  screen.FillBox(318, 101, 320, 452, kLightGrey);
  screen.DrawLine(319, 101, 319, 452, kBlack);
  screen.DrawBox(LayoutOf(kLeftSide).pagePanel.hi - 1, rows::kPagePanel.lo + 1, LayoutOf(kRightSide).pagePanel.lo + 5,
                 rows::kPagePanel.hi - 1, kBlack);

  DrawIconArea(screen, LayoutOf(kLeftSide), program.backgroundColour);
  DrawIconArea(screen, LayoutOf(kRightSide), program.backgroundColour);

  ShadowText(screen, "MORVANTE", 284, 12, kDarkGrey, 11, kBlack, 2);

  DrawLeftHeader(screen);
  DrawRightHeader(screen);
  DrawButtonColumn(screen);

  BuildDriveList(program);

  // The black edge of the space between the headers, where the dialogs open, one pixel
  // inside the rows of their frame.
  const Rect& frame = dialogs::kFrame;
  screen.DrawBox(frame.x.lo, frame.y.lo + 1, frame.x.hi, frame.y.hi - 1, kBlack);

  ResetPane(program, kLeftSide);
  // Both panes mostly start on one directory: the right one then shows what the left
  // one has just read.
  if (program.pane(kRightSide).path == program.pane(kLeftSide).path)
    ResetPaneLike(program, kRightSide, kLeftSide);
  else
    ResetPane(program, kRightSide);
}

}  // namespace morvante
