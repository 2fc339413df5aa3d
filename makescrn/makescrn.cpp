#include "makescrn/makescrn.h"

#include <array>
#include <string_view>

#include "grafprin/grafprin.h"
#include "panes/dirlist.h"
#include "panes/drives.h"
#include "panes/iconlist.h"

// The main screen is built of raised grey panels: a header with drive and directory
// lists over each pane, the button column between them, the two icon areas and a
// page-button panel at each bottom corner. It is drawn once, under a black palette.
namespace morvante {
namespace {

constexpr int kHeaderTop = 4;
constexpr int kHeaderBottom = 101;

// Text as the screen's captions draw it: the shadow first, then the face.
void ShadowText(platform::Screen& screen, std::string_view text, int x, int shadowY, int shadowColour, int faceY,
                int faceColour, int yscale = 1) {
  DrawScaledText(screen, text, static_cast<int16_t>(x), static_cast<int16_t>(shadowY), static_cast<int16_t>(yscale),
                 1, static_cast<int16_t>(shadowColour));
  DrawScaledText(screen, text, static_cast<int16_t>(x), static_cast<int16_t>(faceY), static_cast<int16_t>(yscale), 1,
                 static_cast<int16_t>(faceColour));
}

// "UP" over "DN" in the arrow panel whose left edge is left, split by a short line.
void DrawScrollArrows(platform::Screen& screen, int left) {
  const int x = left + 8;
  const int t = kHeaderTop;
  ShadowText(screen, "U", x, t + 11, 8, t + 10, 0);
  ShadowText(screen, "P", x, t + 20, 8, t + 19, 0);
  ShadowText(screen, "D", x, t + 73, 8, t + 72, 0);
  ShadowText(screen, "N", x, t + 82, 8, t + 81, 0);
  screen.DrawLine(left + 7, t + 50, left + 17, t + 50, 0);
}

// The sunken groove under a list panel's caption.
void DrawCaptionGroove(platform::Screen& screen, int left, int right) {
  const int t = kHeaderTop;
  screen.DrawBox(left + 6, t + 17, right - 6, t + 19, 0);
  screen.DrawLine(left + 6, t + 18, right - 6, t + 18, 3);
}

struct PaletteEntry {
  int red, green, blue;
};

// Colour 7, the face of every panel, is darker than colour 8, the grey of shadows.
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

}  // namespace

void DrawRaisedPanel(platform::Screen& screen, int x1, int y1, int x2, int y2) {
  // Five nested outlines make the bevel; the panel's own edge is left as it was.
  screen.DrawBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 0);
  screen.DrawBox(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 7);
  screen.DrawBox(x1 + 3, y1 + 3, x2 - 3, y2 - 3, 8);
  screen.DrawBox(x1 + 4, y1 + 4, x2 - 4, y2 - 4, 3);
  screen.DrawBox(x1 + 5, y1 + 5, x2 - 5, y2 - 5, 14);
  screen.FillBox(x1 + 6, y1 + 6, x2 - 6, y2 - 6, 7);
  screen.DrawBox(x1 + 6, y1 + 6, x2 - 6, y2 - 6, 0);
}

void ClearListRows(platform::Screen& screen, int x1, int x2) {
  // Neighbouring rows share their border line, so seven rows span y 24 to 94.
  for (int i = 1; i <= 7; ++i) {
    const int y = 24 + 10 * (i - 1);
    screen.FillBox(x1, y, x2, y + 10, 7);
    screen.DrawBox(x1, y, x2, y + 10, 8);
  }
}

void BlackOutPalette(platform::Ports& ports) {
  for (int i = 0; i < 16; ++i) ports.SetDacRegister(i, 0, 0, 0);
}

void SetScreenPalette(platform::Ports& ports) {
  for (int i = 0; i < 16; ++i) {
    const auto& e = kScreenPalette[static_cast<size_t>(i)];
    ports.SetDacRegister(i, e.red, e.green, e.blue);
  }
}

