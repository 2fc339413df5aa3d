// DOS on host directories, through raw interrupt 21h calls: two passes of find
// first / find next over "*.ICO" (as a count, then a list), the same over names
// that all need aliases or in a directory dated in the future, and opening one file
// by name once the directory is known.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "tests/support/test_pc.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;


// n icon files, DOS names ("I00042.ICO") or long host names that all share one
// alias stem ("Icon number 42.ico"), made once per kind and size. `dated_ahead`: the
// directory's modification time is then set a year into the future, as clock skew
// or an unpacked archive leaves it.
const fs::path& Directory(int n, bool long_names, bool dated_ahead = false) {
  static std::map<std::tuple<int, bool, bool>, std::unique_ptr<testing_support::TempDir>> dirs;
  auto& dir = dirs[{n, long_names, dated_ahead}];
  if (!dir) {
    dir = std::make_unique<testing_support::TempDir>();
    const std::string icon(766, '\x11');
    for (int i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, long_names ? "Icon number %d.ico" : "I%05d.ICO", i);
      std::ofstream(dir->path() / name, std::ios::binary) << icon;
    }
    if (dated_ahead) {
      const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) + 365 * 86400, 0}};
      utimensat(AT_FDCWD, dir->path().c_str(), times, 0);
    }
    // Past the host clock's tick, so that no read is doubted for being too recent.
    timespec pause{0, 100'000'000};
    nanosleep(&pause, nullptr);
  }
  return dir->path();
}

struct Rig {
  explicit Rig(const fs::path& dir) : pc(Config(dir)) {
    seg = pc.machine.data_segment;
    pc::Regs r;
    r.ax = 0x1A00;
    r.ds = seg;
    r.dx = 0x0400;
    Call(r);
  }
  static pc::MachineConfig Config(const fs::path& dir) {
    pc::MachineConfig config;
    config.dos.drives = {pc::DriveMapping{'C', dir}};
    return config;
  }
  pc::Regs Call(pc::Regs r) {
    pc.machine.interrupts.Issue(0x21, r);
    return r;
  }
  int FindAll(const char* pattern) {
    pc.machine.memory.WriteCString(pc::Memory::Linear(seg, 0), pattern);
    pc::Regs r;
    r.ax = 0x4E00;
    r.ds = seg;
    r.dx = 0;
    int n = 0;
    for (r = Call(r); !r.carry(); r = Call(r)) {
      ++n;
      r = pc::Regs{};
      r.ax = 0x4F00;
    }
    return n;
  }
  testing_support::TestPc pc;
  uint16_t seg = 0;
};

void BM_DosFindIconsTwice(benchmark::State& state) {
  Rig rig(Directory(static_cast<int>(state.range(0)), state.range(1) != 0));
  for (auto _ : state) {
    const int count = rig.FindAll("C:\\*.ICO");
    const int listed = rig.FindAll("C:\\*.ICO");
    if (count != state.range(0) || listed != count) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_DosFindIconsTwice)
    ->Args({10000, 0})
    ->Args({20000, 0})
    ->Args({10000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

// 40,000 icons in a directory dated a year ahead (1) or in the past (0): both list
// at the same speed.
void BM_DosFindIconsTwiceDatedAhead(benchmark::State& state) {
  Rig rig(Directory(40000, false, state.range(0) != 0));
  for (auto _ : state) {
    const int count = rig.FindAll("C:\\*.ICO");
    const int listed = rig.FindAll("C:\\*.ICO");
    if (count != 40000 || listed != count) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_DosFindIconsTwiceDatedAhead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same right after another program changed the directory: the first pass reads
// the host directory again (names, aliases) and every entry's status.
void BM_DosFindIconsTwiceAfterAChange(benchmark::State& state) {
  const fs::path& dir = Directory(static_cast<int>(state.range(0)), state.range(1) != 0);
  Rig rig(dir);
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(dir / "changed.txt") << "x";
    fs::remove(dir / "changed.txt");
    // Statuses from the previous round must not serve this one.
    timespec pause{2, 100'000'000};
    nanosleep(&pause, nullptr);
    state.ResumeTiming();
    const int count = rig.FindAll("C:\\*.ICO");
    const int listed = rig.FindAll("C:\\*.ICO");
    if (count != state.range(0) || listed != count) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_DosFindIconsTwiceAfterAChange)
    ->Args({10000, 0})
    ->Args({20000, 0})
    ->Args({10000, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The directory list's search ("*" with attribute 11h) in an icon directory: no
// entry matches, so no entry is looked at beyond its name.
void BM_DosFindSubdirectories(benchmark::State& state) {
  Rig rig(Directory(static_cast<int>(state.range(0)), false));
  for (auto _ : state) benchmark::DoNotOptimize(rig.FindAll("C:\\*"));
}
BENCHMARK(BM_DosFindSubdirectories)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DosOpenOneByName(benchmark::State& state) {
  Rig rig(Directory(static_cast<int>(state.range(0)), false));
  rig.FindAll("C:\\*.ICO");
  rig.pc.machine.memory.WriteCString(pc::Memory::Linear(rig.seg, 0x100), "C:\\I04711.ICO");
  for (auto _ : state) {
    pc::Regs r;
    r.ax = 0x3D20;
    r.ds = rig.seg;
    r.dx = 0x100;
    r = rig.Call(r);
    if (r.carry()) state.SkipWithError("open failed");
    pc::Regs c;
    c.ax = 0x3E00;
    c.bx = r.ax;
    rig.Call(c);
  }
}
BENCHMARK(BM_DosOpenOneByName)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
