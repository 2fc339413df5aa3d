// morvante: parses the command line and runs the program in its window or headless.
#include <malloc.h>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "host/headless.h"
#include "host/library.h"
#include "host/options.h"
#include "host/printable.h"
#include "host/right_pane.h"
#include "host/run.h"
#include "host/window.h"

int main(int argc, char** argv) {
  // The lists of a big folder are a few large blocks made and freed one after another
  // (a read of the directory, its sort, the search's records, the pane's names): kept
  // in the heap rather than mapped and unmapped each time, a freed block's pages serve
  // the next one instead of new pages being touched (a sixth fewer for a folder of
  // 10,000 icons). Up to 32 MiB stay with the process after they are freed.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
  std::error_code ec;
  const std::filesystem::path start_dir = std::filesystem::current_path(ec);
  if (ec) {
    std::fprintf(stderr, "morvante: the current directory cannot be read: %s\n", ec.message().c_str());
    return 2;
  }
  host::ParsedOptions parsed;
  try {
    parsed = host::ParseOptions(argc, argv, start_dir, host::ProcessEnvironment());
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
    const host::Options& options = parsed.options;
    const host::ProgramEntry program = options.right_drive != 0 ? host::RightPaneOn(options.right_drive) : nullptr;
    host::LeaveTeardownToExit();
    host::EndProcess(options.headless ? host::RunHeadless(options, program) : host::RunWindow(options, program));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morvante: %s\n", host::Printable(e.what()).c_str());
    return 1;
  }
}
