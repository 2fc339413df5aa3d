/*
 * Forwards the Dispatcher's calls to free functions of the same names, adding the Program held by
 * reference or just the pane and lists a call needs. Results pass back unchanged, since the
 * Dispatcher decides from them whether to redraw or reread.
 */
#include "morvante/handlers.h"

#include "iconops/iconops.h"
#include "morvante/morvante.h"
#include "panes/dirlist.h"
#include "panes/drives.h"
#include "panes/iconlist.h"
#include "settings/settings.h"

// The main loop's handlers as the program runs them: each calls the module that owns the
// operation with the parts of the program it works on.
namespace morvante {

// The morvante:: prefix is needed throughout: inside a member, the bare name would find the member
// itself, not the free function.
void ProgramHandlers::ExitProgram() { morvante::ExitProgram(p_); }
void ProgramHandlers::DeleteMode() { morvante::DeleteMode(p_); }
void ProgramHandlers::ChooseBackground() { morvante::ChooseBackground(p_); }
void ProgramHandlers::RenameMode() { morvante::RenameMode(p_); }
void ProgramHandlers::ShowHelp() { morvante::ShowHelp(p_); }
void ProgramHandlers::DragIcon(int16_t side, int16_t x, int16_t y, int16_t button) {
  morvante::DragIcon(p_, side, x, y, button);
}
// Draws nothing itself: on 0 the Dispatcher calls DrawDriveList, on other results the list stays
// as drawn.
int16_t ProgramHandlers::ScrollDriveList(int16_t side, int16_t direction) {
  return morvante::ScrollDriveList(p_.pane(side), p_.drives, direction);
}
void ProgramHandlers::DrawDriveList(int16_t side) { morvante::DrawDriveList(p_, side); }
int16_t ProgramHandlers::PickDrive(int16_t side) { return morvante::PickDrive(p_, side); }
// Success is 0 here, but 1 for PickDrive.
int16_t ProgramHandlers::PickDirectory(int16_t side) { return morvante::PickDirectory(p_, side); }
int16_t ProgramHandlers::ScrollDirList(int16_t side, int16_t direction) {
  return morvante::ScrollDirList(p_.pane(side), direction);
}
void ProgramHandlers::DrawDirList(int16_t side) { morvante::DrawDirList(p_, side); }
// Declared by PaneLists, so ResetPane can call it through the handlers after a drive change.
void ProgramHandlers::ReadDirList(int16_t side) { morvante::ReadDirList(p_, side); }
int16_t ProgramHandlers::PageIcons(int16_t side, int16_t direction) {
  return morvante::PageIcons(p_.pane(side), direction);
}
void ProgramHandlers::ReadIconList(int16_t side) { morvante::ReadIconList(p_, side); }
void ProgramHandlers::DrawIconGrid(int16_t side) { morvante::DrawIconGrid(p_, side); }

}  // namespace morvante
