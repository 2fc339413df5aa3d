#include <array>
#include <string_view>

#include "grafprin/grafprin.h"
#include "mice/mouse.h"
#include "mice/waits.h"
#include "names/names.h"
#include "panes/iconlist.h"
#include "screentext/layout.h"
#include "screentext/saveunder.h"
#include "screentext/screentext.h"
#include "settings/dialog.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

// The background colour chooser. UP and DN step the colour through the palette with
// a live preview on both panes, so that the panes always show what SAVE would store;
// SAVE keeps it and writes the settings file, CLOSE puts back the colour on entry.
// Only the left button alone acts, and each click makes one step however long the
// button is held.
namespace morvante {
namespace {

struct Button {
  int x1, x2, y;
  std::string_view text;
  int dx;
};

constexpr Button kSave{280, 351, 38, "  SAVE", 0};
constexpr Button kClose{280, 351, 58, " CLOSE", 3};
constexpr Button kUp{280, 301, 78, "UP", 0};
constexpr Button kDown{330, 351, 78, "DN", 0};

// A button's box is also where a click hits it.
bool Hits(const Button& b, int x, int y) { return b.x1 <= x && x <= b.x2 && b.y - 3 <= y && y <= b.y + 9; }

void DrawColourNumber(platform::Screen& screen, int16_t colour) {
  ShadowText(screen, NumberText(colour), 307, 79, kDarkGrey, 78, kBlack);
}

// Both icon areas below their caption bars in the colour, then both grids on it.
void RepaintPanes(Program& p) {
  for (const int16_t side : {1, 2}) {
    const Span& area = LayoutOf(side).iconArea;
    p.pf.screen.FillBox(area.lo, rows::kCaptionBarBottom + 1, area.hi, rows::kIconArea.hi, p.backgroundColour);
  }
  DrawIconGrid(p, 1);
  DrawIconGrid(p, 2);
}

// One step up (+1) or down (-1), wrapping from 15 to 0 and from 0 to 15.
void Step(Program& p, int by) {
  int colour = p.backgroundColour + by;
  if (colour > 15) colour = 0;
  if (colour < 0) colour = 15;
  p.backgroundColour = static_cast<int16_t>(colour);
  p.pf.screen.FillBox(307, 78, 321, 90, kLightGrey);
  DrawColourNumber(p.pf.screen, p.backgroundColour);
  RepaintPanes(p);
  PauseSeconds(p.pf.clock, 0.1f);
  WaitButtonRelease(p.mouse);
}

void DrawDialog(platform::Screen& screen, int16_t colour) {
  DrawDialogFrame(screen);
  ShadowText(screen, "CHANGE", 293, 15, kDarkGrey, 14, kBlack);
  ShadowText(screen, "BACKGROUND COLOR", 257, 23, kDarkGrey, 22, kBlack);
  for (const Button& b : {kSave, kClose, kUp, kDown})
    DrawButton(screen, b.x1, b.x2, b.y, b.text, b.x1 + 3 + b.dx);
  DrawColourNumber(screen, colour);
}

}  // namespace

void ChooseBackground(Program& p) {
  platform::Screen& screen = p.pf.screen;
  const int16_t onEntry = p.backgroundColour;
  MouseCall(p.mouse, kHidePointer);
  const platform::SavedRect saved = SaveDialogArea(screen);
  DrawDialog(screen, p.backgroundColour);
  PauseSeconds(p.pf.clock, 0.2f);
  WaitButtonRelease(p.mouse);
  MouseCall(p.mouse, kShowPointer);

  bool closedWithoutSaving = false;
  for (;;) {
    MouseCall(p.mouse, kPollMouse);
    if (p.mouse.mouseButton != kLeftButton) continue;
    const int x = p.mouse.mouseX, y = p.mouse.mouseY;
    if (Hits(kSave, x, y)) {
      SaveBackgroundColour(p.pf, p.backgroundColour);
      break;
    }
    if (Hits(kClose, x, y)) {
      closedWithoutSaving = true;
      break;
    }
    const int by = Hits(kUp, x, y) ? 1 : Hits(kDown, x, y) ? -1 : 0;
    if (by == 0) continue;
    MouseCall(p.mouse, kHidePointer);
    Step(p, by);
    MouseCall(p.mouse, kShowPointer);
  }

  MouseCall(p.mouse, kHidePointer);
  RestoreDialogArea(screen, saved);
  // Only a change that CLOSE throws away is repainted.
  if (closedWithoutSaving && p.backgroundColour != onEntry) {
    p.backgroundColour = onEntry;
    RepaintPanes(p);
  }
  PauseSeconds(p.pf.clock, 0.1f);
  WaitButtonRelease(p.mouse);
  MouseCall(p.mouse, kShowPointer);
}

}  // namespace morvante
