// Delete mode: a panel over the top of the button column, and every left click on an
// icon of either pane deletes its file at once, without a question, until CLOSE.
#include <array>

#include "iconops/iconops.h"
#include "mice/mouse.h"
#include "mice/waits.h"
#include "screentext/layout.h"
#include "screentext/saveunder.h"

namespace morvante {
namespace {

constexpr std::array<PanelText, 6> kDeleteTexts{{
    {"TO DELETE ICONS", 258, 14},
    {"CLICK THE ICONS", 258, 24},
    {" WITH THE LEFT", 258, 33},
    {" MOUSE BUTTON", 258, 44},
    {" CHOOSE CLOSE", 258, 56},
    {"  WHEN  DONE", 258, 66},
}};

// The CLOSE area reaches above the drawn button.
constexpr Span kCloseX{280, 351};
constexpr Span kCloseY{70, 92};

}  // namespace

void DeleteMode(Program& program) {
  auto& screen = program.pf.screen;
  auto& clock = program.pf.clock;
  Mouse& mouse = program.mouse;
  MouseCall(mouse, 2);
  const platform::SavedRect saved = SaveDialogArea(screen);
  DrawModePanel(screen, kDeleteTexts);
  PauseSeconds(clock, 0.3f);
  WaitButtonRelease(mouse);
  MouseCall(mouse, 1);

  for (;;) {
    MouseCall(mouse, 3);
    if (mouse.mouseButton != 1) continue;
    const int16_t x = mouse.mouseX, y = mouse.mouseY;
    if (kCloseX.Holds(x) && kCloseY.Holds(y)) break;
    if (!rows::kDragRows.Holds(y)) continue;
    if (LayoutOf(1).dragHit.Holds(x))
      DeleteClickedIcon(program, 1, x, y);
    else if (LayoutOf(2).dragHit.Holds(x))
      DeleteClickedIcon(program, 2, x, y);
    PauseSeconds(clock, 0.1f);
    WaitButtonRelease(mouse);
  }

  PauseSeconds(clock, 0.1f);
  WaitButtonRelease(mouse);
  MouseCall(mouse, 2);
  RestoreDialogArea(screen, saved);
  MouseCall(mouse, 1);
}

void DeleteClickedIcon(Program& program, int16_t side, int16_t x, int16_t y) {
  const Pane& pane = program.pane(side);
  if (pane.noIcons == 1) return;
  const int16_t cell = IconCellAt(side, x, y);
  if (cell == 0) return;
  const int index = cell + pane.iconPage;
  if (index > pane.iconCount) return;
  // A file that stays (read-only, a disk error) simply shows again in the re-read list.
  int16_t err = 0;
  program.toolbox.DeleteFile(PaneFileName(pane, pane.iconNames[static_cast<size_t>(index - 1)]), err);
  RereadPane(program, side);
  // Two views of one folder both show the truth.
  if (PanesShowOneDirectory(program)) RereadPane(program, OtherSide(side));
  PauseSeconds(program.pf.clock, 0.4f);
  WaitButtonRelease(program.mouse);
}

}  // namespace morvante
