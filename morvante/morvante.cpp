#include "morvante/morvante.h"

#include <string>

#include "makescrn/makescrn.h"
#include "mice/mouse.h"
#include "mice/waits.h"
#include "morvante/title.h"
#include "panes/drives.h"
#include "settings/settings_file.h"

// The program's entry and its one dispatcher. The start-up builds everything while the
// palette is black and switches the finished main screen on at once; the main loop
// then polls the mouse without pause and hands each plain left or right press to the
// first screen region that holds it. Every handler runs to completion and returns
// here; the follow-up pause and wait for the release make each press count once.
namespace morvante {
namespace {

bool Within(int v, int lo, int hi) { return lo <= v && v <= hi; }

// The scroll arrows of the top row: the upper half scrolls back, the lower forward.
int16_t ArrowDirection(int y) { return y <= 53 ? 1 : 2; }

class Dispatcher {
 public:
  Dispatcher(Program& program, Handlers& handlers) : p_(program), h_(handlers) {}

  // Runs the region under (x, y) with its follow-up; nothing when the point is in none.
  void Press(int x, int y, int16_t button) {
    if (Within(y, 9, 40) && Within(x, 267, 367)) {
      h_.ExitProgram();
      return;
    }
    if (Within(x, 267, 367)) {
      if (Within(y, 44, 55)) return ColumnButton([this] { h_.DeleteMode(); });
      if (Within(y, 57, 68)) return ColumnButton([this] { h_.ChooseBackground(); });
      if (Within(y, 72, 83)) return ColumnButton([this] { h_.RenameMode(); });
      if (Within(y, 86, 97)) return ColumnButton([this] { h_.ShowHelp(); });
    }
    if (Within(y, 118, 449)) return IconAreas(x, y, button);
    if (Within(y, 25, 94)) return TopRow(x, y);
    if (Within(y, 458, 470)) return PageButtons(x);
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
    if (Within(x, 12, 311)) h_.DragIcon(1, px, py, button);
    else if (Within(x, 327, 627)) h_.DragIcon(2, px, py, button);
    Pause(0.1f);
    SetPointerShape(p_.mouse, p_.mouse.standardPointer);
    WaitButtonRelease(p_.mouse);
  }

  void TopRow(int x, int y) {
    if (Within(x, 9, 23)) return ScrollDrives(1, ArrowDirection(y));
    if (Within(x, 34, 58)) return PickDriveOf(1);
    if (Within(x, 72, 209)) return PickDirectoryOf(1);
    if (Within(x, 218, 234)) return ScrollDirectories(1, ArrowDirection(y));
    if (Within(x, 404, 420)) return ScrollDirectories(2, ArrowDirection(y));
    if (Within(x, 430, 568)) return PickDirectoryOf(2);
    if (Within(x, 581, 607)) return PickDriveOf(2);
    if (Within(x, 617, 632)) return ScrollDrives(2, ArrowDirection(y));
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
    MouseCall(p_.mouse, 2);
    if (h_.PickDrive(side) == 1) ChangeDrive(side);
    MouseCall(p_.mouse, 1);
    PauseAndRelease(0.3f);
  }

  void PickDirectoryOf(int16_t side) {
    MouseCall(p_.mouse, 2);
    if (h_.PickDirectory(side) == 0) {
      p_.pane(side).iconPage = 0;
      h_.ReadIconList(side);
      h_.DrawIconGrid(side);
    }
    MouseCall(p_.mouse, 1);
    PauseAndRelease(0.1f);
  }

  // The pane moves to the root of the drive just picked: its directory column is
  // emptied and both lists are read and drawn afresh from the top.
  void ChangeDrive(int16_t side) {
    const int x1 = side == 1 ? 71 : 430;
    const int x2 = side == 1 ? 209 : 568;
    const int xd = side == 1 ? 140 : 499;
    Pane& pane = p_.pane(side);
    const auto& letters = p_.drives.driveLetters;
    // PickDrive reports a pick only for a letter of the list; a pickedDrive outside it
    // would index past the list, so the pane then keeps its path.
    if (pane.pickedDrive >= 1 && static_cast<size_t>(pane.pickedDrive) <= letters.size())
      pane.path = letters[static_cast<size_t>(pane.pickedDrive) - 1] + ":\\";
    ClearListRows(p_.pf.screen, x1, x2);
    p_.pf.screen.DrawLine(xd, 24, xd, 94, 8);
    pane.dirScroll = 0;
    h_.ReadDirList(side);
    pane.iconPage = 0;
    h_.ReadIconList(side);
    h_.DrawIconGrid(side);
  }

  // The strip between the page buttons only pauses and waits for the release.
  void PageButtons(int x) {
    if (Within(x, 6, 38)) PageGrid(1, 1);
    else if (Within(x, 39, 70)) PageGrid(1, 2);
    else if (Within(x, 571, 599)) PageGrid(2, 1);
    else if (Within(x, 600, 630)) PageGrid(2, 2);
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
  const std::string root = CurrentPath(program).substr(0, 3);
  for (Pane& pane : program.panes) pane.path = root;
  pf.screen.SetScreenMode(12);
  BlackOutPalette(pf.ports);
  DrawMainScreen(program);
  SetPointerShape(program.mouse, program.mouse.standardPointer);
  ParkPointer(program.mouse);
  SetPointerArea(program.mouse);
  SetScreenPalette(pf.ports);
  MouseCall(program.mouse, 1);
}

void MainLoop(Program& program, Handlers& handlers) {
  Dispatcher dispatcher(program, handlers);
  for (;;) {
    MouseCall(program.mouse, 3);
    // Only a plain left or right press counts: both buttons, no button, and the
    // repeated words that follow a show, hide, limits or shape call are ignored.
    const int16_t button = program.mouse.mouseButton;
    if (button != 1 && button != 2) continue;
    dispatcher.Press(program.mouse.mouseX, program.mouse.mouseY, button);
  }
}

void ExitProgram(Program& program) {
  platform::Platform& pf = program.pf;
  MouseCall(program.mouse, 2);
  pf.screen.SetScreenMode(12);
  BlackOutPalette(pf.ports);
  pf.screen.ClearScreen();
  platform::EndProgram(0);
}

}  // namespace morvante
