/*
 * Composes panels, list columns and shadowed list text from the screen's filled and outlined
 * boxes. Later boxes cover parts of earlier ones, so the order of the calls decides what shows.
 */
#include "screentext/screentext.h"

#include "grafprin/grafprin.h"
#include "names/names.h"
#include "screentext/layout.h"

namespace morvante {

void FillRect(platform::Screen& screen, const Rect& rect, int colour) {
  screen.FillBox(rect.x.lo, rect.y.lo, rect.x.hi, rect.y.hi, colour);
}

void OutlineRect(platform::Screen& screen, const Rect& rect, int colour) {
  screen.DrawBox(rect.x.lo, rect.y.lo, rect.x.hi, rect.y.hi, colour);
}

void DrawListText(platform::Screen& screen, std::string_view text, int x, int y) {
  ShadowText(screen, text, x, y + 1, kDarkGrey, y, kBlack);
}

void DrawRaisedPanel(platform::Screen& screen, int x1, int y1, int x2, int y2) {
  screen.DrawBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, kBlack);
  screen.DrawBox(x1 + 2, y1 + 2, x2 - 2, y2 - 2, kLightGrey);
  screen.DrawBox(x1 + 3, y1 + 3, x2 - 3, y2 - 3, kDarkGrey);
  screen.DrawBox(x1 + 4, y1 + 4, x2 - 4, y2 - 4, kCyan);
  screen.DrawBox(x1 + 5, y1 + 5, x2 - 5, y2 - 5, kYellow);
  // The fill and the black outline share their corners, so the fill must come first or it would
  // cover the edge.
  screen.FillBox(x1 + 6, y1 + 6, x2 - 6, y2 - 6, kLightGrey);
  screen.DrawBox(x1 + 6, y1 + 6, x2 - 6, y2 - 6, kBlack);
}

void ClearListRows(platform::Screen& screen, int x1, int x2) {
  for (int i = 0; i < rows::kListRows; ++i) {
    const int y = rows::kListTop + rows::kRowPitch * i;
    // Cell 0 spans y 24 to 34 and cell 1 begins at 34: its fill wipes the shared line and its
    // outline draws it again.
    screen.FillBox(x1, y, x2, y + rows::kRowPitch, kLightGrey);
    screen.DrawBox(x1, y, x2, y + rows::kRowPitch, kDarkGrey);
  }
}

}  // namespace morvante
