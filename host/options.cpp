#include "host/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <new>

#include "host/help_format.h"
#include "host/printable.h"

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
  if (const char letter = pc::ReadDriveLetter(text, lowest, highest); letter != 0) return letter;
  std::string message = std::string(option) + ": \"" + text + "\" is not a drive letter from " + lowest + " to " + highest;
  // A and B are the diskette drives, which --floppy sets up.
  if (const char floppy = pc::ReadDriveLetter(text, 'A', 'B'); floppy != 0 && lowest > 'B') {
    message += std::string(" (") + floppy + ": is a diskette drive: --floppy " + floppy + "=DIR)";
  }
  throw BadInput{message};
}

fs::path Directory(const std::string& text, const fs::path& start_dir, const char* option) {
  if (text.empty()) throw BadInput{std::string(option) + ": the directory is missing"};
  const fs::path path = (start_dir / text).lexically_normal();
  if (const std::string problem = pc::DirectoryProblem(path); !problem.empty()) {
    throw BadInput{std::string(option) + ": " + text + ": " + problem};
  }
  return path;
}

// One --drive or --floppy, added to the drive list under the rules of pc/dos/config.h.
void AddDrive(pc::DosConfig& config, const std::string& text, bool floppy, const fs::path& start_dir) {
  const char* option = floppy ? "--floppy" : "--drive";
  const size_t eq = text.find('=');
  if (!floppy && eq == std::string::npos) throw BadInput{"--drive: \"" + text + "\" is not L=DIR"};
  pc::DriveMapping m;
  m.floppy = floppy;
  m.letter = DriveLetter(text.substr(0, eq), option, pc::LowestLetter(floppy), pc::HighestLetter(floppy));
  if (eq != std::string::npos) m.directory = Directory(text.substr(eq + 1), start_dir, option);
  if (const std::string problem = pc::DriveProblem(config, m); !problem.empty()) {
    throw BadInput{std::string(option) + ": " + problem};
  }
  config.drives.push_back(m);
}

// The folders given as arguments, as C:, D:, ... in order, skipping the letters that
// --drive took; what is wrong with one is told as for --drive, without the option.
void AddFolders(pc::DosConfig& config, const std::vector<std::string>& folders, const fs::path& start_dir) {
  char letter = pc::LowestLetter(false);
  for (const std::string& text : folders) {
    if (text.empty()) throw BadInput{"a folder argument is empty"};
    const fs::path path = (start_dir / text).lexically_normal();
    if (const std::string problem = pc::DirectoryProblem(path); !problem.empty()) throw BadInput{text + ": " + problem};
    pc::DriveMapping m;
    m.directory = path;
    for (;; ++letter) {
      if (letter > pc::HighestLetter(false)) {
        throw BadInput{text + ": no drive letter is left for it (C to Z are all taken)"};
      }
      m.letter = letter;
      if (pc::DriveProblem(config, m).empty()) break;
    }
    config.drives.push_back(m);
    ++letter;
  }
}

// --library without folders or --drive: C: the user's icon library, made with the
// samples on the first start, and D: the home folder. MORVINFO.DAT then lives in the
// library, since C: is the current drive.
void AddLibrary(pc::DosConfig& config, const Environment& env) {
  const fs::path folder = LibraryFolder(env);
  if (folder.empty() || !env.home.is_absolute()) {
    throw BadInput{"--library: HOME is not set to an absolute path, so the library and D: have no place"};
  }
  if (const std::string problem = MakeLibrary(folder, SamplesOf(env)); !problem.empty()) {
    throw BadInput{"--library: " + problem};
  }
  if (const std::string problem = pc::DirectoryProblem(folder); !problem.empty()) {
    throw BadInput{"--library: " + folder.string() + ": " + problem};
  }
  const fs::path home = env.home.lexically_normal();
  if (const std::string problem = pc::DirectoryProblem(home); !problem.empty()) {
    throw BadInput{"--library: the home folder " + home.string() + ": " + problem};
  }
  pc::DriveMapping c, d;
  c.letter = 'C';
  c.directory = folder.lexically_normal();
  d.letter = 'D';
  d.directory = home;
  config.drives.push_back(c);
  config.drives.push_back(d);
}

