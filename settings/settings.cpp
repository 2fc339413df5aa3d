#include "settings/settings.h"

// The colour chooser and the help screen arrive with their own work; until then the
// buttons do nothing.
namespace morvante {

void ChooseBackground(Program&) {}
void ShowHelp(Program&) {}

}  // namespace morvante
