// The icon operations in a big directory: a left-button copy into a pane of 10,000
// icons, from the press to the redrawn grid, and one deletion of delete mode there. The
// process's CPU time counts, every thread of the process included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "iconops/iconops.h"
#include "mice/mouse.h"
#include "panes/iconlist.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "state/program.h"
#include "tests/program/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Icon() {
  std::string icon(766, '\0');
  for (size_t i = 126; i < 638; ++i) icon[i] = static_cast<char>(i * 13);
  return icon;
}

void WriteIcons(const fs::path& dir, int n) {
  const std::string icon = Icon();
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "I%05d.ICO", i);
    std::ofstream(dir / name, std::ios::binary) << icon;
  }
}

// Both panes shown: C: with the icons to drag or delete, D: with 10,000 icons.
struct Desk {
  Desk(const fs::path& c, const fs::path& d) : machine(host, Config(c, d)), pf(machine), program(pf) {
    morvante::BuildPointerShapes(program.mouse);
    pf.screen.SetScreenMode(12);
    program.pane(1).path = "C:\\";
    program.pane(2).path = "D:\\";
    for (int16_t side : {int16_t{1}, int16_t{2}}) {
      morvante::ReadIconList(program, side);
      morvante::DrawIconGrid(program, side);
    }
  }
  static pc::MachineConfig Config(const fs::path& c, const fs::path& d) {
    pc::MachineConfig config;
    config.dos.drives = {pc::DriveMapping{'C', c}, pc::DriveMapping{'D', d}};
    return config;
  }
  program_tests::ScriptedHost host;
  pc::Machine machine;
  platform::Platform pf;
  morvante::Program program;
};

void BM_LeftDragCopyIntoTenThousandIcons(benchmark::State& state) {
  testing_support::TempDir c, d;
  std::ofstream(c.path() / "A.ICO", std::ios::binary) << Icon();
  WriteIcons(d.path(), 10000);
  Desk desk(c.path(), d.path());
  if (desk.program.pane(2).iconCount != 10000) {
    state.SkipWithError("the directory did not list 10,000 icons");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // The press as the main loop saw it, held past the clock's tick, then the drop.
    const double t = desk.host.Elapsed();
    desk.host.MoveAt(t, 40, 130);
    desk.host.ButtonsAt(t, 1);
    desk.host.MoveAt(t + 0.4, 400, 300);
    desk.host.ButtonsAt(t + 0.5, 0);
    do {
      morvante::MouseCall(desk.program.mouse, 3);
    } while (desk.program.mouse.mouseButton != 1);
    state.ResumeTiming();

    morvante::DragIcon(desk.program, 1, 40, 130, 1);

    state.PauseTiming();
    if (desk.program.pane(2).iconCount != 10001) {
      state.SkipWithError("the copy did not arrive");
      break;
    }
    fs::remove(d.path() / "A.ICO");
    morvante::ReadIconList(desk.program, 2);
    morvante::DrawIconGrid(desk.program, 2);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LeftDragCopyIntoTenThousandIcons)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_DeleteInTenThousandIcons(benchmark::State& state) {
  testing_support::TempDir c, d;
  WriteIcons(d.path(), 10000);
  Desk desk(c.path(), d.path());
  const std::string icon = Icon();
  for (auto _ : state) {
    morvante::DeleteClickedIcon(desk.program, 2, 360, 130);  // the first icon, I00000

    state.PauseTiming();
    if (desk.program.pane(2).iconCount != 9999) {
      state.SkipWithError("the icon was not deleted");
      break;
    }
    std::ofstream(d.path() / "I00000.ICO", std::ios::binary) << icon;
    morvante::ReadIconList(desk.program, 2);
    morvante::DrawIconGrid(desk.program, 2);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteInTenThousandIcons)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