void DrawLeftHeader(Program& program) {
  auto& screen = program.pf.screen;
  const int t = kHeaderTop, b = kHeaderBottom;

  DrawRaisedPanel(screen, 4, t, 27, b);
  DrawScrollArrows(screen, 4);

  DrawRaisedPanel(screen, 26, t, 66, b);
  DrawCaptionGroove(screen, 26, 66);
  ClearListRows(screen, 33, 59);
  ShadowText(screen, "DRV", 35, 13, 8, 12, 0);
  screen.DrawBox(64, 5, 66, 100, 0);

  DrawRaisedPanel(screen, 64, t, 216, b);
  DrawCaptionGroove(screen, 64, 216);
  ClearListRows(screen, 71, 209);
  ShadowText(screen, "DIRECTORY", 107, 13, 8, 12, 0);
  screen.DrawLine(140, 25, 140, 94, 8);
  screen.DrawBox(214, 5, 215, 100, 0);

  DrawRaisedPanel(screen, 214, t, 237, b);
  DrawScrollArrows(screen, 214);

  DrawRaisedPanel(screen, 3, 452, 74, 476);
  ShadowText(screen, "UP   DN", 11, 462, 8, 461, 0);
  screen.DrawLine(38, 458, 38, 470, 0);
}

void DrawRightHeader(Program& program) {
  auto& screen = program.pf.screen;
  const int t = kHeaderTop, b = kHeaderBottom;

  // Not a mirror of the left header: no dark strip between the directory arrows and
  // the directory list, and the drive list's strip lies at its right edge.
  DrawRaisedPanel(screen, 401, t, 424, b);
  DrawScrollArrows(screen, 401);

  DrawRaisedPanel(screen, 423, t, 575, b);
  DrawCaptionGroove(screen, 423, 575);
  ClearListRows(screen, 430, 568);
  ShadowText(screen, "DIRECTORY", 466, 13, 8, 12, 0);
  screen.DrawLine(499, 25, 499, 94, 8);

  DrawRaisedPanel(screen, 574, t, 614, b);
  DrawCaptionGroove(screen, 574, 614);
  ClearListRows(screen, 581, 607);
  ShadowText(screen, "DRV", 583, 13, 8, 12, 0);
  screen.DrawBox(612, 5, 614, 100, 0);

  DrawRaisedPanel(screen, 612, t, 635, b);
  DrawScrollArrows(screen, 612);

  DrawRaisedPanel(screen, 565, 452, 636, 476);
  ShadowText(screen, "UP   DN", 573, 462, 8, 461, 0);
  screen.DrawLine(600, 458, 600, 470, 0);
}

void DrawButtonColumn(Program& program) {
  auto& screen = program.pf.screen;
  for (const auto& button : kButtons) {
    const int ty = button.textTop;
    screen.FillBox(267, ty - 3, 367, ty + 9, 8);
    screen.DrawBox(267, ty - 3, 367, ty + 9, 0);
    screen.DrawBox(268, ty - 2, 366, ty + 8, 7);
    ShadowText(screen, button.caption, 273, ty + 1, 7, ty, 0);
  }
}

void DrawMainScreen(Program& program) {
  auto& screen = program.pf.screen;
  screen.ClearScreen();

  screen.DrawBox(0, 0, 639, 479, 8);
  screen.DrawBox(1, 1, 638, 478, 0);
  screen.DrawBox(2, 2, 637, 477, 14);
  screen.DrawBox(3, 3, 636, 476, 8);
  screen.DrawBox(4, 4, 635, 475, 0);
  screen.FillBox(5, 5, 634, 474, 7);

  screen.FillBox(318, 101, 320, 452, 7);
  screen.DrawLine(319, 101, 319, 452, 0);

  screen.DrawBox(73, 453, 570, 475, 0);

  screen.FillBox(8, 104, 315, 449, program.backgroundColour);
  screen.DrawBox(7, 103, 316, 450, 0);
  screen.FillBox(323, 104, 631, 449, program.backgroundColour);
  screen.DrawBox(322, 103, 632, 450, 0);

  ShadowText(screen, "MORVANTE", 284, 12, 8, 11, 0, 2);

  DrawLeftHeader(program);
  DrawRightHeader(program);
  DrawButtonColumn(program);

  BuildDriveList(program);

  screen.DrawBox(236, 5, 402, 100, 0);

  ClearListRows(screen, 71, 209);
  screen.DrawLine(140, 24, 140, 94, 8);
  program.pane(1).dirScroll = 0;
  ReadDirList(program, 1);
  program.pane(1).iconPage = 0;
  ReadIconList(program, 1);
  DrawIconGrid(program, 1);

  ClearListRows(screen, 430, 568);
  screen.DrawLine(499, 24, 499, 94, 8);
  program.pane(2).dirScroll = 0;
  ReadDirList(program, 2);
  program.pane(2).iconPage = 0;
  ReadIconList(program, 2);
  DrawIconGrid(program, 2);
}

}  // namespace morvante
