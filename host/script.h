#pragma once
// The headless script: one command a line, turned into a list of input actions, each
// at a moment of program time counted from the start of the run.
//
//   move X Y                       pointer to (X, Y)
//   down left|right|both           those buttons go down
//   up [left|right|both]           those buttons (default all) go up
//   wait S                         the program runs for S seconds
//   click X Y [left|right]         move X Y, down, wait 0.05, up, wait 0.6
//   drag X1 Y1 X2 Y2 [left|right]  move X1 Y1, down, wait 0.4, move X2 Y2, wait 0.3, up, wait 1.5
//   type TEXT                      each character of TEXT as a key, 0.05 s apart
//   key NAME                       one named key, then 0.05 s
//   shot FILE                      the screen as it shows now, as PNG
//
// A line whose first non-blank character is # is a comment, and so is the rest of any
// line from a # on, except after type: its text is the rest of the line exactly as
// written (after the one blank that ends the word type), so that it can hold #.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ScriptAction {
  enum class Kind { kMove, kDown, kUp, kKey, kShot };
  Kind kind = Kind::kMove;
  int64_t at_us = 0;    // program time since the start of the run
  int x = 0;            // kMove
  int y = 0;            // kMove
  uint8_t buttons = 0;  // kDown, kUp: bit 0 left, bit 1 right
  uint8_t character = 0;  // kKey
  uint8_t scan_code = 0;  // kKey
  std::filesystem::path path;  // kShot, absolute
  int line = 0;                // the script line it comes from
  friend bool operator==(const ScriptAction&, const ScriptAction&) = default;
};

struct Script {
  std::vector<ScriptAction> actions;  // in order of time
  int64_t end_us = 0;                 // the end of the last command, its waits included
};

struct ScriptParse {
  Script script;
  int error_line = 0;  // 0 when the text is a good script
  std::string error;   // what is wrong with that line
  bool ok() const { return error_line == 0; }
};

// The longest run a script may ask for, in program time: one hour.
inline constexpr int64_t kMaxScript_us = 3600LL * 1000000;
// Bounds on the work and memory a script may ask of the parser, far above what an
// hour's script needs: a longer line, or a script of more actions, is a bad line. Typing
// a line of the longest length takes under four minutes; an hour holds 72000 keys.
inline constexpr size_t kMaxScriptLine = 4096;
inline constexpr size_t kMaxScriptActions = 100000;

// Parses the bytes of a script; relative shot paths are taken from base_dir.
ScriptParse ParseScript(std::string_view text, const std::filesystem::path& base_dir);

}  // namespace host
