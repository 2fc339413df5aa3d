#pragma once
// The window's sound: each tone as a square wave through SDL audio, each silence as
// silent samples, on one time line so that a run of short tones neither drifts nor runs
// ahead of what is heard. Without a sound card SDL's dummy driver keeps the same timing
// in silence, and without even that the tones are sat out by sleeping.
//
// The device is open only while tones play: it opens at the first tone and closes once
// the last has played and a second has passed without another, so that a silent
// program costs the sound driver and its mixer thread nothing.
#include <chrono>
#include <cstdint>
#include <optional>

namespace host {

class Audio {
 public:
  static constexpr int kRate = 44100;
  static constexpr int16_t kAmplitude = 4000;

  using SteadyClock = std::chrono::steady_clock;
  // How long the device stays open after the last tone has played.
  static constexpr auto kHold = std::chrono::seconds(1);

  Audio() = default;
  ~Audio() { Close(); }
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Tones are to be heard from now on (SDL's video must be up already); until then,
  // and with --mute, they are only sat out.
  void Enable() { enabled_ = true; }
  // One tone (hz > 0) or silence of steps / 400 s; returns once it has played.
  void Play(uint32_t hz, uint32_t steps);
  // When the open device is due to close; none while it is closed.
  std::optional<SteadyClock::time_point> CloseDue() const;
  // Closes the device once it is due.
  void CloseIfSilent(SteadyClock::time_point now);
  // Closes the device and SDL's audio; before SDL_Quit.
  void Close();

 private:
  void Open();

  bool enabled_ = false;
  uint32_t device_ = 0;
  int rate_ = 0;
  bool open_ = false;  // SDL's audio is started, with a device or without
  double phase_ = 0;  // position in the square wave's period, 0 to 1
  double carry_ = 0;  // fraction of a sample left over from the last tone
  SteadyClock::time_point end_{};
};

}  // namespace host
