#pragma once
// The background colour chooser and the help screen; the settings file is in
// settings/settings_file.h.
#include "state/program.h"

namespace morvante {

void ChooseBackground(Program& program);
void ShowHelp(Program& program);

}  // namespace morvante
