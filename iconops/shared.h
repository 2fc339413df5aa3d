#pragma once
// What the three icon operations share: the grid cell under a point, a pane's file
// names, the free space of a drive, whether both panes show one directory, the re-read
// of a pane after a change, and the mode panel of delete and rename mode.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "names/names.h"
#include "platform/screen.h"
#include "screentext/layout.h"
#include "state/program.h"
#include "toolbox/toolbox.h"

namespace morvante {

// The cell (1 to 32, row by row from the top left) of the side's grid under the point,
// or 0 when the point is in no cell.
int16_t IconCellAt(int16_t side, int16_t x, int16_t y);
// The entry of iconNames (from 1) that the click at (x, y) in the side's grid hits, or 0
// when it hits none: a pane without icons, a point in no cell, a cell past the last icon.
int ClickedIcon(const Pane& pane, int16_t side, int16_t x, int16_t y);
// The pane's path joined with a file name: C:\NAME.ICO at a root, C:\ICONS\NAME.ICO below.
std::string PaneFileName(const Pane& pane, std::string_view name);
// Free bytes of the drive named by the text's first character (empty: the current
// drive); at or below 0 when DOS cannot tell.
int32_t DriveFreeBytes(Toolbox& toolbox, std::string_view drive);

// True when both panes show one directory: equal path texts, or paths that DOS gives
// one canonical name, as two letters on one host directory or a link do.
bool PanesShowOneDirectory(Program& program);
// The side's icon list read anew and its grid drawn, keeping its page.
void RereadPane(Program& program, int16_t side);
// After the program's own change in the side's directory succeeded: the icon named
// `gone` ("" for none) left it and the file `cameFile` (a DOS path, "" for none) came
// into it. The list follows without reading the directory again (only the file that
// came is looked up, as a listing shows it), or is read anew when it cannot; then
// the grid is drawn, keeping its page.
void PaneAfterChange(Program& program, int16_t side, std::string_view gone, const std::string& cameFile);
// After the program's own change in the side's directory, `err` its outcome: the side,
// and the other one too when both show that directory (the clicked side first), follow
// a change that succeeded and are read anew after one that failed.
void PanesAfterChange(Program& program, int16_t side, int16_t err, std::string_view gone, const std::string& cameFile);
// The other side.
constexpr int16_t OtherSide(int16_t side) { return side == kRightSide ? kLeftSide : kRightSide; }

// One line of a panel: drawn one pixel lower in colour 8, then at y in colour 0.
struct PanelText {
  std::string_view text;
  int16_t x;
  int16_t y;
};
void DrawPanelTexts(platform::Screen& screen, std::span<const PanelText> texts);
// The mode panel over the top of the button column: its frame, the given texts and the
// CLOSE button. The caller has saved the dialog area first.
void DrawModePanel(platform::Screen& screen, std::span<const PanelText> texts);

// Delete and rename mode: the panel drawn over the saved dialog area, then left clicks
// until one in closeHit (CLOSE, as far as the mode lets a click take it) or until
// onGridClick, called with a click on either pane's grid, answers true; other clicks in
// the grids' rows pause 0.1 s and wait for the release. The dialog area is put back at
// the end.
void RunModePanel(Program& program, std::span<const PanelText> texts, const Rect& closeHit,
                  const std::function<bool(int16_t side, int16_t x, int16_t y)>& onGridClick);

}  // namespace morvante
