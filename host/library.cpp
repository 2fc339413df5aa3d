/*
 * Gathers what the command line takes from its surroundings and creates the icon library on disk.
 * An Environment with look_up set is resolved lazily through SamplesOf and ColumnsOf; otherwise
 * its own fields are the answer. LibraryFolder picks the place, and MakeLibrary fills a sibling
 * folder and renames it into that place.
 */
#include "host/library.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace host {
namespace {

namespace fs = std::filesystem;

fs::path Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? fs::path(value) : fs::path();
}

int TerminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  // Text that is not a number gives 0 from atoi, which HelpFormatter takes as an unknown width.
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr) return std::atoi(columns);
  return 0;
}

}  // namespace

Environment ProcessEnvironment() {
  Environment env;
  env.home = Variable("HOME");
  env.data_home = Variable("XDG_DATA_HOME");
  env.look_up = true;
  return env;
}

fs::path SamplesOf(const Environment& env) {
  if (!env.look_up) return env.samples;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : FindSamples(exe.parent_path());
}

int ColumnsOf(const Environment& env) { return env.look_up ? TerminalColumns() : env.columns; }

fs::path FindSamples(const fs::path& exe_dir) {
  std::error_code ec;
  // For /usr/bin this tries /usr/share/morvante/samples, then /usr/bin/samples.
  for (const fs::path& candidate : {exe_dir.parent_path() / "share/morvante/samples", exe_dir / "samples"}) {
    if (fs::is_directory(candidate, ec)) return candidate;
  }
  return {};
}

fs::path LibraryFolder(const Environment& env) {
  // An empty path is not absolute, so this one test also covers an unset variable.
  if (env.data_home.is_absolute()) return env.data_home / "morvante/icons";
  if (!env.home.is_absolute()) return {};
  return env.home / ".local/share/morvante/icons";
}

std::string MakeLibrary(const fs::path& folder, const fs::path& samples) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return "";
  if (fs::exists(folder, ec)) return folder.string() + ": not a directory";
  fs::create_directories(folder.parent_path(), ec);
  if (ec) return folder.parent_path().string() + ": cannot be made: " + ec.message();
  // A name of its own for each process, so that two first starts at once never fill
  // the same folder; the first to finish gives the library, the other removes its copy.
  const fs::path making = folder.parent_path() / (".icons-" + std::to_string(getpid()));
  // A process that died earlier with the same id may have left a partial copy here.
  fs::remove_all(making, ec);
  fs::create_directory(making, ec);
  if (ec) return making.string() + ": cannot be made: " + ec.message();
  if (!samples.empty()) {
    fs::copy(samples, making, fs::copy_options::recursive, ec);
    if (ec) {
      std::error_code ignored;
      fs::remove_all(making, ignored);
      return "the samples cannot be copied from " + samples.string() + ": " + ec.message();
    }
  }
  // Renaming onto a folder that already has content fails; if another start put the library there
  // meanwhile, that counts as success. The cleanup uses its own error code so that ec keeps the
  // rename's reason for the message.
  fs::rename(making, folder, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove_all(making, ignored);
    if (!fs::is_directory(folder, ignored)) return folder.string() + ": cannot be made: " + ec.message();
  }
  return "";
}

}  // namespace host
