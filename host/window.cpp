#include "host/window.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/stop_signals.h"

namespace host {
namespace {

constexpr const char* kModuleName = "morvante-window.so";

// Where the module is: beside the executable (the build tree), else in the install
// prefix's module directory relative to the executable's own directory.
std::filesystem::path FindModule() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return kModuleName;
  const std::filesystem::path dir = exe.parent_path();
  const std::filesystem::path candidates[] = {dir / kModuleName, dir / MORVANTE_MODULE_DIR / kModuleName};
  for (const std::filesystem::path& p : candidates) {
    if (std::filesystem::exists(p, ec)) return p;
  }
  return candidates[1];
}

}  // namespace

int RunWindow(const Options& options, const ProgramEntry& program) {
  // SIGHUP, SIGTERM and Ctrl+C end the run as closing the window does from here on:
  // loading the window and starting SDL can take a second, and a signal meanwhile ends
  // the run at the program's first wait instead of killing the process.
  CatchStopSignals();
  const std::filesystem::path module = FindModule();
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = handle != nullptr ? dlsym(handle, kWindowEntryName) : nullptr;
  if (entry == nullptr) {
    const char* why = dlerror();
    RestoreStopSignals();
    std::fprintf(stderr, "morvante: the window front end cannot be loaded (%s); run with --headless to do without it\n",
                 why != nullptr ? why : module.c_str());
    if (handle != nullptr) dlclose(handle);
    return 2;
  }
  const int status = reinterpret_cast<WindowEntry*>(entry)(options, program);
  RestoreStopSignals();
  // The module stays loaded to the end of the process: unloading SDL's libraries buys
  // nothing when the process ends next.
  return status;
}

}  // namespace host
