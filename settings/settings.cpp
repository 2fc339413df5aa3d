#include "settings/settings.h"

// The colour chooser, the settings file and the help screen arrive with their own
// work; until then the background stays 15 and the buttons do nothing.
namespace morvante {

void LoadSettings(Program& program) { program.backgroundColour = 15; }
void ChooseBackground(Program&) {}
void ShowHelp(Program&) {}

}  // namespace morvante