// --right L: a mapped drive that holds a directory.
char RightDrive(const pc::DosConfig& config, const std::string& text) {
  const char letter = DriveLetter(text, "--right", 'A', 'Z');
  for (const pc::DriveMapping& m : config.drives) {
    if (m.letter != letter) continue;
    if (m.directory.empty()) throw BadInput{std::string("--right: drive ") + letter + ": is an empty diskette drive"};
    return letter;
  }
  throw BadInput{std::string("--right: drive ") + letter + ": is not mapped"};
}

// --drive, --floppy and --read-only take one value each time they are given, so that a
// folder can follow one. The words after a value that have the form of another value
// (L=DIR, L[=DIR], L) go on being values of that option, as they always were
// ("--drive C=a D=b"); the first word of another form ends them. The words come back
// with the option's name before each such value, the program's name left out; the
// words after "--" are folders, whatever they look like.
struct Words {
  std::vector<std::string> words;
  std::vector<std::string> folders;
};

Words OneValueEach(int argc, const char* const* argv) {
  const auto shaped = [](const std::string& option, const std::string& word) {
    const bool letter = !word.empty() && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'));
    const bool eq = word.size() >= 2 && word[1] == '=';
    if (option == "--drive") return letter && eq;
    if (option == "--floppy") return letter && (word.size() == 1 || eq);
    return letter && word.size() == 1;
  };
  Words result;
  std::vector<std::string>& words = result.words;
  std::string taking;  // the option whose values the next words may be
  bool value_next = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--" && !value_next) {
      result.folders.assign(argv + i + 1, argv + argc);
      break;
    }
    if (value_next) {
      words.push_back(word);
      value_next = false;
      if (!word.empty() && word[0] == '-') taking.clear();
      continue;
    }
    std::string option;
    for (const char* name : {"--drive", "--floppy", "--read-only"}) {
      if (word == name || word.rfind(std::string(name) + "=", 0) == 0) option = name;
    }
    if (!option.empty()) {
      words.push_back(word);
      taking = option;
      value_next = word == option;
      continue;
    }
    if (!taking.empty() && shaped(taking, word)) {
      words.push_back(taking);
      words.push_back(word);
      continue;
    }
    words.push_back(word);
    taking.clear();
  }
  return result;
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
  if (text.empty()) throw BadInput{std::string(option) + ": the file name is empty"};
  const fs::path path = (start_dir / text).lexically_normal();
  if (const std::string problem = OutputProblem(path); !problem.empty()) {
    throw BadInput{std::string(option) + ": " + text + ": " + problem};
  }
  return path;
}

// A script for an hour of program time is far smaller than this; a larger one, or a
// device without end such as /dev/zero, is refused instead of read until memory runs out.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// The script's descriptor, closed however its read ends.
struct ScriptFd {
  int fd;
  ~ScriptFd() { ::close(fd); }
};

std::string ReadScript(const std::string& text, const fs::path& start_dir) {
  if (text.empty()) throw BadInput{"--script: the file name is empty"};
  const fs::path path = (start_dir / text).lexically_normal();
  // Read with the system's calls rather than a file stream, whose setting up costs a
  // short run more than the read (a pipe, as from <(...), is read to its end as well).
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw BadInput{"--script: " + text + ": cannot be read"};
  const ScriptFd closing{fd};
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) throw BadInput{"--script: " + text + ": is a directory"};
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw BadInput{"--script: " + text + ": cannot be read"};
    if (got == 0) return bytes;
    bytes.append(chunk, static_cast<size_t>(got));
    if (bytes.size() > kMaxScriptBytes) throw BadInput{"--script: " + text + ": is larger than 16 MiB"};
  }
}

