#include "morvante/morvante.h"

#include <string>

#include "makescrn/makescrn.h"
#include "mice/mouse.h"
#include "mice/redraw.h"
#include "mice/waits.h"
#include "morvante/title.h"
#include "names/names.h"
#include "panes/drives.h"
#include "panes/reset.h"
#include "screentext/layout.h"
#include "settings/settings_file.h"

// The program's entry and its one dispatcher. The start-up builds everything while the
// palette is black and switches the finished main screen on at once; the main loop
// then polls the mouse without pause and hands each plain left or right press to the
// first screen region that holds it. Every handler runs to completion and returns
// here; the follow-up pause and wait for the release make each press count once.
namespace morvante {
namespace {

// The scroll arrows of the top row: the upper half scrolls back, the lower forward.
int16_t ArrowDirection(int y) { return y <= rows::kArrowSplit ? kUpOrBack : kDownOrForward; }

class Dispatcher {
 public:
  Dispatcher(Program& program, Handlers& handlers) : p_(program), h_(handlers) {}

  // Runs the region under (x, y) with its follow-up; nothing when the point is in none.
  void Press(int x, int y, int16_t button) {
    if (buttons::kExit.Holds(y) && buttons::kColumn.Holds(x)) {
      h_.ExitProgram();
      return;
    }
    if (buttons::kColumn.Holds(x)) {
      if (buttons::kDelete.Holds(y)) return ColumnButton([this] { h_.DeleteMode(); });
      if (buttons::kBackground.Holds(y)) return ColumnButton([this] { h_.ChooseBackground(); });
      if (buttons::kRename.Holds(y)) return ColumnButton([this] { h_.RenameMode(); });
      if (buttons::kHelp.Holds(y)) return ColumnButton([this] { h_.ShowHelp(); });
    }
    if (rows::kDragRows.Holds(y)) return IconAreas(x, y, button);
    if (rows::kTopRow.Holds(y)) return TopRow(x, y);
    if (rows::kPageButtons.Holds(y)) return PageButtons(x);
  }

 private:
  void Pause(float seconds) { PauseSeconds(p_.pf.clock, seconds); }

  void PauseAndRelease(float seconds) {
    Pause(seconds);
    WaitButtonRelease(p_.mouse);
  }

  template <typename Action>
  void ColumnButton(Action action) {
    action();
    PauseAndRelease(0.1f);
  }

  // The gap between the two icon areas starts no drag, but the follow-up runs anyway.
  void IconAreas(int x, int y, int16_t button) {
    const auto px = static_cast<int16_t>(x), py = static_cast<int16_t>(y);
    if (LayoutOf(kLeftSide).dragHit.Holds(x)) h_.DragIcon(kLeftSide, px, py, button);
    else if (LayoutOf(kRightSide).dragHit.Holds(x)) h_.DragIcon(kRightSide, px, py, button);
    Pause(0.1f);
    SetPointerShape(p_.mouse, p_.mouse.standardPointer);
    WaitButtonRelease(p_.mouse);
  }

  void TopRow(int x, int y) {
    const SideLayout& left = LayoutOf(kLeftSide);
    const SideLayout& right = LayoutOf(kRightSide);
    if (left.driveArrowsHit.Holds(x)) return ScrollDrives(kLeftSide, ArrowDirection(y));
    if (left.driveHit.Holds(x)) return PickDriveOf(kLeftSide);
    if (left.dirHit.Holds(x)) return PickDirectoryOf(kLeftSide);
    if (left.dirArrowsHit.Holds(x)) return ScrollDirectories(kLeftSide, ArrowDirection(y));
    if (right.dirArrowsHit.Holds(x)) return ScrollDirectories(kRightSide, ArrowDirection(y));
    if (right.dirHit.Holds(x)) return PickDirectoryOf(kRightSide);
    if (right.driveHit.Holds(x)) return PickDriveOf(kRightSide);
    if (right.driveArrowsHit.Holds(x)) return ScrollDrives(kRightSide, ArrowDirection(y));
    // Anywhere else on the top row: nothing, and straight back to the poll.
  }

  void ScrollDrives(int16_t side, int16_t direction) {
    if (h_.ScrollDriveList(side, direction) == 0) h_.DrawDriveList(side);
    PauseAndRelease(0.1f);
  }

