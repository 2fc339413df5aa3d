#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "host/keys.h"
#include "host/outputs.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "platform/platform.h"

namespace host {
namespace {

using std::chrono::duration;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

constexpr auto kFrameInterval = milliseconds(16);
// How long one poll of the mouse or the keyboard sleeps when nothing happens: short
// enough that a press is seen at once, long enough that polling costs next to nothing.
constexpr int kPollSleep_ms = 15;
constexpr int kAudioRate = 44100;
constexpr int16_t kAmplitude = 4000;

// Ctrl+C and SIGTERM end the run at the program's next wait, as closing the window
// does. A second one ends the process at once, for a program that no longer waits.
std::atomic<bool> g_stop_requested{false};

extern "C" void OnStopSignal(int signal_number) {
  g_stop_requested.store(true);
  std::signal(signal_number, SIG_DFL);
}

void CatchStopSignals() {
  g_stop_requested.store(false);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void RestoreStopSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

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

std::string NoDisplay(const std::string& why) {
  return "morvante: no display to open the window on (" + why + "); run with --headless to do without one";
}

std::optional<PcKey> SpecialKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyForName("enter");
    case SDLK_ESCAPE:
      return KeyForName("esc");
    case SDLK_BACKSPACE:
      return KeyForName("backspace");
    case SDLK_TAB:
      return KeyForName("tab");
    case SDLK_UP:
      return KeyForName("up");
    case SDLK_DOWN:
      return KeyForName("down");
    case SDLK_LEFT:
      return KeyForName("left");
    case SDLK_RIGHT:
      return KeyForName("right");
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return KeyForName("f" + std::to_string(sym - SDLK_F1 + 1));
  return std::nullopt;
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::Open(const Options& options, std::string* error) {
  // SDL would fall back to a window nobody sees; say so instead.
  if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    *error = NoDisplay("DISPLAY is not set");
    return nullptr;
  }
  // The window's own handlers see the signals, so that they end the run as the exit
  // button does even while the program sits in a long pause. They are in place before
  // SDL starts, which can take a second: a signal meanwhile ends the run at its first
  // wait, not the process at once.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchStopSignals();
  // With only an X display named, X it is: when that display cannot be reached, SDL
  // would go on to try Wayland, whose library complains on stderr on its own.
  const bool x_only = !EnvSet("SDL_VIDEODRIVER") && !EnvSet("WAYLAND_DISPLAY");
  if (x_only) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = NoDisplay(x_only ? "the X display " + std::string(std::getenv("DISPLAY")) + " cannot be reached"
                              : std::string(SDL_GetError()));
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string driver_name = driver != nullptr ? driver : "";
  if (driver_name.empty() || driver_name == "offscreen" || driver_name == "dummy") {
    SDL_Quit();
    *error = NoDisplay("the only video driver is " + (driver_name.empty() ? std::string("none") : driver_name));
    return nullptr;
  }

  std::unique_ptr<WindowHost> host(new WindowHost());
  int scale = options.scale;
  if (scale < 1) {
    SDL_Rect usable{};
    scale = 1;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      scale = std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
    }
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  host->window_ = SDL_CreateWindow("MORVANTE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                   kScreenHeight * scale, flags);
  if (host->window_ != nullptr) host->renderer_ = SDL_CreateRenderer(host->window_, -1, 0);
  if (host->renderer_ != nullptr) {
    SDL_RenderSetLogicalSize(host->renderer_, kScreenWidth, kScreenHeight);
    SDL_RenderSetIntegerScale(host->renderer_, SDL_TRUE);
    host->texture_ = SDL_CreateTexture(host->renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                       kScreenWidth, kScreenHeight);
  }
  if (host->texture_ == nullptr) {
    *error = NoDisplay(std::string("the window cannot be opened: ") + SDL_GetError());
    return nullptr;
  }
  SDL_StartTextInput();
  if (!options.mute) host->OpenAudio();
  host->rgb_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight * 3, 0);
  return host;
}

// Opens the sound device; without a sound card SDL's dummy driver keeps the same
// timing in silence, and without even that the tones are sat out by sleeping.
void WindowHost::OpenAudio() {
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 2048;  // about 46 ms: the mixer thread wakes seldom while the program idles
  SDL_AudioSpec have{};
  // On a machine with no sound card and no sound server SDL would try ALSA, which
  // fills the terminal with its complaints before failing: go to silence at once.
  if (!EnvSet("SDL_AUDIODRIVER") && !SoundMayBeThere()) {
    if (SDL_AudioInit("dummy") == 0) audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (audio_device_ == 0 && SDL_AudioInit("dummy") == 0) {
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (audio_device_ != 0) {
    audio_rate_ = have.freq;
    SDL_PauseAudioDevice(audio_device_, 0);
  }
}

WindowHost::~WindowHost() {
  RestoreStopSignals();
  if (audio_device_ != 0) SDL_CloseAudioDevice(audio_device_);
  SDL_AudioQuit();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

double WindowHost::Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto since_second = now - std::chrono::system_clock::from_time_t(t);
  double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + std::min(local.tm_sec, 59) +
                   duration<double>(since_second).count();
  return std::clamp(seconds, 0.0, 86399.999999);
}

void WindowHost::Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) {
  auto now = SteadyClock::now();
  SteadyClock::time_point until = now;
  switch (kind) {
    case pc::WaitKind::kMouse:
    case pc::WaitKind::kKeyboard:
      until = now + milliseconds(kPollSleep_ms);
      break;
    case pc::WaitKind::kClock: {
      // The clock only moves on at its next tick: sleep until just after it.
      const double t = Now();
      const double to_tick = (std::floor(t / pc::Clock::kSecondsPerTick) + 1) * pc::Clock::kSecondsPerTick - t;
      until = now + duration_cast<SteadyClock::duration>(duration<double>(std::clamp(to_tick, 0.0, 0.06) + 0.0005));
      break;
    }
    case pc::WaitKind::kDelay:
      if (std::isfinite(delay_s) && delay_s > 0) {
        until = now + duration_cast<SteadyClock::duration>(duration<double>(std::min(delay_s, 3600.0)));
      }
      break;
  }
  const bool return_on_input = kind == pc::WaitKind::kMouse || kind == pc::WaitKind::kKeyboard;
  // The program is about to poll the mouse: the change of the buttons it saw last time
  // has been seen, so the input held behind it may follow, up to the next change.
  if (kind == pc::WaitKind::kMouse && ReleaseHeldPointer(input)) {
    Present(frame, false);
    return;
  }
  for (;;) {
    Present(frame, false);
    now = SteadyClock::now();
    auto wake = until;
    // A changed picture that could not be shown yet is shown when the frame is due.
    if (frame.FrameVersion() != shown_version_ || must_present_) wake = std::min(wake, last_present_ + kFrameInterval);
    const int wait_ms = wake > now ? static_cast<int>(duration_cast<milliseconds>(wake - now).count()) + 1 : 0;
    // A signal does not wake SDL's wait, so no single wait is longer than 100 ms.
    const bool got_input = HandleEvents(input, now >= until ? 0 : std::min(wait_ms, 100));
    if (got_input) Present(frame, false);
    if ((got_input && return_on_input) || SteadyClock::now() >= until) break;
  }
}

bool WindowHost::HandleEvents(pc::InputSink& input, int first_wait_ms) {
  if (g_stop_requested.load()) throw pc::PowerOff{0};
  SDL_Event event;
  bool input_seen = false;
  int got = first_wait_ms > 0 ? SDL_WaitEventTimeout(&event, first_wait_ms) : SDL_PollEvent(&event);
  while (got != 0) {
    input_seen = HandleEvent(&event, input) || input_seen;
    got = SDL_PollEvent(&event);
  }
  return input_seen;
}

bool WindowHost::DeliverPointer(const PointerInput& in, pc::InputSink& input) {
  if (buttons_changed_since_poll_ || !held_.empty()) {
    // Consecutive motions while held only need the last position.
    if (!in.buttons && !held_.empty() && !held_.back().buttons) held_.back() = in;
    else held_.push_back(in);
    return false;
  }
  input.MouseMoved(std::clamp(in.x, 0, kScreenWidth - 1), std::clamp(in.y, 0, kScreenHeight - 1));
  if (in.buttons) {
    input.MouseButtons(in.bits);
    buttons_changed_since_poll_ = true;
  }
  return true;
}

bool WindowHost::ReleaseHeldPointer(pc::InputSink& input) {
  buttons_changed_since_poll_ = false;
  bool delivered = false;
  while (!held_.empty() && !buttons_changed_since_poll_) {
    const PointerInput next = held_.front();
    held_.pop_front();
    delivered = DeliverPointer(next, input) || delivered;
  }
  return delivered;
}

bool WindowHost::HandleEvent(const void* raw, pc::InputSink& input) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  switch (e.type) {
    case SDL_QUIT:
      throw pc::PowerOff{0};
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw pc::PowerOff{0};
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED) {
        must_present_ = true;
      }
      return false;
    case SDL_MOUSEMOTION:
      return DeliverPointer(PointerInput{e.motion.x, e.motion.y, false, 0}, input);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint8_t bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
      if (bit == 0) return false;
      buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? (buttons_ | bit) : (buttons_ & ~bit);
      return DeliverPointer(PointerInput{e.button.x, e.button.y, true, buttons_}, input);
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode sym = e.key.keysym.sym;
      if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0) {
        if (e.key.repeat == 0) {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          must_present_ = true;
        }
        return false;
      }
      if (const auto key = SpecialKey(sym)) {
        input.KeyPressed(key->character, key->scan_code);
        return true;
      }
      return false;
    }
    case SDL_TEXTINPUT: {
      bool any = false;
      for (const char* c = e.text.text; *c != '\0'; ++c) {
        if (const auto key = KeyForCharacter(*c); key && *c != '\t') {
          input.KeyPressed(key->character, key->scan_code);
          any = true;
        }
      }
      return any;
    }
    default:
      return false;
  }
}

