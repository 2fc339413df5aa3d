#pragma once
// The program: start-up, the main loop and the exit.
#include "morvante/handlers.h"
#include "state/program.h"
#include "platform/platform.h"

namespace morvante {

// Runs the program on the given PC: start-up, then the main loop. It ends only through
// platform::EndProgram (the exit area, the missing-mouse screen, the host closing).
[[noreturn]] void RunMorvante(platform::Platform& platform);

// The start-up up to and including the pointer shown, without the main loop.
void StartUp(Program& program);

// Polls the mouse and dispatches presses to the handlers; never returns.
[[noreturn]] void MainLoop(Program& program, Handlers& handlers);

// Hides the pointer, resets the screen to black and ends the program with status 0.
[[noreturn]] void ExitProgram(Program& program);

}  // namespace morvante