  void ScrollDirectories(int16_t side, int16_t direction) {
    if (h_.ScrollDirList(side, direction) == 0) h_.DrawDirList(side);
    PauseAndRelease(0.1f);
  }

  // A refused pick (a drive that is not ready, or no letter under the pointer) still
  // shows the pointer again and pauses.
  void PickDriveOf(int16_t side) {
    RedrawWithPointerHidden(p_.mouse, 0.3f, [&] {
      if (h_.PickDrive(side) == 1) ChangeDrive(side);
    });
  }

  void PickDirectoryOf(int16_t side) {
    RedrawWithPointerHidden(p_.mouse, 0.1f, [&] {
      if (h_.PickDirectory(side) == 0) {
        p_.pane(side).iconPage = 0;
        h_.ReadIconList(side);
        h_.DrawIconGrid(side);
      }
    });
  }

  // The pane moves to the root of the drive just picked: its directory column is
  // emptied and both lists are read and drawn afresh from the top.
  void ChangeDrive(int16_t side) {
    Pane& pane = p_.pane(side);
    const auto& letters = p_.drives.driveLetters;
    // PickDrive reports a pick only for a letter of the list; a pickedDrive outside it
    // would index past the list, so the pane then keeps its path.
    if (pane.pickedDrive >= 1 && static_cast<size_t>(pane.pickedDrive) <= letters.size())
      pane.path = letters[static_cast<size_t>(pane.pickedDrive) - 1] + ":\\";
    ResetPane(p_, side, h_);
  }

  // The strip between the page buttons only pauses and waits for the release.
  void PageButtons(int x) {
    if (LayoutOf(kLeftSide).pageUpHit.Holds(x)) PageGrid(kLeftSide, kUpOrBack);
    else if (LayoutOf(kLeftSide).pageDownHit.Holds(x)) PageGrid(kLeftSide, kDownOrForward);
    else if (LayoutOf(kRightSide).pageUpHit.Holds(x)) PageGrid(kRightSide, kUpOrBack);
    else if (LayoutOf(kRightSide).pageDownHit.Holds(x)) PageGrid(kRightSide, kDownOrForward);
    PauseAndRelease(0.1f);
  }

  void PageGrid(int16_t side, int16_t direction) {
    if (h_.PageIcons(side, direction) == 0) h_.DrawIconGrid(side);
  }

  Program& p_;
  Handlers& h_;
};

}  // namespace

void RunMorvante(platform::Platform& platform) {
  Program program(platform);
  ProgramHandlers handlers(program);
  StartUp(program);
  MainLoop(program, handlers);
}

void StartUp(Program& program) {
  platform::Platform& pf = program.pf;
  BuildPointerShapes(program.mouse);
  ShowTitle(pf);
  CheckMouse(program.mouse);
  BlackOutPalette(pf.ports);
  program.backgroundColour = LoadBackgroundColour(program.toolbox, pf);
  // Both panes start at the root of the current drive.
  const std::string root = CurrentPath(pf.bridge).substr(0, 3);
  for (Pane& pane : program.panes) pane.path = root;
  pf.screen.SetScreenMode(12);
  BlackOutPalette(pf.ports);
  DrawMainScreen(program);
  SetPointerShape(program.mouse, program.mouse.standardPointer);
  ParkPointer(program.mouse);
  SetPointerArea(program.mouse);
  SetScreenPalette(pf.ports);
  MouseCall(program.mouse, kShowPointer);
}

void MainLoop(Program& program, Handlers& handlers) {
  Dispatcher dispatcher(program, handlers);
  for (;;) {
    MouseCall(program.mouse, kPollMouse);
    // Only a plain left or right press counts: both buttons, no button, and the
    // repeated words that follow a show, hide, limits or shape call are ignored.
    const int16_t button = program.mouse.mouseButton;
    if (button != kLeftButton && button != kRightButton) continue;
    dispatcher.Press(program.mouse.mouseX, program.mouse.mouseY, button);
  }
}

void ExitProgram(Program& program) {
  platform::Platform& pf = program.pf;
  MouseCall(program.mouse, kHidePointer);
  pf.screen.SetScreenMode(12);
  BlackOutPalette(pf.ports);
  pf.screen.ClearScreen();
  platform::EndProgram(0);
}

}  // namespace morvante
