// The file services on the virtual DOS: listing a big icon directory (count, then
// list), opening one file by name in it, and copying a large file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/support/test_pc.h"
#include "toolbox/toolbox.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;


// Zero-padded to five digits, so 42 gives I00042.ICO, which fits a DOS 8.3 name and the 16-byte
// buffer.
std::string IconName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "I%05d.ICO", i);
  return name;
}

// A directory of n 766-byte icon files, made once per size for the whole run.
const fs::path& IconDirectory(int n) {
  // The map owns the directories until the process exits, so the returned path stays valid.
  // Benchmarks asking for the same n share one directory and must leave its files as they are.
  static std::map<int, std::unique_ptr<testing_support::TempDir>> dirs;
  auto& dir = dirs[n];
  if (!dir) {
    dir = std::make_unique<testing_support::TempDir>();
    const std::string icon(766, '\x11');
    for (int i = 0; i < n; ++i) std::ofstream(dir->path() / IconName(i), std::ios::binary) << icon;
  }
  return dir->path();
}

struct Rig {
  explicit Rig(const fs::path& dir) : pc(Config(dir)), toolbox(pc.pf) {}
  static pc::MachineConfig Config(const fs::path& dir) {
    pc::MachineConfig config;
    config.dos.drives = {pc::DriveMapping{'C', dir}};
    return config;
  }
  // Declared before toolbox because members are built in this order and toolbox is constructed
  // from pc.pf.
  testing_support::TestPc pc;
  morvante::Toolbox toolbox;
};

void BM_CountThenListIcons(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Rig rig(IconDirectory(n));
  // One array with room for n records is allocated outside the timing and overwritten by each
  // round.
  const auto array = rig.pc.pf.bridge.Allocate(n * morvante::DirEntryRecord::kSize);
  if (!array) {
    state.SkipWithError("no conventional memory for the records");
    return;
  }
  for (auto _ : state) {
    int16_t count = 0, err = 0;
    rig.toolbox.CountEntries("C:\\*.ICO", 0, count, err);
    rig.toolbox.ListEntries("C:\\*.ICO", 0, *array, count, err);
    // Both calls share count and err, so this checks what they hold after the second.
    if (count != n || err != 0) {
      state.SkipWithError("listing incomplete");
      break;
    }
  }
  // An iteration counts as n items although it goes through the directory twice.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CountThenListIcons)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_OpenOneNamedFile(benchmark::State& state) {
  Rig rig(IconDirectory(10000));
  int16_t count = 0, err = 0;
  // An untimed search first, so that the loop opens files in a directory already searched once.
  rig.toolbox.CountEntries("C:\\*.ICO", 0, count, err);
  const std::string name = "C:\\" + IconName(5000);
  for (auto _ : state) {
    int16_t handle = 0;
    rig.toolbox.OpenFile(name, 0, 2, handle, err);
    if (err != 0) {
      state.SkipWithError("open failed");
      break;
    }
    // Closing inside the loop keeps handles from piling up; the time reported is for an open and a
    // close together.
    rig.toolbox.CloseFile(handle);
  }
}
BENCHMARK(BM_OpenOneNamedFile)->Unit(benchmark::kMicrosecond);

void BM_CopyFile64MiB(benchmark::State& state) {
  testing_support::TempDir dir;
  constexpr size_t kBytes = 64u << 20;
  {
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
    // The stream's destructor at the end of this block flushes and closes the file before the rig
    // copies it. It holds 64 blocks of 1 MiB.
    std::ofstream out(dir.path() / "BIG.ICO", std::ios::binary);
    for (size_t i = 0; i < kBytes / block.size(); ++i) out << block;
  }
  Rig rig(dir.path());
  int16_t err = 0;
  // This also creates COPY.ICO, so every timed copy finds its target already there.
  rig.toolbox.CopyFile("C:\\BIG.ICO", "C:\\COPY.ICO", err);  // warms the cache
  for (auto _ : state) {
    rig.toolbox.CopyFile("C:\\BIG.ICO", "C:\\COPY.ICO", err);
    if (err != 0) {
      state.SkipWithError("copy failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBytes));
}
// Wall-clock time sets the rate, since waiting for file I/O would not show in CPU time.
BENCHMARK(BM_CopyFile64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
