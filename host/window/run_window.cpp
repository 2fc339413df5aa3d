// The entry of the window front end, a module that RunWindow loads only when a window
// run starts, so that runs without a window never load SDL and its libraries.
#include <cstdio>
#include <memory>
#include <string>

#include "host/window.h"
#include "host/window/window_host.h"

extern "C" int MorvanteRunWindow(const host::Options& options, const host::ProgramEntry& program) {
  std::string error;
  std::unique_ptr<host::WindowHost> window = host::WindowHost::Open(options, &error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  host::RunResult run = host::RunOnHost(*window, options.machine, program, !options.screenshot.empty());
  window.reset();  // the window closes and the display is as it was before the run
  return host::FinishRun(options, run.status, run.screen, run.tones);
}
