#pragma once
// --right L: the program as it always starts, both panes on the current drive's root,
// after which the right pane goes to the root of drive L as a pick of L in its drive
// column takes it there, before the first press is read.
#include "host/run.h"

namespace host {

// The program with its right pane moved to `letter` after the start-up; a letter
// that is not in the drive list leaves the pane where it started.
ProgramEntry RightPaneOn(char letter);

}  // namespace host