void WindowHost::Present(const pc::FrameSource& frame, bool force) {
  const int want_cursor = frame.PointerVisible() ? SDL_DISABLE : SDL_ENABLE;
  if (want_cursor != cursor_shown_) {
    SDL_ShowCursor(want_cursor);
    cursor_shown_ = want_cursor;
  }
  const uint64_t version = frame.FrameVersion();
  if (!force && !must_present_ && version == shown_version_) return;
  const auto now = SteadyClock::now();
  if (!force && now - last_present_ < kFrameInterval) return;
  frame.Compose(rgb_.data());
  SDL_UpdateTexture(texture_, nullptr, rgb_.data(), kScreenWidth * 3);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  shown_version_ = version;
  must_present_ = false;
  last_present_ = now;
}

void WindowHost::Sound(uint32_t hz, uint32_t steps) {
  tones_.push_back(pc::Tone{hz, steps});
  const double length_s = steps / 400.0;
  if (audio_device_ != 0 && audio_rate_ > 0) {
    const double exact = length_s * audio_rate_ + audio_carry_;
    const auto count = static_cast<size_t>(exact);
    audio_carry_ = exact - static_cast<double>(count);
    std::vector<int16_t> samples(count, 0);
    // Frequencies the speaker could make but a sample rate cannot show are silence.
    if (hz > 0 && hz < static_cast<uint32_t>(audio_rate_ / 2)) {
      const double step = static_cast<double>(hz) / audio_rate_;
      for (int16_t& s : samples) {
        s = audio_phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        audio_phase_ += step;
        if (audio_phase_ >= 1.0) audio_phase_ -= 1.0;
      }
    }
    if (!samples.empty()) {
      SDL_QueueAudio(audio_device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    }
  }
  // The caller goes on once the tone has played: keep to the tones' own time line, so
  // that a run of short tones neither drifts nor runs ahead of what is heard.
  const auto now = SteadyClock::now();
  if (sound_end_ < now) sound_end_ = now;
  sound_end_ += duration_cast<SteadyClock::duration>(duration<double>(length_s));
  std::this_thread::sleep_until(sound_end_);
}

int RunWindow(const Options& options, const ProgramEntry& program) {
  std::string error;
  std::unique_ptr<WindowHost> host = WindowHost::Open(options, &error);
  if (!host) {
    RestoreStopSignals();
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  int status = 0;
  std::vector<uint8_t> screen;
  {
    pc::Machine machine(*host, options.machine);
    platform::Platform pf(machine);
    status = RunProgram(pf, program);
    if (!options.screenshot.empty()) screen = ComposeScreen(machine);
  }
  const std::vector<pc::Tone> tones = host->tones();
  host.reset();  // the window closes and the display is as it was before the run
  return FinishRun(options, status, screen, tones);
}

}  // namespace host
