#include "host/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "host/keys.h"
#include "host/outputs.h"
#include "host/placement.h"
#include "host/stop_signals.h"
#include "pc/clock.h"

namespace host {
namespace {

using std::chrono::duration;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

constexpr auto kFrameInterval = milliseconds(16);
// How long after its last reading of the clock a program counts as timing something.
constexpr auto kClockInterest = std::chrono::seconds(1);
// A delay that comes within this of the end of the one before it continues that one's
// time line, so that the overshoot of each wake-up does not add up over a fade.
constexpr auto kDelayChain = std::chrono::milliseconds(50);
// How often a sleeping wait looks for Ctrl+C, SIGTERM and SIGHUP.
constexpr auto kStopCheck = milliseconds(100);

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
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
  // The window's own handlers see the signals (RunWindow put them in place before this
  // front end and SDL were even loaded), so that they end the run as the exit button
  // does even while the program sits in a long pause: SDL must not take them over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  host->window_ = SDL_CreateWindow("MORVANTE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                   kScreenHeight * scale, flags);
  if (host->window_ != nullptr && UseRenderer()) {
    host->renderer_ = SDL_CreateRenderer(host->window_, -1, 0);
    if (host->renderer_ != nullptr) {
      host->texture_ = SDL_CreateTexture(host->renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         kScreenWidth, kScreenHeight);
    }
    if (host->texture_ == nullptr && host->renderer_ != nullptr) {
      SDL_DestroyRenderer(host->renderer_);
      host->renderer_ = nullptr;
    }
  }
  // Without a renderer the window's own surface shows the picture, which SDL keeps
  // in shared memory with the display server; SDL would otherwise back that surface
  // with a renderer of its own choosing, OpenGL in software where there is no GPU.
  if (host->renderer_ == nullptr) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (host->window_ == nullptr || (host->renderer_ == nullptr && SDL_GetWindowSurface(host->window_) == nullptr)) {
    *error = NoDisplay(std::string("the window cannot be opened: ") + SDL_GetError());
    return nullptr;
  }
  SDL_StartTextInput();
  if (!options.mute) host->audio_.Enable();
  host->frame_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  return host;
}

WindowHost::~WindowHost() {
  RestoreStopSignals();
  audio_.Close();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // On X, SDL (2.26) wakes its wait for events with a message to the window sent on a
  // second connection to the server, which the server may take only after the window's
  // destruction on the first; the error then comes back when SDL_Quit closes that
  // connection, and Xlib's answer to an error is to end the process with status 1. The
  // window is gone and the process ends after the run: its end closes the connections
  // without reading them.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string(driver) != "x11") SDL_Quit();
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

WindowHost::SteadyClock::duration WindowHost::ToNextTick() {
  // The clock only moves on at its next tick: just after it.
  const double t = Now();
  const double to_tick = (std::floor(t / pc::Clock::kSecondsPerTick) + 1) * pc::Clock::kSecondsPerTick - t;
  return duration_cast<SteadyClock::duration>(duration<double>(std::clamp(to_tick, 0.0, 0.06) + 0.0005));
}

void WindowHost::Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) {
  auto now = SteadyClock::now();
  // When the wait ends by itself; none: only input ends it.
  std::optional<SteadyClock::time_point> until;
  switch (kind) {
    case pc::WaitKind::kMouse:
    case pc::WaitKind::kKeyboard:
      // A poll sleeps until input comes: nothing the program can see changes before
      // then, but the clock. A program that read the clock lately may be timing
      // something between its polls, so for it a poll ends at the clock's next tick.
      if (now - last_clock_read_ < kClockInterest) until = now + ToNextTick();
      break;
    case pc::WaitKind::kClock:
      last_clock_read_ = now;
      until = now + ToNextTick();
      break;
    case pc::WaitKind::kDelay: {
      const bool follows = delay_due_ && *delay_due_ <= now && now - *delay_due_ < kDelayChain;
      until = follows ? *delay_due_ : now;
      if (std::isfinite(delay_s) && delay_s > 0) {
        *until += duration_cast<SteadyClock::duration>(duration<double>(std::min(delay_s, 3600.0)));
      }
      break;
    }
  }
  delay_due_.reset();
  if (kind == pc::WaitKind::kDelay) delay_due_ = until;
  const bool return_on_input = kind == pc::WaitKind::kMouse || kind == pc::WaitKind::kKeyboard;
  const bool mouse = kind == pc::WaitKind::kMouse;
  // The program is about to poll the mouse: the change of the buttons it saw last time
  // has been seen, so the input held behind it may follow, up to the next change.
  if (mouse && pointer_.Poll(input)) news_since_answer_ = true;
  // The program acts on the answer of its poll before this one only once this poll
  // returns, so after an answer that brought news this poll must not sleep: a press
  // held still would wait unseen for the next motion or release.
  if (mouse && (answer_news_ || news_since_answer_)) {
    Present(frame, false);
    AnswerPoll();
    return;
  }
  for (;;) {
    Present(frame, false);
    now = SteadyClock::now();
    audio_.CloseIfSilent(now);
    // A signal does not wake SDL's wait, so no single wait is longer than this.
    auto wake = now + kStopCheck;
    if (until) wake = std::min(wake, *until);
    // A changed picture that could not be shown yet is shown when the frame is due.
    if (frame.FrameVersion() != shown_version_ || must_present_) wake = std::min(wake, last_present_ + kFrameInterval);
    if (const auto close = audio_.CloseDue()) wake = std::min(wake, *close);
    const int wait_ms = wake > now ? static_cast<int>(duration_cast<milliseconds>(wake - now).count()) + 1 : 0;
    const bool got_input = HandleEvents(input, until && now >= *until ? 0 : wait_ms);
    if (got_input) {
      news_since_answer_ = true;
      Present(frame, false);
    }
    if ((got_input && return_on_input) || (until && SteadyClock::now() >= *until)) break;
  }
  if (mouse) AnswerPoll();
}

void WindowHost::AnswerPoll() {
  answer_news_ = news_since_answer_;
  news_since_answer_ = false;
}

bool WindowHost::HandleEvents(pc::InputSink& input, int first_wait_ms) {
  if (StopRequested()) throw pc::PowerOff::Closed();
  SDL_Event event;
  bool input_seen = false;
  int got = first_wait_ms > 0 ? SDL_WaitEventTimeout(&event, first_wait_ms) : SDL_PollEvent(&event);
  while (got != 0) {
    input_seen = HandleEvent(&event, input) || input_seen;
    got = SDL_PollEvent(&event);
  }
  return input_seen;
}

bool WindowHost::HandleEvent(const void* raw, pc::InputSink& input) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  switch (e.type) {
    case SDL_QUIT:
      throw pc::PowerOff::Closed();
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw pc::PowerOff::Closed();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED) {
        must_present_ = true;
      }
      return false;
    case SDL_MOUSEMOTION: {
      const auto [x, y] = placement_.ToScreen(e.motion.x, e.motion.y);
      return pointer_.Move(x, y, input);
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint8_t bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
      if (bit == 0) return false;
      buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? (buttons_ | bit) : (buttons_ & ~bit);
      const auto [x, y] = placement_.ToScreen(e.button.x, e.button.y);
      return pointer_.Buttons(x, y, buttons_, input);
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
  int w = 0, h = 0;
  SDL_Surface* surface = nullptr;
  if (renderer_ != nullptr) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  } else {
    surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    w = surface->w;
    h = surface->h;
  }
  // A new size, an exposed window or the first picture: everything anew.
  const bool whole = Place(w, h) || must_present_;
  frame.UpdateFrame(frame_.data(), changed_, whole);
  if (renderer_ != nullptr) {
    for (const pc::FrameRect& r : changed_) {
      const SDL_Rect rect{r.x, r.y, r.w, r.h};
      SDL_UpdateTexture(texture_, &rect, frame_.data() + static_cast<size_t>(r.y) * kScreenWidth + r.x,
                        kScreenWidth * 4);
    }
    const SDL_Rect to{placement_.offset_x, placement_.offset_y, kScreenWidth * placement_.scale,
                      kScreenHeight * placement_.scale};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
  } else if (!changed_.empty()) {
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    std::vector<SDL_Rect> shown;
    for (const pc::FrameRect& r : changed_) shown.push_back(DrawScaled(surface, r));
    if (whole) shown.assign(1, SDL_Rect{0, 0, w, h});
    SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
  }
  shown_version_ = version;
  must_present_ = false;
  last_present_ = now;
}

