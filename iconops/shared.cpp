/*
 * Turns clicks into icon numbers and file paths for the icon operations, compares the panes'
 * directories, brings the panes up to date after a disk change, and runs the modal panel that
 * delete and rename mode share. A click goes through RunModePanel to the mode's callback, which
 * finds the icon with ClickedIcon, changes the file and calls PanesAfterChange. Icon numbers start
 * at 1 and 0 means no icon, so callers subtract one before indexing a pane's lists.
 */
#include "iconops/shared.h"

#include <algorithm>
#include <array>
#include <optional>

#include "mice/mouse.h"
#include "mice/waits.h"
#include "names/names.h"
#include "panes/iconlist.h"
#include "panes/records.h"
#include "screentext/dialog_kit.h"
#include "screentext/screentext.h"

namespace morvante {

int16_t IconCellAt(int16_t side, int16_t x, int16_t y) {
  // The same columns and rows as the grid draws, each cell a pitch wide and high.
  const int x0 = LayoutOf(side).firstCellX;
  const int y0 = rows::kIconCellRows.lo;
  const int width = rows::kIconColumnPitch * rows::kIconGridColumns;
  // The bounds test comes first because the divisions below need offsets that are not negative.
  if (x < x0 || x > x0 + width - 1 || !rows::kIconCellRows.Holds(y)) return 0;
  const int column = (x - x0) / rows::kIconColumnPitch + 1;
  const int row = (y - y0) / rows::kIconRowPitch + 1;
  // Cells count along a row, then down: the first cell of the second row is kIconGridColumns + 1.
  return static_cast<int16_t>(rows::kIconGridColumns * (row - 1) + column);
}

int ClickedIcon(const Pane& pane, int16_t side, int16_t x, int16_t y) {
  if (pane.noIcons == 1) return 0;
  const int16_t cell = IconCellAt(side, x, y);
  if (cell == 0) return 0;
  // iconPage is an offset in icons, not a page number: cell 3 with iconPage 20 is icon 23. Cells
  // past the last icon give 0.
  const int index = cell + pane.iconPage;
  return index > pane.iconCount ? 0 : index;
}

std::string PaneFileName(const Pane& pane, std::string_view name) {
  std::string file = pane.path;
  if (file.size() > 3) file += '\\';
  file += name;
  return file;
}

int32_t DriveFreeBytes(Toolbox& toolbox, std::string_view drive) {
  int32_t available = 0, total = 0;
  int16_t bytesPerSector = 0, sectorsPerCluster = 0;
  toolbox.DiskFree(drive, available, total, bytesPerSector, sectorsPerCluster);
  // DOS keeps the product within a signed 32-bit number; the wide product and the
  // bounds keep a stranger answer from overflowing. A failed query (-1 sectors per
  // cluster) gives a figure at or below zero, which no copy fits into.
  const int64_t bytes = int64_t{sectorsPerCluster} * bytesPerSector * available;
  // Large drives saturate: 64 sectors of 512 bytes times 100000 clusters is 3276800000, reported
  // as 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(bytes, INT32_MIN, INT32_MAX));
}

bool PanesShowOneDirectory(Program& program) {
  const std::string& left = program.pane(kLeftSide).path;
  const std::string& right = program.pane(kRightSide).path;
  if (left == right) return true;
  std::string leftName, rightName;
  int16_t leftErr = 0, rightErr = 0;
  program.toolbox.CanonicalName(left, leftName, leftErr);
  program.toolbox.CanonicalName(right, rightName, rightErr);
  // Both lookups must succeed, or two failures could match on names never filled in. A failed
  // lookup therefore counts as two different directories.
  return leftErr == 0 && rightErr == 0 && leftName == rightName;
}

void RereadPane(Program& program, int16_t side) {
  ReadIconList(program, side);
  DrawIconGrid(program, side);
}

// An empty gone or cameFile means that nothing left or nothing arrived. gone is a bare name,
// cameFile a full path.
void PaneAfterChange(Program& program, int16_t side, std::string_view gone, const std::string& cameFile) {
  std::optional<DirEntryRecord> came;
  if (!cameFile.empty()) {
    came = ReadEntries(program.toolbox, program.pf.bridge, cameFile, 32).front();
    if (came->name[0] == '\0') came.reset();  // not there after all: the list is read anew
  }
  // The list in memory is patched if possible; an arrival that cannot be found, or a patch that
  // ChangeIconList declines, leads to a full read.
  const bool followed = (cameFile.empty() || came) && ChangeIconList(program, side, gone, came ? &*came : nullptr);
  if (!followed) ReadIconList(program, side);
  DrawIconGrid(program, side);
}

void PanesAfterChange(Program& program, int16_t side, int16_t err, std::string_view gone, const std::string& cameFile) {
  const bool both = PanesShowOneDirectory(program);
  for (const int16_t s : {side, OtherSide(side)}) {
    // The other pane is touched only when it shows the same directory.
    if (s != side && !both) continue;
    if (err == 0)
      PaneAfterChange(program, s, gone, cameFile);
    else
      RereadPane(program, s);
  }
}

void DrawPanelTexts(platform::Screen& screen, std::span<const PanelText> texts) {
  for (const PanelText& t : texts) DrawListText(screen, t.text, t.x, t.y);
}

void DrawModePanel(platform::Screen& screen, std::span<const PanelText> texts) {
  DrawDialogFrame(screen);
  DrawPanelTexts(screen, texts);
  DrawButton(screen, {dialogs::kModeClose, dialogs::kModeClose, " CLOSE", 286, 82});
}

// The callback returns true to end the mode and false to keep the panel open for another click.
void RunModePanel(Program& program, std::span<const PanelText> texts, const Rect& closeHit,
                  const std::function<bool(int16_t side, int16_t x, int16_t y)>& onGridClick) {
  auto& screen = program.pf.screen;
  auto& clock = program.pf.clock;
  Mouse& mouse = program.mouse;
  MouseCall(mouse, kHidePointer);
  const SavedArea saved = SaveArea(screen, dialogs::kArea);
  DrawModePanel(screen, texts);
  PauseSeconds(clock, 0.3f);
  // The click that opened the mode must be released first, or it could count as a click on the
  // panel.
  WaitButtonRelease(mouse);
  MouseCall(mouse, kShowPointer);

  // CLOSE first, then each pane's grid; a click elsewhere in the grids' rows pauses
  // and waits for the release as a click on a grid does.
  enum Choice : size_t { kClose, kLeftGrid, kRightGrid, kBetweenGrids };
  // The order must match Choice, since WaitForClick returns an index into this array; the widest
  // area comes last so that it takes only what the grids leave.
  const std::array<Rect, 4> areas{{
      closeHit,
      {LayoutOf(kLeftSide).dragHit, rows::kDragRows},
      {LayoutOf(kRightSide).dragHit, rows::kDragRows},
      {kAnywhere.x, rows::kDragRows},
  }};
  for (;;) {
    const size_t choice = WaitForClick(mouse, areas);
    if (choice == kClose) break;
    const int16_t x = mouse.mouseX, y = mouse.mouseY;
    if (choice == kLeftGrid && onGridClick(kLeftSide, x, y)) break;
    if (choice == kRightGrid && onGridClick(kRightSide, x, y)) break;
    PauseSeconds(clock, 0.1f);
    WaitButtonRelease(mouse);
  }

  PauseSeconds(clock, 0.1f);
  WaitButtonRelease(mouse);
  // The pointer is hidden while the saved pixels go back, so that drawing does not run over it.
  MouseCall(mouse, kHidePointer);
  RestoreArea(screen, saved);
  MouseCall(mouse, kShowPointer);
}

}  // namespace morvante
