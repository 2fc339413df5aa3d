#pragma once
// The executable's modules, loaded only when a run needs them: the window front end
// (morvante-window.so) and the PNG writer (morvante-png.so). Each lies beside the
// executable in the build tree, or in lib/morvante/ under the install prefix (relative
// to the executable's bin/).
#include <filesystem>
#include <string>

namespace host {

// Where the module of that file name is; the install prefix's place when it is in
// neither.
std::filesystem::path FindModule(const std::string& name);

// Loads the module and returns its entry of that name, or nullptr with `why` saying
// what failed (the dynamic loader's message). A module once loaded stays loaded to the
// end of the process.
void* LoadModuleEntry(const std::string& name, const char* entry, std::string& why);

}  // namespace host
