#include <array>
#include <cstddef>

#include "grafprin/grafprin.h"
#include "mice/mouse.h"
#include "mice/waits.h"
#include "names/names.h"
#include "panes/iconlist.h"
#include "screentext/dialog_kit.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

// The background colour chooser. UP and DN step the colour through the palette with
// a live preview on both panes, so that the panes always show what SAVE would store;
// SAVE keeps it and writes the settings file, CLOSE puts back the colour on entry.
// Only the left button alone acts, and each click makes one step however long the
// button is held.
namespace morvante {
namespace {

// Each button is hit where it is drawn. The order is the one of the answers to a click.
enum Choice : size_t { kSave, kClose, kUp, kDown };
constexpr std::array<DialogButton, 4> kButtons{{
    GreyButton(280, 351, 38, "  SAVE", 283),
    GreyButton(280, 351, 58, " CLOSE", 286),
    GreyButton(280, 301, 78, "UP", 283),
    GreyButton(330, 351, 78, "DN", 333),
}};

void DrawColourNumber(platform::Screen& screen, int16_t colour) {
  const Rect& place = dialogs::kColourNumber;
  ShadowText(screen, NumberText(colour), place.x.lo, place.y.lo + 1, kDarkGrey, place.y.lo, kBlack);
}

// Both icon areas below their caption bars in the colour, then both grids on it.
void RepaintPanes(Program& p) {
  for (const int16_t side : {1, 2}) {
    const Span& area = LayoutOf(side).iconArea;
    p.pf.screen.FillBox(area.lo, rows::kCaptionBarBottom + 1, area.hi, rows::kIconArea.hi, p.backgroundColour);
  }
  DrawIconGrid(p, kLeftSide);
  DrawIconGrid(p, kRightSide);
}

// One step up (+1) or down (-1), wrapping from 15 to 0 and from 0 to 15.
void Step(Program& p, int by) {
  int colour = p.backgroundColour + by;
  if (colour > 15) colour = 0;
  if (colour < 0) colour = 15;
  p.backgroundColour = static_cast<int16_t>(colour);
  FillRect(p.pf.screen, dialogs::kColourNumber, kLightGrey);
  DrawColourNumber(p.pf.screen, p.backgroundColour);
  RepaintPanes(p);
  PauseSeconds(p.pf.clock, 0.1f);
  WaitButtonRelease(p.mouse);
}

void DrawDialog(platform::Screen& screen, int16_t colour) {
  DrawDialogFrame(screen);
  ShadowText(screen, "CHANGE", 293, 15, kDarkGrey, 14, kBlack);
  ShadowText(screen, "BACKGROUND COLOR", 257, 23, kDarkGrey, 22, kBlack);
  for (const DialogButton& b : kButtons) DrawButton(screen, b);
  DrawColourNumber(screen, colour);
}

}  // namespace

void ChooseBackground(Program& p) {
  platform::Screen& screen = p.pf.screen;
  const int16_t onEntry = p.backgroundColour;
  MouseCall(p.mouse, kHidePointer);
  const SavedArea saved = SaveArea(screen, dialogs::kArea);
  DrawDialog(screen, p.backgroundColour);
  PauseSeconds(p.pf.clock, 0.2f);
  WaitButtonRelease(p.mouse);
  MouseCall(p.mouse, kShowPointer);

  bool closedWithoutSaving = false;
  for (;;) {
    const size_t choice = WaitForButton(p.mouse, kButtons);
    if (choice == kSave) {
      SaveBackgroundColour(p.pf, p.backgroundColour);
      break;
    }
    if (choice == kClose) {
      closedWithoutSaving = true;
      break;
    }
    MouseCall(p.mouse, kHidePointer);
    Step(p, choice == kUp ? 1 : -1);
    MouseCall(p.mouse, kShowPointer);
  }

  MouseCall(p.mouse, kHidePointer);
  RestoreArea(screen, saved);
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
