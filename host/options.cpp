#include "host/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVersion = "morvante 1.00";
// SDL opens no window wider or higher than 16384 pixels: 25 times 640 is the most.
constexpr int kWidestWindow = 16384;
constexpr int kLargestScale = kWidestWindow / 640;

struct BadInput {
  std::string message;
};

char DriveLetter(const std::string& text, const char* option, char lowest, char highest) {
  if (text.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (c >= lowest && c <= highest) return c;
  }
  throw BadInput{std::string(option) + ": \"" + text + "\" is not a drive letter from " + lowest + " to " + highest};
}

fs::path Directory(const std::string& text, const fs::path& start_dir, const char* option) {
  if (text.empty()) throw BadInput{std::string(option) + ": the directory is missing"};
  const fs::path path = (start_dir / text).lexically_normal();
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) throw BadInput{std::string(option) + ": " + text + ": no such directory"};
  if (!fs::is_directory(status)) throw BadInput{std::string(option) + ": " + text + ": not a directory"};
  return path;
}

// What stands in the way of writing an output file, or "": its directory must be
// there, so that the run does not end in a failure to write it.
std::string OutputProblem(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "is a directory";
  if (!fs::is_directory(path.parent_path(), ec)) return "its directory does not exist";
  return "";
}

fs::path OutputFile(const std::string& text, const fs::path& start_dir, const char* option) {
  if (text.empty()) throw BadInput{std::string(option) + ": the file name is missing"};
  const fs::path path = (start_dir / text).lexically_normal();
  if (const std::string problem = OutputProblem(path); !problem.empty()) {
    throw BadInput{std::string(option) + ": " + text + ": " + problem};
  }
  return path;
}

// A script for an hour of program time is far smaller than this; a larger one, or a
// device without end such as /dev/zero, is refused instead of read until memory runs out.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

std::string ReadScript(const std::string& text, const fs::path& start_dir) {
  const fs::path path = (start_dir / text).lexically_normal();
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw BadInput{"--script: " + text + ": is a directory"};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BadInput{"--script: " + text + ": cannot be read"};
  std::string bytes;
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMaxScriptBytes) throw BadInput{"--script: " + text + ": is larger than 16 MiB"};
  }
  if (in.bad()) throw BadInput{"--script: " + text + ": cannot be read"};
  return bytes;
}

// CLI11 reports some errors over several lines; the command line answers in one.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

