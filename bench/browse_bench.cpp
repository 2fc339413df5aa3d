// Browsing: one page of the icon grid drawn from its files in a big directory, and the
// start-up up to the finished main screen on a drive of icons.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "morvante/morvante.h"
#include "state/program.h"
#include "panes/iconlist.h"
#include "tests/support/test_pc.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A directory of n real images, so that every one is read and plotted.
class IconDir {
 public:
  explicit IconDir(int n) {
    std::string icon(766, '\0');
    for (size_t i = 126; i < 638; ++i) icon[i] = static_cast<char>(i * 13);
    for (int i = 0; i < n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "I%05d.ICO", i);
      std::ofstream(dir_.path() / name, std::ios::binary) << icon;
    }
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
};

const fs::path& Icons(int n) {
  static std::map<int, std::unique_ptr<IconDir>> dirs;
  auto& dir = dirs[n];
  if (!dir) dir = std::make_unique<IconDir>(n);
  return dir->path();
}

pc::MachineConfig OnDriveC(const fs::path& dir) {
  pc::MachineConfig config;
  config.dos.drives = {pc::DriveMapping{'C', dir}};
  return config;
}

// One page of 32 icons, each file opened, read and plotted, in a directory of 10,000.
void BM_DrawIconGridFullPage(benchmark::State& state) {
  testing_support::TestPc t(OnDriveC(Icons(10000)));
  morvante::Program program(t.pf);
  t.pf.screen.SetScreenMode(12);
  program.pane(1).path = "C:\\";
  morvante::ReadIconList(program, 1);
  if (program.pane(1).iconCount != 10000) {
    state.SkipWithError("the directory did not list 10,000 icons");
    return;
  }
  program.pane(1).iconPage = 320;
  for (auto _ : state) morvante::DrawIconGrid(program, 1);
}
BENCHMARK(BM_DrawIconGridFullPage)->Unit(benchmark::kMillisecond);

// The start-up on a fresh machine up to the pointer shown over the finished screen,
// with 500 icons at the root of C: (both panes show them).
void BM_StartUpWith500Icons(benchmark::State& state) {
  const auto& dir = Icons(500);
  for (auto _ : state) {
    testing_support::TestPc t(OnDriveC(dir));
    morvante::Program program(t.pf);
    morvante::StartUp(program);
    benchmark::DoNotOptimize(program.pane(2).iconCount);
  }
}
BENCHMARK(BM_StartUpWith500Icons)->Unit(benchmark::kMillisecond);

}  // namespace
