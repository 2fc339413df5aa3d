// morvante: parses the command line and runs the program in its window or headless.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "host/headless.h"
#include "host/options.h"
#include "host/printable.h"
#include "host/run.h"
#include "host/window.h"

int main(int argc, char** argv) {
  std::error_code ec;
  const std::filesystem::path start_dir = std::filesystem::current_path(ec);
  if (ec) {
    std::fprintf(stderr, "morvante: the current directory cannot be read: %s\n", ec.message().c_str());
    return 2;
  }
  host::ParsedOptions parsed;
  try {
    parsed = host::ParseOptions(argc, argv, start_dir);
  } catch (const std::exception&) {
    // ParseOptions answers every failure itself; only a second failure of memory while
    // it words the first reaches here.
    std::fputs("morvante: not enough memory to set up the run\n", stderr);
    return 2;
  }
  if (parsed.outcome == host::ParsedOptions::Outcome::kExit) {
    if (parsed.status == 0) {
      std::fputs(parsed.output.c_str(), stdout);
    } else {
      std::fprintf(stderr, "%s\n", parsed.output.c_str());
    }
    return parsed.status;
  }
  try {
    host::LeaveTeardownToExit();
    host::EndProcess(parsed.options.headless ? host::RunHeadless(parsed.options) : host::RunWindow(parsed.options));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morvante: %s\n", host::Printable(e.what()).c_str());
    return 1;
  }
}
