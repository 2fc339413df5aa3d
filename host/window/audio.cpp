#include "host/window/audio.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace host {
namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// A sound card in /proc/asound, or a sound server's socket.
bool SoundMayBeThere() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/asound", ec)) {
    if (entry.path().filename().string().rfind("card", 0) == 0) return true;
  }
  if (EnvSet("PULSE_SERVER")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') {
    const std::filesystem::path dir(runtime);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void Audio::Open() {
  open_ = true;
  phase_ = 0;
  carry_ = 0;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 2048;  // about 46 ms: the mixer thread wakes seldom while the program idles
  SDL_AudioSpec have{};
  // On a machine with no sound card and no sound server SDL would try ALSA, which
  // fills the terminal with its complaints before failing: go to silence at once.
  // SDL's audio is started and stopped with SDL_AudioInit and SDL_AudioQuit alone:
  // SDL_InitSubSystem counts its starts, and after an SDL_AudioQuit it would count the
  // next start without starting anything, so a device opened again would fail.
  if (!EnvSet("SDL_AUDIODRIVER") && !SoundMayBeThere()) {
    if (SDL_AudioInit("dummy") == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  } else if (SDL_AudioInit(nullptr) == 0) {
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) SDL_AudioQuit();
  }
  if (device_ == 0 && SDL_AudioInit("dummy") == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ != 0) {
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
  }
}

void Audio::Close() {
  if (!open_) return;
  open_ = false;
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  rate_ = 0;
  SDL_AudioQuit();
}

std::optional<Audio::SteadyClock::time_point> Audio::CloseDue() const {
  if (!open_) return std::nullopt;
  return end_ + kHold;
}

void Audio::CloseIfSilent(SteadyClock::time_point now) {
  if (!open_ || now < end_ + kHold) return;
  // Samples still queued (a device that plays late) keep it open a while longer.
  if (device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0) {
    end_ = now;
    return;
  }
  Close();
}

void Audio::Play(uint32_t hz, uint32_t steps) {
  using std::chrono::duration;
  using std::chrono::duration_cast;
  const double length_s = steps / 400.0;
  if (enabled_ && !open_) Open();
  if (device_ != 0 && rate_ > 0) {
    const double exact = length_s * rate_ + carry_;
    const auto count = static_cast<size_t>(exact);
    carry_ = exact - static_cast<double>(count);
    std::vector<int16_t> samples(count, 0);
    // Frequencies the speaker could make but a sample rate cannot show are silence.
    if (hz > 0 && hz < static_cast<uint32_t>(rate_ / 2)) {
      const double step = static_cast<double>(hz) / rate_;
      for (int16_t& s : samples) {
        s = phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        phase_ += step;
        if (phase_ >= 1.0) phase_ -= 1.0;
      }
    }
    if (!samples.empty()) {
      SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    }
  }
  // The caller goes on once the tone has played: keep to the tones' own time line, so
  // that a run of short tones neither drifts nor runs ahead of what is heard.
  const auto now = SteadyClock::now();
  if (end_ < now) end_ = now;
  end_ += duration_cast<SteadyClock::duration>(duration<double>(length_s));
  std::this_thread::sleep_until(end_);
}

}  // namespace host