int TimeOfDay(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return -1;
  int parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    const char a = text[i * 3], b = text[i * 3 + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    parts[i] = (a - '0') * 10 + (b - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return -1;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

ParsedOptions ParseOptions(int argc, const char* const* argv, const fs::path& start_dir) {
  ParsedOptions result;
  Options& o = result.options;

  CLI::App app{"MORVANTE: a mouse-driven manager for 32 x 32 icon files, on its own small PC.", "morvante"};
  app.set_version_flag("--version", kVersion);
  app.footer(
      "Without --drive, C: is the current directory. --script and --clock need --headless; "
      "without --script a headless run ends once the program waits for the mouse in its main "
      "loop (or after 60 s of program time). --screenshot and --tones work in the window too.\n"
      "Exit status: 0 after the exit button, the missing-mouse screen, a closed window or the "
      "end of a script; 1 after the settings-file failure screen; 2 for a bad command line.");

  std::vector<std::string> drives, floppies, read_only;
  std::string script, screenshot, tones, clock = "12:00:00";
  bool no_mouse = false;
  int scale = 0;
  app.add_option("--drive", drives, "host directory DIR as drive L (C to Z); repeatable")->type_name("L=DIR");
  app.add_option("--floppy", floppies, "A or B as a diskette drive, empty (not ready) or holding DIR")
      ->type_name("L[=DIR]");
  app.add_option("--read-only", read_only, "drive L is write-protected")->type_name("L");
  app.add_flag("--no-mouse", no_mouse, "start as on a PC without a mouse driver");
  app.add_option("--scale", scale, "window scale (default: the largest whole factor that fits the display)")
      ->type_name("N");
  app.add_flag("--fullscreen", o.fullscreen, "start full screen (Alt+Enter toggles)");
  app.add_flag("--mute", o.mute, "no sound");
  CLI::Option* headless = app.add_flag("--headless", o.headless, "no window and no sound device");
  app.add_option("--script", script, "feed input from FILE (headless)")->type_name("FILE")->needs(headless);
  app.add_option("--screenshot", screenshot, "write the screen as PNG when the run ends")->type_name("FILE");
  app.add_option("--tones", tones, "write every tone and silence played")->type_name("FILE");
  app.add_option("--clock", clock, "time of day at which the headless clock starts (default 12:00:00)")
      ->type_name("HH:MM:SS")
      ->needs(headless);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.outcome = ParsedOptions::Outcome::kExit;
    result.output = app.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.outcome = ParsedOptions::Outcome::kExit;
    result.output = std::string(kVersion) + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    result.outcome = ParsedOptions::Outcome::kExit;
    result.status = 2;
    result.output = "morvante: " + OneLine(e.what()) + " (see morvante --help)";
    return result;
  }

  try {
    o.machine.mouse = !no_mouse;
    if (app.count("--scale") > 0 && scale < 1) throw BadInput{"--scale: " + std::to_string(scale) + " is below 1"};
    if (scale > kLargestScale) {
      throw BadInput{"--scale: " + std::to_string(scale) + " makes the window wider than " +
                     std::to_string(kWidestWindow) + " pixels (" + std::to_string(kLargestScale) + " at the most)"};
    }
    o.scale = scale;
    const int clock_s = TimeOfDay(clock);
    if (clock_s < 0) throw BadInput{"--clock: \"" + clock + "\" is not a time of day HH:MM:SS"};
    o.clock_s = clock_s;

    std::map<char, pc::DriveMapping> mapped;
    for (const std::string& d : drives) {
      const size_t eq = d.find('=');
      if (eq == std::string::npos) throw BadInput{"--drive: \"" + d + "\" is not L=DIR"};
      pc::DriveMapping m;
      m.letter = DriveLetter(d.substr(0, eq), "--drive", 'C', 'Z');
      m.directory = Directory(d.substr(eq + 1), start_dir, "--drive");
      if (!mapped.emplace(m.letter, m).second) throw BadInput{std::string("--drive: ") + m.letter + ": is given twice"};
    }
    for (const std::string& f : floppies) {
      const size_t eq = f.find('=');
      pc::DriveMapping m;
      m.floppy = true;
      m.letter = DriveLetter(f.substr(0, eq), "--floppy", 'A', 'B');
      if (eq != std::string::npos) m.directory = Directory(f.substr(eq + 1), start_dir, "--floppy");
      if (!mapped.emplace(m.letter, m).second) throw BadInput{std::string("--floppy: ") + m.letter + ": is given twice"};
    }
    if (drives.empty()) {
      pc::DriveMapping c;
      c.letter = 'C';
      c.directory = start_dir.lexically_normal();
      mapped.emplace('C', c);
    }
    for (const std::string& r : read_only) {
      const char letter = DriveLetter(r, "--read-only", 'A', 'Z');
      auto it = mapped.find(letter);
      if (it == mapped.end()) throw BadInput{std::string("--read-only: drive ") + letter + ": is not mapped"};
      it->second.read_only = true;
    }
    for (auto& [letter, m] : mapped) o.machine.dos.drives.push_back(m);

    if (!screenshot.empty() || app.count("--screenshot") > 0) o.screenshot = OutputFile(screenshot, start_dir, "--screenshot");
    if (!tones.empty() || app.count("--tones") > 0) o.tones = OutputFile(tones, start_dir, "--tones");

    if (app.count("--script") > 0) {
      const std::string bytes = ReadScript(script, start_dir);
      ScriptParse parse = ParseScript(bytes, start_dir);
      if (!parse.ok()) {
        throw BadInput{"--script: " + script + " line " + std::to_string(parse.error_line) + ": " + parse.error};
      }
      for (const ScriptAction& a : parse.script.actions) {
        if (a.kind != ScriptAction::Kind::kShot) continue;
        if (const std::string problem = OutputProblem(a.path); !problem.empty()) {
          throw BadInput{"--script: " + script + " line " + std::to_string(a.line) + ": shot " + a.path.string() +
                         ": " + problem};
        }
      }
      o.has_script = true;
      o.script = std::move(parse.script);
    }
  } catch (const BadInput& bad) {
    result.outcome = ParsedOptions::Outcome::kExit;
    result.status = 2;
    result.output = "morvante: " + OneLine(bad.message);
  }
  return result;
}

}  // namespace host
