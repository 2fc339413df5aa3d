#pragma once
// The command line: every option of morvante, checked before anything starts. A bad
// option, a drive directory or folder argument that is missing or not a directory, an
// unreadable or bad
// script, a --clock that is not a time of day or a --scale below 1 (or above 25: a window
// wider than SDL opens, or not in decimal digits) is reported in one line, and the run
// does not start (status 2). So is any other failure while the run is set up, running out
// of memory included. Every character from outside shows escaped in that line (\x1b).
#include <filesystem>
#include <string>
#include <vector>

#include "host/library.h"
#include "host/script.h"
#include "pc/machine.h"

namespace host {

struct Options {
  pc::MachineConfig machine;
  int scale = 0;  // 0: the largest whole factor that fits the display
  bool fullscreen = false;
  bool mute = false;
  bool headless = false;
  bool has_script = false;
  Script script;                       // parsed from --script
  std::filesystem::path screenshot;    // empty: none
  std::filesystem::path tones;         // empty: none
  double clock_s = 12 * 3600.0;        // headless start time, seconds since midnight
  char right_drive = 0;                // --right: the drive the right pane starts on; 0: the current one
};

struct ParsedOptions {
  enum class Outcome { kRun, kExit };
  Outcome outcome = Outcome::kRun;
  Options options;
  int status = 0;       // for kExit: 0 after --help or --version, 2 after a bad command line
  std::string output;   // for kExit: the help or version text (stdout) or the one error line (stderr)
};

// Parses argv (argv[0] is the program's name); relative paths are taken from start_dir.
// The environment gives --library its places and --help its width; --library makes
// the library's folder here when it is missing (see library.h).
ParsedOptions ParseOptions(int argc, const char* const* argv, const std::filesystem::path& start_dir,
                           const Environment& env = {});

// "HH:MM:SS" as seconds since midnight, or -1 when it is not a time of day.
int TimeOfDay(const std::string& text);

}  // namespace host
