// How the tones reach the device, and why so (figures measured with SDL 2.26 on
// Debian 12, its disk and dummy drivers).
//
// The device takes samples a whole buffer at a time and pads whatever it cannot fill
// with silence. Writing each tone only as it starts, into a 2048-sample buffer, stretched
// the warning's 90 ms from beep to beep to 109 ms, on every run: each tone came a buffer
// late. So the samples go onto one time line, a tone written right behind the one before
// it, and Play returns while the device still has a lead of samples to take, its buffer
// and a margin: the next tone is written before the device asks for it.
//
// Play waits for the samples the device has taken, not for the steady clock. SDL's disk
// and dummy drivers sleep whole milliseconds per buffer and take 512-sample buffers about
// 4% faster than real time (256: 12%): a program kept on the steady clock would fall
// behind them and the device would run dry between tones. Kept to the device, 400 tones
// of 5 steps each start at their exact sample. Only the dummy, which nobody hears, keeps
// to the steady clock.
//
// A buffer of 512 samples (11.6 ms): a tone after silence on the open device reaches it
// at its next buffer, seen at most 10 ms after Play (256: 5.4 ms, 1024: 22 ms), at half
// the mixer thread's wake-ups of 256. When the device opens, the first tone is written
// before it starts, so it is in its first buffer (0.3 ms after Play).
#include "host/window/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace host {
namespace {

using std::chrono::duration;
using std::chrono::duration_cast;

// The lead beyond the device's buffer: how late the program may come back with its next
// tone after the device took a buffer. The device asks again one buffer (about 12 ms)
// later, so with this margin a tone may follow up to about 20 ms late without a gap.
constexpr double kLeadMargin_s = 0.008;
// A device that takes nothing for this long past a tone's end has stopped: the tones are
// then sat out on the steady clock.
constexpr auto kStall = std::chrono::milliseconds(250);
// How late after the tone before a tone still follows it on the steady clock.
constexpr auto kFollow = std::chrono::milliseconds(10);
// Samples taken from the front of the pending ones are dropped in blocks of at least
// this many: a run of tones that follow each other never empties them.
constexpr size_t kCompact = 16384;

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

Audio::SteadyClock::duration Seconds(double s) {
  return duration_cast<Audio::SteadyClock::duration>(duration<double>(s));
}

}  // namespace

