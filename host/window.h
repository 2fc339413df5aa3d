#pragma once
// The window run of the command line. The window front end (SDL2 video, input and
// sound) is a module of its own, morvante-window.so, loaded only when a window run
// starts: beside the executable in the build tree, or in lib/morvante/ under the
// install prefix (relative to the executable's bin/).
#include "host/options.h"
#include "host/run.h"

namespace host {

// The module's entry, by this name: runs the program in its window.
using WindowEntry = int(const Options& options, const ProgramEntry& program);
inline constexpr const char* kWindowEntryName = "MorvanteRunWindow";

// Loads the window front end (status 2 and one line on stderr when it cannot be
// loaded), opens the window (status 2 and one line when there is no display), runs the
// program, closes the window, writes --screenshot and --tones and returns the exit
// status.
int RunWindow(const Options& options, const ProgramEntry& program = {});

}  // namespace host
