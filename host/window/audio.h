#pragma once
// The window's sound: each tone as a square wave through SDL audio, each silence as
// silent samples, on one time line so that a run of short tones neither drifts nor runs
// ahead of what is heard. Without a sound card SDL's dummy driver keeps the same timing
// in silence, and without even that the tones are sat out by sleeping.
#include <chrono>
#include <cstdint>

namespace host {

class Audio {
 public:
  static constexpr int kRate = 44100;
  static constexpr int16_t kAmplitude = 4000;

  Audio() = default;
  ~Audio() { Close(); }
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the sound device (SDL's video must be up already).
  void Open();
  // Closes the device and SDL's audio; before SDL_Quit.
  void Close();
  // One tone (hz > 0) or silence of steps / 400 s; returns once it has played.
  void Play(uint32_t hz, uint32_t steps);

 private:
  using SteadyClock = std::chrono::steady_clock;

  uint32_t device_ = 0;
  int rate_ = 0;
  bool open_ = false;
  double phase_ = 0;  // position in the square wave's period, 0 to 1
  double carry_ = 0;  // fraction of a sample left over from the last tone
  SteadyClock::time_point end_{};
};

}  // namespace host
