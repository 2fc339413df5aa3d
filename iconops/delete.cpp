// Delete mode: a panel over the top of the button column, and every left click on an
// icon of either pane deletes its file at once, without a question, until CLOSE.
#include <array>

#include "iconops/iconops.h"
#include "mice/mouse.h"
#include "mice/waits.h"
#include "screentext/layout.h"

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

// A click takes CLOSE from well above the drawn button down to a row below it.
constexpr Rect kCloseHit{dialogs::kModeClose.x, {70, 92}};

}  // namespace

void DeleteMode(Program& program) {
  RunModePanel(program, kDeleteTexts, kCloseHit, [&program](int16_t side, int16_t x, int16_t y) {
    DeleteClickedIcon(program, side, x, y);
    return false;
  });
}

void DeleteClickedIcon(Program& program, int16_t side, int16_t x, int16_t y) {
  const Pane& pane = program.pane(side);
  const int index = ClickedIcon(pane, side, x, y);
  if (index == 0) return;
  // A file that stays (read-only, a disk error) simply shows again in the re-read list.
  int16_t err = 0;
  const std::string name = pane.iconNames[static_cast<size_t>(index - 1)];
  program.toolbox.DeleteFile(PaneFileName(pane, name), err);
  // Two views of one folder both show the truth.
  PanesAfterChange(program, side, err, name, "");
  PauseSeconds(program.pf.clock, 0.4f);
  WaitButtonRelease(program.mouse);
}

}  // namespace morvante
