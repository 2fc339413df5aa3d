#pragma once
// The window's sound: each tone as a square wave through SDL audio, each silence as
// silent samples, written one after the other onto one time line of samples that the
// device takes from without a gap: a tone starts exactly where the one before it ends,
// however the device's buffers fall. Play returns when the device has taken the tone
// but for a short lead (a device buffer and a few milliseconds), so the next tone is
// always written before the device asks for it, and the program's time keeps to what
// is heard: neither drifting over a long run of short tones nor running ahead of it.
// After silence the first tone goes to the device's next buffer.
//
// Without a sound card SDL's dummy driver stands in, and the tones are sat out on the
// steady clock (the dummy's pace is no clock); without even that, by sleeping.
//
// The device is open only while tones play: it opens at the first tone and closes once
// the last has played and a second has passed without another, so that a silent
// program costs the sound driver and its mixer thread nothing.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace host {

class Audio {
 public:
  static constexpr int kRate = 44100;
  static constexpr int16_t kAmplitude = 4000;
  // The device buffer asked for, in samples.
  static constexpr int kBufferSamples = 512;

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
  // The tone's samples at the device's rate, carrying the fraction of a sample and
  // the square wave's phase from one tone to the next.
  std::vector<int16_t> Render(uint32_t hz, uint32_t steps);
  // SDL's audio thread asking for the next buffer.
  static void Fill(void* self, uint8_t* stream, int len);
  void Fill(int16_t* out, size_t count);

  bool enabled_ = false;
  uint32_t device_ = 0;
  int rate_ = 0;
  bool open_ = false;              // SDL's audio is started, with a device or without
  bool device_paced_ = false;      // Play waits for the device, not for the steady clock
  bool started_ = false;           // the device is unpaused
  int buffer_samples_ = 0;         // the device's buffer as it opened
  double phase_ = 0;               // position in the square wave's period, 0 to 1
  double carry_ = 0;               // fraction of a sample left over from the last tone
  SteadyClock::time_point end_{};  // when the last tone written ends

  // Shared with SDL's audio thread.
  mutable std::mutex mutex_;
  std::condition_variable taken_cv_;
  std::vector<int16_t> pending_;  // samples written and not yet taken, from pending_read_
  size_t pending_read_ = 0;
  uint64_t written_ = 0;                 // samples written since the device opened
  uint64_t taken_ = 0;                   // of those, taken by the device
  size_t largest_request_ = 0;           // the most samples the device asked for at once
  SteadyClock::time_point last_take_{};  // when the device last took a written sample
};

}  // namespace host
