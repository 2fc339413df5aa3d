#include "settings/dialog.h"

#include "screentext/screentext.h"

namespace morvante {
namespace {

constexpr int kFrameX1 = 236, kFrameY1 = 4, kFrameX2 = 402, kFrameY2 = 101;

}  // namespace

void DrawDialogFrame(platform::Screen& screen) {
  constexpr int kOutlines[] = {0, 7, 8, 3, 14};
  int inset = 1;
  for (const int colour : kOutlines) {
    screen.DrawBox(kFrameX1 + inset, kFrameY1 + inset, kFrameX2 - inset, kFrameY2 - inset, colour);
    ++inset;
  }
  screen.FillBox(kFrameX1 + inset, kFrameY1 + inset, kFrameX2 - inset, kFrameY2 - inset, 7);
  screen.DrawBox(kFrameX1 + inset, kFrameY1 + inset, kFrameX2 - inset, kFrameY2 - inset, 0);
}

void DrawDialogButton(platform::Screen& screen, int x1, int x2, int y, std::string_view text, int textX) {
  screen.FillBox(x1, y - 3, x2, y + 9, 8);
  screen.DrawBox(x1, y - 3, x2, y + 9, 0);
  screen.DrawBox(x1 + 1, y - 2, x2 - 1, y + 8, 7);
  ShadowText(screen, text, textX, y + 1, 7, y, 0);
}

}  // namespace morvante
