// Drawing costs: the scaled text behind every caption, and the two platform
// primitives it and the screen layouts rest on.
#include <benchmark/benchmark.h>

#include "grafprin/grafprin.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "platform/platform.h"

namespace {

struct Screen {
  Screen() : machine(host, {}), pf(machine) { pf.screen.SetScreenMode(12); }
  pc::NullHost host;
  pc::Machine machine;
  platform::Platform pf;
};

// An eleven-character caption at scale 1, as the lists and buttons draw them.
void BM_DrawScaledTextCaption(benchmark::State& state) {
  Screen s;
  int colour = 0;
  for (auto _ : state) {
    morvante::DrawScaledText(s.pf.screen, "RENAME ICON", 270, 74, 1, 1, static_cast<int16_t>(colour));
    colour ^= 8;
  }
  state.SetItemsProcessed(state.iterations() * 11);
}
BENCHMARK(BM_DrawScaledTextCaption);

// The title's product name, four times as tall and three times as wide.
void BM_DrawScaledTextTitle(benchmark::State& state) {
  Screen s;
  int colour = 0;
  for (auto _ : state) {
    morvante::DrawScaledText(s.pf.screen, "MORVANTE", 224, 240, 4, 3, static_cast<int16_t>(colour));
    colour ^= 8;
  }
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_DrawScaledTextTitle);

void BM_FillBox100(benchmark::State& state) {
  Screen s;
  int colour = 0;
  for (auto _ : state) {
    s.pf.screen.FillBox(200, 150, 299, 249, colour);
    colour = (colour + 1) & 15;
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_FillBox100);

void BM_FillBoxFullScreen(benchmark::State& state) {
  Screen s;
  int colour = 0;
  for (auto _ : state) {
    s.pf.screen.FillBox(0, 0, 639, 479, colour);
    colour = (colour + 1) & 15;
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillBoxFullScreen);

void BM_SetPixel(benchmark::State& state) {
  Screen s;
  int i = 0;
  for (auto _ : state) {
    s.pf.screen.SetPixel(i % 640, (i / 640) % 480, i & 15);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetPixel);

}  // namespace