bool WindowHost::UseRenderer() {
  // Asked for in so many words, as SDL takes it for its own window surface: "0" (or
  // "false") for the window surface, anything else for a renderer.
  if (const char* asked = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION); asked != nullptr && *asked != '\0')
    return std::string(asked) != "0" && std::string(asked) != "false";
  // Else a renderer only where a graphics card can do its work: a machine without a
  // render node has none, and SDL's OpenGL renderer would then draw in software
  // through Mesa's llvmpipe, at several times the cost of the window surface.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

bool WindowHost::Place(int w, int h) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Placement placement = Placement::For(w, h, ww, wh);
  const bool moved = !(placement == placement_) || w != drawable_w_ || h != drawable_h_;
  placement_ = placement;
  drawable_w_ = w;
  drawable_h_ = h;
  return moved;
}

SDL_Rect WindowHost::DrawScaled(SDL_Surface* surface, const pc::FrameRect& r) {
  // Where the rectangle goes, cut to the surface: a window smaller than the picture
  // shows its middle.
  const int x1 = placement_.offset_x + r.x * placement_.scale, y1 = placement_.offset_y + r.y * placement_.scale;
  const int cx1 = std::max(x1, 0), cy1 = std::max(y1, 0);
  const int cx2 = std::min(x1 + r.w * placement_.scale, surface->w),
            cy2 = std::min(y1 + r.h * placement_.scale, surface->h);
  if (cx1 >= cx2 || cy1 >= cy2) return SDL_Rect{0, 0, 0, 0};
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const Uint32 format = surface->format->format;
  const bool same = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  const int width = cx2 - cx1;
  row_.resize(static_cast<size_t>(width));
  int source_row = -1;
  for (int ty = cy1; ty < cy2; ++ty) {
    const int sy = r.y + (ty - y1) / placement_.scale;
    if (sy != source_row) {
      const uint32_t* in = frame_.data() + static_cast<size_t>(sy) * kScreenWidth;
      for (int tx = cx1; tx < cx2; ++tx) row_[static_cast<size_t>(tx - cx1)] = in[r.x + (tx - x1) / placement_.scale];
      source_row = sy;
    }
    auto* out = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(ty) * surface->pitch +
                static_cast<size_t>(cx1) * surface->format->BytesPerPixel;
    if (same) {
      std::memcpy(out, row_.data(), row_.size() * 4);
    } else {
      SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, row_.data(), width * 4, format, out, surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return SDL_Rect{cx1, cy1, width, cy2 - cy1};
}

}  // namespace host
