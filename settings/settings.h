#pragma once
// The background colour chooser and the help screen, which the main loop opens from
// the BKGRD COLOR and HELP ME! buttons. Each draws over the button column after saving
// what it covers, runs its own mouse loop and puts the saved pixels back; each is
// called and returns with the pointer shown. The settings file is in
// settings/settings_file.h.
#include "state/program.h"

namespace morvante {

void ChooseBackground(Program& program);
void ShowHelp(Program& program);

}  // namespace morvante
