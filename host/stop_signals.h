#pragma once
// SIGHUP, SIGTERM and Ctrl+C (SIGINT) during a run of either front end: they end the
// run at the program's next wait, as closing the window does. The program waits only
// between its file operations, never inside a DOS call, so the one in progress (a
// copy, say) is finished first. A second signal ends the process at once, for a
// program that no longer waits.
namespace host {

// Puts the run's own handlers in place, keeping the actions they replace. A host call
// that a signal interrupts goes on (SA_RESTART) instead of failing with EINTR.
void CatchStopSignals();
// Gives the signals back the actions they had before CatchStopSignals.
void RestoreStopSignals();
// True once one of the signals came since CatchStopSignals, until RestoreStopSignals.
bool StopRequested();

// The handlers in place for the life of a run.
class CaughtStopSignals {
 public:
  CaughtStopSignals() { CatchStopSignals(); }
  ~CaughtStopSignals() { RestoreStopSignals(); }
  CaughtStopSignals(const CaughtStopSignals&) = delete;
  CaughtStopSignals& operator=(const CaughtStopSignals&) = delete;
};

}  // namespace host
