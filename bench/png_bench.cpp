// Writing a screenshot: the screen of the start-up on a drive of 32 icons (twelve
// colours, the pointer's included), as --screenshot and the script's shot write it,
// and a picture of more than 256 colours, which is written as RGB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/outputs.h"
#include "host/png.h"
#include "tests/support/temp_dir.h"

namespace {

// The main screen once the start-up is over, on a drive of 32 icons, each a square of
// one colour with a disc of another.
host::ScreenImage IconScreen(const testing_support::TempDir& dir) {
  for (int i = 0; i < 32; ++i) {
    std::string icon(766, '\0');
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; x += 2) {
        const auto colour = [&](int px) { return (px - 16) * (px - 16) + (y - 16) * (y - 16) < 100 ? 0 : i % 15 + 1; };
        icon[126 + y * 16 + x / 2] = static_cast<char>(colour(x) << 4 | colour(x + 1));
      }
    }
    char name[16];
    std::snprintf(name, sizeof name, "I%02d.ICO", i);
    std::ofstream(dir.path() / name, std::ios::binary) << icon;
  }
  pc::MachineConfig config;
  config.dos.drives.push_back(pc::DriveMapping{'C', dir.path(), false, false});
  return host::RunHeadlessMachine(config, 12 * 3600.0, nullptr).screen;
}

void BM_WriteScreenshotOfIcons(benchmark::State& state) {
  const testing_support::TempDir dir;
  const host::ScreenImage screen = IconScreen(dir);
  const auto path = dir.path() / "shot.png";
  for (auto _ : state) {
    const std::string error = host::WriteScreenshot(path, screen);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_WriteScreenshotOfIcons)->Unit(benchmark::kMillisecond);

void BM_WritePngOfManyColours(benchmark::State& state) {
  const testing_support::TempDir dir;
  std::vector<uint8_t> rgb(static_cast<size_t>(host::kScreenWidth) * host::kScreenHeight * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>((i / 3 % 640) + (i / 1920) * (i % 3 + 1));
  const std::string path = (dir.path() / "many.png").string();
  for (auto _ : state) {
    if (!host::WritePng(path, rgb.data(), host::kScreenWidth, host::kScreenHeight)) state.SkipWithError("write");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_WritePngOfManyColours)->Unit(benchmark::kMillisecond);

}  // namespace
