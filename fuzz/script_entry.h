#pragma once
// The headless script from outside: any bytes parse to a script or to one error on a
// line of the text, and a script that parses keeps its own rules: actions in order of
// time, none after the end, no run longer than an hour and no more actions than the bound.
#include <algorithm>

#include "fuzz/scratch.h"
#include "host/script.h"

namespace fuzz {

inline std::string Script(const uint8_t* data, size_t size) {
  const std::string_view text = Bytes(data, size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  const host::ScriptParse parse = host::ParseScript(text, "/fuzz/base");
  if (!parse.ok()) {
    if (parse.error_line < 1 || parse.error_line > lines) return "an error on a line the text does not have";
    return parse.error.empty() ? "an error without a message" : "";
  }
  const host::Script& s = parse.script;
  if (s.end_us < 0 || s.end_us > host::kMaxScript_us) return "a script longer than an hour was accepted";
  if (s.actions.size() > host::kMaxScriptActions) return "a script of too many actions was accepted";
  int64_t previous = 0;
  for (const host::ScriptAction& a : s.actions) {
    if (a.at_us < previous || a.at_us > s.end_us) return "an action out of the order of time";
    if (a.line < 1 || a.line > lines) return "an action from a line the text does not have";
    previous = a.at_us;
  }
  return "";
}

}  // namespace fuzz