// CLI11 reports some errors over several lines; the command line answers in one.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// CLI11's messages in the command line's own form where it has one, which starts with
// the option the message is about.
std::string CliMessage(const std::string& what) {
  // "Could not convert: --mute = xx" (a flag given a value it does not take).
  const std::string convert = "Could not convert: ";
  if (what.rfind(convert, 0) == 0) {
    const size_t eq = what.find(" = ", convert.size());
    if (eq != std::string::npos) {
      return what.substr(convert.size(), eq - convert.size()) + ": \"" + what.substr(eq + 3) +
             "\" is not a value it takes";
    }
  }
  // "--scale: 1 required N missing" (an option at the end without its value).
  const std::string required = ": 1 required ", missing = " missing";
  if (const size_t at = what.find(required); at != std::string::npos && what.size() > missing.size() &&
                                              what.compare(what.size() - missing.size(), missing.size(), missing) == 0) {
    const size_t type = at + required.size();
    return what.substr(0, at) + ": the value " + what.substr(type, what.size() - missing.size() - type) +
           " is missing";
  }
  return what;
}

// A word on the command line that is no option of morvante's (every other word is a
// folder).
std::string NotAnOption(const std::string& word) { return word + ": not an option of morvante"; }

// --scale: decimal digits only, so that "0x10", "1e3", " 5" and "+5" are refused
// rather than read as something else; a minus sign before digits reads as below 1.
int Scale(const std::string& text) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw BadInput{"--scale: \"" + text + "\" is not a whole number in decimal digits"};
  }
  int value = 0;
  for (char c : digits) {
    value = std::min(value * 10 + (c - '0'), kLargestScale + 1);
  }
  const std::string range = "the scale is from 1 to " + std::to_string(kLargestScale);
  if (negative || value < 1) throw BadInput{"--scale " + text + ": " + range};
  if (value > kLargestScale) {
    throw BadInput{"--scale " + text + ": " + range + " (a larger one makes the window wider than " +
                   std::to_string(kWidestWindow) + " pixels, more than SDL opens)"};
  }
  return value;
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

