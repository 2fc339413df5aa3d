// The display adapter's hot paths: the small filled boxes the program draws by the
// thousand, a whole-screen clear, and composing a frame with the pointer on top.
#include <benchmark/benchmark.h>

#include <vector>

#include "pc/display.h"
#include "pc/notes.h"

namespace {

void BM_FillRectSmallBoxes(benchmark::State& state) {
  pc::Display display;
  display.SetMode(0x12);
  int i = 0;
  for (auto _ : state) {
    // An icon grid cell's worth of box: 36 x 40 pixels.
    const int x = (i * 37) % 600, y = (i * 41) % 440;
    display.FillRect(x, y, x + 35, y + 39, static_cast<uint8_t>(i & 15));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillRectSmallBoxes);

void BM_FillRectWholeScreen(benchmark::State& state) {
  pc::Display display;
  display.SetMode(0x12);
  for (auto _ : state) display.FillRect(0, 0, 639, 479, 7);
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillRectWholeScreen);

void BM_ComposeWithPointer(benchmark::State& state) {
  pc::Display display;
  display.SetMode(0x12);
  for (int y = 0; y < 480; y += 8) display.FillRect(0, y, 639, y + 3, static_cast<uint8_t>(y & 15));
  pc::PointerImage pointer;
  pointer.visible = true;
  pointer.x = 317;
  pointer.y = 224;
  pointer.pointer_mask.fill(0x7FFC);
  std::vector<uint8_t> rgb(640 * 480 * 3);
  for (auto _ : state) {
    display.Compose(rgb.data(), pointer);
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeWithPointer);

void BM_RenderWarningCue(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pc::NotePlayer::Render("O1L59G+P33A-"));
}
BENCHMARK(BM_RenderWarningCue);

}  // namespace