void Audio::Open() {
  open_ = true;
  phase_ = 0;
  carry_ = 0;
  started_ = false;
  device_paced_ = false;
  {
    const std::lock_guard lock(mutex_);
    pending_.clear();
    pending_read_ = 0;
    written_ = 0;
    taken_ = 0;
    largest_request_ = 0;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  // The device may choose another buffer size: Play's lead is then its own.
  want.samples = kBufferSamples;
  want.callback = &Audio::Fill;
  want.userdata = this;
  const int changes = SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
  SDL_AudioSpec have{};
  // On a machine with no sound card and no sound server SDL would try ALSA, which
  // fills the terminal with its complaints before failing: go to silence at once.
  // SDL's audio is started and stopped with SDL_AudioInit and SDL_AudioQuit alone:
  // SDL_InitSubSystem counts its starts, and after an SDL_AudioQuit it would count the
  // next start without starting anything, so a device opened again would fail.
  if (!EnvSet("SDL_AUDIODRIVER") && !SoundMayBeThere()) {
    if (SDL_AudioInit("dummy") == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
  } else if (SDL_AudioInit(nullptr) == 0) {
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
    if (device_ == 0) SDL_AudioQuit();
  }
  if (device_ == 0 && SDL_AudioInit("dummy") == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
  if (device_ == 0) return;
  rate_ = have.freq;
  buffer_samples_ = have.samples;
  // SDL's dummy driver sleeps whole milliseconds per buffer, 11 for 11.6 ms of samples
  // at this size: its pace is no clock, and nothing is heard, so the tones keep to the
  // steady clock and nothing is written to it.
  const char* driver = SDL_GetCurrentAudioDriver();
  device_paced_ = driver == nullptr || std::strcmp(driver, "dummy") != 0;
}

void Audio::Close() {
  if (!open_) return;
  open_ = false;
  if (device_paced_) {
    // Play came back before the device took the last lead of samples: when the program
    // ends right after a tone, they are taken and given a buffer's time to be heard
    // before the device closes.
    std::unique_lock lock(mutex_);
    if (taken_ < written_) {
      const double to_take_s = static_cast<double>(written_ - taken_) / rate_;
      taken_cv_.wait_until(lock, SteadyClock::now() + Seconds(to_take_s) + kStall, [&] { return taken_ == written_; });
      lock.unlock();
      std::this_thread::sleep_for(Seconds(static_cast<double>(buffer_samples_) / rate_));
    }
  }
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  rate_ = 0;
  started_ = false;
  device_paced_ = false;
  SDL_AudioQuit();
  const std::lock_guard lock(mutex_);
  pending_.clear();
  pending_read_ = 0;
}

std::optional<Audio::SteadyClock::time_point> Audio::CloseDue() const {
  if (!open_) return std::nullopt;
  return end_ + kHold;
}

void Audio::CloseIfSilent(SteadyClock::time_point now) {
  if (!open_ || now < end_ + kHold) return;
  // Samples still to be taken (a device that plays late) keep it open a while longer,
  // as long as it takes any.
  if (device_ != 0) {
    const std::lock_guard lock(mutex_);
    if (pending_read_ < pending_.size() && now - last_take_ < kHold) {
      end_ = now;
      return;
    }
  }
  Close();
}

std::vector<int16_t> Audio::Render(uint32_t hz, uint32_t steps) {
  // Each tone gets its exact length on the time line, the fractions of a sample carried
  // from one tone to the next, so a long run of short tones does not drift.
  const double exact = steps / 400.0 * rate_ + carry_;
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
  return samples;
}

void Audio::Fill(void* self, uint8_t* stream, int len) {
  static_cast<Audio*>(self)->Fill(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / sizeof(int16_t));
}

void Audio::Fill(int16_t* out, size_t count) {
  {
    const std::lock_guard lock(mutex_);
    largest_request_ = std::max(largest_request_, count);
    const size_t n = std::min(count, pending_.size() - pending_read_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(pending_read_), n, out);
    pending_read_ += n;
    taken_ += n;
    if (n > 0) last_take_ = SteadyClock::now();
    if (pending_read_ == pending_.size()) {
      pending_.clear();
      pending_read_ = 0;
    } else if (pending_read_ >= kCompact) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pending_read_));
      pending_read_ = 0;
    }
    // Silence only where nothing is pending: between tones that follow each other
    // there is none.
    std::fill(out + n, out + count, int16_t{0});
  }
  taken_cv_.notify_one();
}

void Audio::Play(uint32_t hz, uint32_t steps) {
  const double length_s = steps / 400.0;
  if (enabled_ && !open_) Open();
  if (device_paced_) {
    std::vector<int16_t> samples = Render(hz, steps);
    std::unique_lock lock(mutex_);
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    written_ += samples.size();
    if (!started_) {
      // The first tone is written before the device starts, so its first buffer holds
      // the tone from its first sample. SDL takes the device's lock to start it, the
      // lock it holds while asking for samples: ours must not be held meanwhile.
      last_take_ = SteadyClock::now();
      lock.unlock();
      started_ = true;
      SDL_PauseAudioDevice(device_, 0);
      lock.lock();
    }
    // The tone has played when the device has taken it but for the lead: by then the
    // next tone must be written, since the device takes a whole buffer at once and pads
    // what it cannot fill with silence. The lead is the largest buffer the device has
    // asked for (or said it would) and a margin for the program to come back.
    const uint64_t lead =
        std::max<uint64_t>(buffer_samples_, largest_request_) + static_cast<uint64_t>(kLeadMargin_s * rate_);
    const uint64_t target = written_ > lead ? written_ - lead : 0;
    const double to_take_s = target > taken_ ? static_cast<double>(target - taken_) / rate_ : 0.0;
    const auto give_up = SteadyClock::now() + Seconds(to_take_s) + kStall;
    if (!taken_cv_.wait_until(lock, give_up, [&] { return taken_ >= target; })) {
      // The device has stopped taking samples: the program keeps its time without it.
      device_paced_ = false;
    }
    // When the device is due to take the last sample written.
    end_ = SteadyClock::now() + Seconds(static_cast<double>(written_ - taken_) / rate_);
    return;
  }
  // Silent: the caller goes on once the tone has played on the steady clock. A tone
  // asked for just after the one before ends (each wake-up comes a little late) starts
  // where that one ended, so that a run of short tones does not drift; one after a
  // longer silence starts now.
  const auto now = SteadyClock::now();
  if (end_ + kFollow < now) end_ = now;
  end_ += Seconds(length_s);
  std::this_thread::sleep_until(end_);
}

}  // namespace host
