#include "host/right_pane.h"

#include <algorithm>
#include <string>

#include "mice/mouse.h"
#include "morvante/handlers.h"
#include "morvante/morvante.h"
#include "names/names.h"
#include "panes/reset.h"
#include "state/program.h"

namespace host {

ProgramEntry RightPaneOn(char letter) {
  return [letter](platform::Platform& pf) {
    morvante::Program program(pf);
    morvante::ProgramHandlers handlers(program);
    morvante::StartUp(program);
    const std::vector<std::string>& letters = program.drives.driveLetters;
    const auto found = std::find(letters.begin(), letters.end(), std::string(1, letter));
    // The letter's place in the drive list and the pane's root, as a pick of it in the
    // drive column leaves them; then the pane is read and drawn afresh, as after that pick.
    if (found != letters.end() && program.toolbox.DriveStatus(*found) == 0) {
      morvante::Pane& pane = program.pane(morvante::kRightSide);
      pane.pickedDrive = static_cast<int16_t>(found - letters.begin() + 1);
      pane.path = *found + ":\\";
      morvante::MouseCall(program.mouse, morvante::kHidePointer);
      morvante::ResetPane(program, morvante::kRightSide, handlers);
      morvante::MouseCall(program.mouse, morvante::kShowPointer);
    }
    morvante::MainLoop(program, handlers);
  };
}

}  // namespace host
