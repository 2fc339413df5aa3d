#pragma once
// The window run of the command line.
#include "host/options.h"
#include "host/run.h"

namespace host {

// Opens the window (status 2 and one line on stderr when there is no display), runs
// the program, closes the window, writes --screenshot and --tones and returns the exit
// status.
int RunWindow(const Options& options, const ProgramEntry& program = {});

}  // namespace host
