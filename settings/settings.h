#pragma once
// The background colour chooser, the settings file and the help screen.
#include "state/program.h"

namespace morvante {

// Reads backgroundColour from MORVINFO.DAT in the current directory, or sets 15.
void LoadSettings(Program& program);
void ChooseBackground(Program& program);
void ShowHelp(Program& program);

}  // namespace morvante
