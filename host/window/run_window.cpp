#include <cstdio>
#include <memory>
#include <string>

#include "host/window.h"
#include "host/window/stop_signals.h"
#include "host/window/window_host.h"

namespace host {

int RunWindow(const Options& options, const ProgramEntry& program) {
  std::string error;
  std::unique_ptr<WindowHost> window = WindowHost::Open(options, &error);
  if (!window) {
    RestoreStopSignals();
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  RunResult run = RunOnHost(*window, options.machine, program);
  window.reset();  // the window closes and the display is as it was before the run
  return FinishRun(options, run.status, run.screen, run.tones);
}

}  // namespace host
