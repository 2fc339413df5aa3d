#pragma once
// Ctrl+C and SIGTERM during a window run: they end the run at the program's next wait,
// as closing the window does. A second one ends the process at once, for a program
// that no longer waits.
namespace host {

// Puts the window's own handlers in place (before SDL starts, which can take a second).
void CatchStopSignals();
// Gives both signals back their default action.
void RestoreStopSignals();
// True once either signal came since CatchStopSignals.
bool StopRequested();

}  // namespace host
