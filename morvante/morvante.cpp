#include "morvante/morvante.h"

// Placeholder until the start-up and main loop land.
namespace morvante {

void RunMorvante(platform::Platform&) { platform::EndProgram(0); }
void StartUp(Program&) {}
void MainLoop(Program&, Handlers&) { platform::EndProgram(0); }
void ExitProgram(Program&) { platform::EndProgram(0); }

}  // namespace morvante
