#pragma once
// The user's own icon library for --library: the folder $XDG_DATA_HOME/morvante/icons
// (~/.local/share/morvante/icons when XDG_DATA_HOME is unset, empty or not an absolute
// path, as the XDG base directories have it), made on the first start with the sample
// icons copied into it. And what the command line takes from the process around it.
#include <filesystem>
#include <string>

namespace host {

struct Environment {
  std::filesystem::path home;       // $HOME; empty when unset
  std::filesystem::path data_home;  // $XDG_DATA_HOME; empty when unset
  std::filesystem::path samples;    // the sample icons a new library starts with; empty: none
  int columns = 0;                  // the terminal's width for --help; 0: no terminal
  // Set for the process's own environment: `samples` and `columns` are left empty and
  // looked up where a run needs them (--library, --help), for each takes host calls
  // that every other run would pay for (SamplesOf, ColumnsOf).
  bool look_up = false;
};

// The environment of this process: HOME and XDG_DATA_HOME, the rest to be looked up.
Environment ProcessEnvironment();
// The samples of `env`: for the process's own, the installed samples found from the
// executable's place (FindSamples).
std::filesystem::path SamplesOf(const Environment& env);
// The terminal width of `env`: for the process's own, that of the terminal on stdout
// (COLUMNS when it is not one).
int ColumnsOf(const Environment& env);

// The samples beside an executable in `exe_dir`: share/morvante/samples of the install
// prefix (exe_dir/../share/morvante/samples), else the samples folder of the build tree
// that scripts/run makes (exe_dir/samples); empty when there are none.
std::filesystem::path FindSamples(const std::filesystem::path& exe_dir);

// The library's folder; empty when HOME is needed and is not an absolute path.
std::filesystem::path LibraryFolder(const Environment& env);

// Makes the library's folder when it is not there yet, with everything of `samples`
// (when not empty) copied into it; an existing library is left as it is. The new
// library is filled beside its place and then moved there, so that a failure leaves
// no half-filled library behind. Returns "" or what went wrong.
std::string MakeLibrary(const std::filesystem::path& folder, const std::filesystem::path& samples);

}  // namespace host
