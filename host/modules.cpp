/*
 * Locates a shared object near the executable and resolves one symbol in it.
 */
#include "host/modules.h"

#include <dlfcn.h>

#include <system_error>

namespace host {

std::filesystem::path FindModule(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A bare name leaves the search to dlopen's own library path.
  if (ec) return name;
  const std::filesystem::path dir = exe.parent_path();
  const std::filesystem::path candidates[] = {dir / name, dir / MORVANTE_MODULE_DIR / name};
  for (const std::filesystem::path& p : candidates) {
    if (std::filesystem::exists(p, ec)) return p;
  }
  return candidates[1];
}

void* LoadModuleEntry(const std::string& name, const char* entry, std::string& why) {
  const std::filesystem::path module = FindModule(name);
  // RTLD_NOW makes unresolved functions fail here, not in the middle of a run.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* found = handle != nullptr ? dlsym(handle, entry) : nullptr;
  if (found == nullptr) {
    // The message is copied before dlclose, which may overwrite it.
    const char* error = dlerror();
    why = error != nullptr ? error : module.string();
    if (handle != nullptr) dlclose(handle);
  }
  return found;
}

}  // namespace host
