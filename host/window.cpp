#include "host/window.h"

#include <cstdio>
#include <string>

#include "host/modules.h"
#include "host/stop_signals.h"

namespace host {
namespace {

constexpr const char* kModuleName = "morvante-window.so";

}  // namespace

int RunWindow(const Options& options, const ProgramEntry& program) {
  // SIGHUP, SIGTERM and Ctrl+C end the run as closing the window does from here on:
  // loading the window and starting SDL can take a second, and a signal meanwhile ends
  // the run at the program's first wait instead of killing the process.
  CatchStopSignals();
  std::string why;
  void* entry = LoadModuleEntry(kModuleName, kWindowEntryName, why);
  if (entry == nullptr) {
    RestoreStopSignals();
    std::fprintf(stderr, "morvante: the window front end cannot be loaded (%s); run with --headless to do without it\n",
                 why.c_str());
    return 2;
  }
  const int status = reinterpret_cast<WindowEntry*>(entry)(options, program);
  RestoreStopSignals();
  // The module stays loaded to the end of the process: unloading SDL's libraries buys
  // nothing when the process ends next.
  return status;
}

}  // namespace host