namespace {

ParsedOptions Exit(int status, std::string output) {
  ParsedOptions result;
  result.outcome = ParsedOptions::Outcome::kExit;
  result.status = status;
  result.output = std::move(output);
  return result;
}

// One line of bad input, with every character from outside escaped.
ParsedOptions Refuse(const std::string& message) { return Exit(2, "morvante: " + Printable(message)); }

ParsedOptions Parse(int argc, const char* const* argv, const fs::path& start_dir, const Environment& env) {
  ParsedOptions result;
  Options& o = result.options;

  CLI::App app{"MORVANTE: a mouse-driven manager for 32 x 32 icon files, on its own small PC.", "morvante"};
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", kVersion, "print the version and exit");
  app.footer(
      "Without a folder, --drive or --library, C: is the current directory. --library without a folder or "
      "--drive: C: is the icon library $XDG_DATA_HOME/morvante/icons (~/.local/share/morvante/icons), made "
      "with the sample icons on the first start, and D: the home folder. --script and --clock need --headless; "
      "without --script a headless run ends once the program waits for the mouse in its main "
      "loop (or after 60 s of program time). --screenshot and --tones work in the window too.\n"
      "Exit status: 0 after the exit button, the missing-mouse screen, a closed window or the "
      "end of a script; 1 after the settings-file failure screen; 2 for a bad command line.");
  // A word that is no option is refused below in the command line's own words.
  app.allow_extras();

  std::vector<std::string> folders, drives, floppies, read_only;
  std::string scale, script, screenshot, tones, clock = "12:00:00", right;
  bool no_mouse = false, library = false;
  app.add_option("FOLDER", folders,
                 "the folders as drives C:, D:, ... in order, skipping the letters that --drive takes");
  app.add_option("--drive", drives, "host directory DIR as drive L (C to Z); repeatable")
      ->type_name("L=DIR")
      ->allow_extra_args(false);
  app.add_option("--floppy", floppies, "A or B as a diskette drive, empty (not ready) or holding DIR")
      ->type_name("L[=DIR]")
      ->allow_extra_args(false);
  app.add_option("--read-only", read_only, "drive L is write-protected")->type_name("L")->allow_extra_args(false);
  app.add_flag("--library", library,
               "without a folder or --drive: C: is the icon library, D: the home folder (see below)");
  app.add_flag("--trash", o.machine.dos.trash, "deleted and replaced icons go to the desktop's Trash");
  CLI::Option* right_option =
      app.add_option("--right", right, "the right pane starts on drive L (default: the current drive, as the left)")
          ->type_name("L");
  app.add_flag("--no-mouse", no_mouse, "start as on a PC without a mouse driver");
  CLI::Option* scale_option =
      app.add_option("--scale", scale, "window scale (default: the largest whole factor that fits the display)")
          ->type_name("N");
  app.add_flag("--fullscreen", o.fullscreen, "start full screen (Alt+Enter toggles)");
  app.add_flag("--mute", o.mute, "no sound");
  CLI::Option* headless = app.add_flag("--headless", o.headless, "no window and no sound device");
  CLI::Option* script_option =
      app.add_option("--script", script, "feed input from FILE (headless)")->type_name("FILE")->needs(headless);
  CLI::Option* screenshot_option =
      app.add_option("--screenshot", screenshot, "write the screen as PNG when the run ends")->type_name("FILE");
  CLI::Option* tones_option =
      app.add_option("--tones", tones, "write every tone and silence played")->type_name("FILE");
  app.add_option("--clock", clock, "time of day at which the headless clock starts (default 12:00:00)")
      ->type_name("HH:MM:SS")
      ->needs(headless);

  try {
    Words words = OneValueEach(argc, argv);
    // CLI11 takes the words last first.
    std::reverse(words.words.begin(), words.words.end());
    app.parse(words.words);
    folders.insert(folders.end(), words.folders.begin(), words.folders.end());
  } catch (const CLI::CallForHelp&) {
    app.formatter(HelpFormatter(ColumnsOf(env)));
    return Exit(0, app.help());
  } catch (const CLI::CallForVersion&) {
    return Exit(0, std::string(kVersion) + "\n");
  } catch (const CLI::ParseError& e) {
    return Refuse(CliMessage(OneLine(e.what())) + " (see morvante --help)");
  }
  if (const std::vector<std::string> extras = app.remaining(); !extras.empty()) {
    return Refuse(NotAnOption(extras.front()) + " (see morvante --help)");
  }

  try {
    o.machine.mouse = !no_mouse;
    if (scale_option->count() > 0) o.scale = Scale(scale);
    const int clock_s = TimeOfDay(clock);
    if (clock_s < 0) throw BadInput{"--clock: \"" + clock + "\" is not a time of day HH:MM:SS"};
    o.clock_s = clock_s;

    pc::DosConfig& dos = o.machine.dos;
    for (const std::string& d : drives) AddDrive(dos, d, false, start_dir);
    for (const std::string& f : floppies) AddDrive(dos, f, true, start_dir);
    AddFolders(dos, folders, start_dir);
    if (library && drives.empty() && folders.empty()) AddLibrary(dos, env);
    pc::AddDefaultDrive(dos, start_dir.lexically_normal());
    for (const std::string& r : read_only) {
      const char letter = DriveLetter(r, "--read-only", 'A', 'Z');
      if (const std::string problem = pc::SetReadOnly(dos, letter); !problem.empty()) {
        throw BadInput{"--read-only: " + problem};
      }
    }
    // In letter order, as DOS counts its drives.
    std::sort(dos.drives.begin(), dos.drives.end(),
              [](const pc::DriveMapping& a, const pc::DriveMapping& b) { return a.letter < b.letter; });
    if (right_option->count() > 0) o.right_drive = RightDrive(dos, right);

    if (!screenshot.empty() || screenshot_option->count() > 0)
      o.screenshot = OutputFile(screenshot, start_dir, "--screenshot");
    if (!tones.empty() || tones_option->count() > 0) o.tones = OutputFile(tones, start_dir, "--tones");

    if (script_option->count() > 0) {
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
    return Refuse(bad.message);
  }
  return result;
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv, const fs::path& start_dir, const Environment& env) {
  // Whatever fails while the run is set up (memory, the file system) is one line of
  // bad input like the rest, never an exception out of main.
  try {
    return Parse(argc, argv, start_dir, env);
  } catch (const std::bad_alloc&) {
    return Refuse("not enough memory to set up the run");
  } catch (const std::exception& e) {
    return Refuse(OneLine(e.what()));
  }
}

}  // namespace host
