// The headless runner's speed: a script of 60 s of program time (the start-up, then
// clicks on buttons and lists and waits in between) should take well under 0.5 s of
// CPU time, since program time moves only while the program waits.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/headless.h"
#include "tests/support/temp_dir.h"

namespace {

// Ten seconds for the start-up, then five rounds of clicks and waits: 60 s in all.
std::string SixtySecondScript() {
  std::string script = "wait 10\n";
  for (int round = 0; round < 5; ++round) {
    script += "click 15 30\nwait 1.35\n";     // left drive list up: 2 s
    script += "click 225 80\nwait 1.35\n";    // left directory list down: 2 s
    script += "click 20 464\nwait 1.35\n";    // left icon page back: 2 s
    script += "click 300 42\nwait 1.35\n";    // between exit and DELETE ICON: nothing, 2 s
    script += "move 400 300\nwait 2\n";       // the pointer over the right icon area: 2 s
  }
  return script;
}

void BM_HeadlessSixtySecondScript(benchmark::State& state) {
  const testing_support::TempDir scratch;
  const std::filesystem::path& dir = scratch.path();
  pc::MachineConfig config;
  config.dos.drives.push_back(pc::DriveMapping{'C', dir, false, false});
  const std::string script = SixtySecondScript();
  int64_t program_us = 0;
  for (auto _ : state) {
    const host::HeadlessResult r = host::RunScriptText(script, dir, config);
    program_us = r.program_time_us;
    benchmark::DoNotOptimize(r.status);
  }
  state.counters["program_s"] = static_cast<double>(program_us) / 1e6;
}
BENCHMARK(BM_HeadlessSixtySecondScript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
