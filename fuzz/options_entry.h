#pragma once
// The command line from outside: the input split at its NUL bytes is argv after the
// program's name, parsed from a start directory that holds a good script, a bad one
// and a subdirectory. Either the run starts with a configuration the PC accepts, or
// the parse ends with the help or version text (status 0) or one line of error
// (status 2) in which no control character from the input shows raw.
#include <vector>

#include "fuzz/scratch.h"
#include "host/options.h"
#include "host/printable.h"

namespace fuzz {

inline std::string Options(const uint8_t* data, size_t size) {
  ScratchDir start;
  WriteFile(start.path() / "good.txt", "move 10 10\nclick 20 20\nwait 1\nshot out.png\n");
  WriteFile(start.path() / "bad.txt", "jump 1 2\n");
  WriteFile(start.path() / "d" / "A.ICO", std::string(766, 'a'));

  std::vector<std::string> words{"morvante"};
  const std::string_view input = Bytes(data, size);
  size_t begin = 0;
  while (begin <= input.size()) {
    const size_t end = std::min(input.find('\0', begin), input.size());
    words.emplace_back(input.substr(begin, end - begin));
    begin = end + 1;
  }
  if (size == 0) words.pop_back();
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());

  const host::ParsedOptions parsed = host::ParseOptions(static_cast<int>(argv.size()), argv.data(), start.path());
  if (parsed.outcome == host::ParsedOptions::Outcome::kExit) {
    if (parsed.status == 2) {
      if (parsed.output.rfind("morvante: ", 0) != 0 || parsed.output.find_first_of("\r\n") != std::string::npos)
        return "a bad command line not reported in one line";
      // The line is already as Printable leaves it: no C0 or C1 control and no broken
      // UTF-8 shows raw. Bytes such as 9Bh are fine inside a well-formed character
      // (U+079B is DE 9B), where no terminal reads them as a control.
      if (host::Printable(parsed.output) != parsed.output) return "a control character shown raw in the error line";
      return "";
    }
    if (parsed.status != 0 || parsed.output.empty()) return "an exit without a status 0 text or a status 2 line";
    return "";
  }
  const host::Options& o = parsed.options;
  if (parsed.status != 0 || !parsed.output.empty()) return "a run that starts with an error";
  if (const std::string problem = pc::CheckDosConfig(o.machine.dos); !problem.empty())
    return "a run with drives the PC refuses: " + problem;
  if (o.scale < 0 || o.scale > 25) return "a run at scale " + std::to_string(o.scale);
  if (o.clock_s < 0 || o.clock_s >= 86400) return "a run with a clock outside the day";
  if (o.has_script && !o.headless) return "a script without --headless";
  return "";
}

}  // namespace fuzz
