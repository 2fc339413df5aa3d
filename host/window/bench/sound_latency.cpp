// morvante-sound-latency: how soon the window's sound (host::Audio) gets a tone to the
// device, under SDL's disk driver: from the Play call to the device's callback that
// hands over the tone's first sample, once with the device closed (the tone opens it)
// and once on a device open and silent for a moment. The callback is watched by a
// wrapper around SDL_OpenAudioDevice (linked with --wrap), so the figure is the time to
// the device, whatever the driver does with the samples after.
// Usage: morvante-sound-latency [ROUNDS]; prints one line a measurement, then the
// largest of each kind.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/window/audio.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int64_t> first_ns{-1};
std::atomic<bool> armed{false};
SDL_AudioCallback real_callback = nullptr;

void Watch(void* userdata, Uint8* stream, int len) {
  real_callback(userdata, stream, len);
  if (!armed) return;
  const auto* samples = reinterpret_cast<const int16_t*>(stream);
  for (int i = 0; i < len / 2; ++i) {
    if (samples[i] != 0) {
      int64_t none = -1;
      first_ns.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
      armed = false;
      return;
    }
  }
}

}  // namespace

extern "C" SDL_AudioDeviceID __real_SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
extern "C" SDL_AudioDeviceID __wrap_SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* want,
                                                        SDL_AudioSpec* have, int changes) {
  if (want->callback == nullptr) return __real_SDL_OpenAudioDevice(device, capture, want, have, changes);
  SDL_AudioSpec watched = *want;
  real_callback = want->callback;
  watched.callback = Watch;
  return __real_SDL_OpenAudioDevice(device, capture, &watched, have, changes);
}

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::string file = "/tmp/morvante-sound-latency-" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 2;
  }
  double worst[2] = {0, 0};
  {
    host::Audio audio;
    audio.Enable();
    for (int round = 0; round < rounds; ++round) {
      for (int open = 0; open < 2; ++open) {
        first_ns = -1;
        armed = true;
        const auto asked = Clock::now();
        audio.Play(208, 11);
        audio.Play(0, 1);
        for (int w = 0; w < 500 && first_ns < 0; ++w) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double ms = first_ns < 0 ? -1 : (first_ns - asked.time_since_epoch().count()) / 1e6;
        std::printf("%s %.2f ms\n", open ? "open and silent" : "closed", ms);
        worst[open] = ms < 0 ? 1e9 : std::max(worst[open], ms);
        // A silence of 300 ms and a little more, not in step with the device's buffers.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + (round * 37) % 50));
      }
      audio.Close();
    }
  }
  SDL_Quit();
  unlink(file.c_str());
  std::printf("largest: closed %.2f ms, open and silent %.2f ms\n", worst[0], worst[1]);
  return 0;
}
