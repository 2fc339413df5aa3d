#pragma once
// The window front end's host: the PC's screen in an SDL2 window titled "MORVANTE",
// 640 x 480 at a whole scale factor, letterboxed when resized, Alt+Enter for full
// screen; mouse and keys from the window, tones through the window's sound. While the
// program waits, this host sleeps on events and time and presents at most about 60
// frames a second, only when what shows has changed. Closing the window, Ctrl+C,
// SIGTERM and SIGHUP end the run as the exit button does.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/held_pointer.h"
#include "host/options.h"
#include "host/placement.h"
#include "host/window/audio.h"
#include "pc/host.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace host {

class WindowHost : public pc::Host {
 public:
  // Opens SDL, the window and the sound. On failure (no display) returns null and
  // sets error to the one line to report.
  static std::unique_ptr<WindowHost> Open(const Options& options, std::string* error);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  double Now() override;
  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override;
  void Sound(uint32_t hz, uint32_t steps) override { audio_.Play(hz, steps); }

 private:
  using SteadyClock = std::chrono::steady_clock;
  WindowHost() = default;

  // From now to just after the clock's next tick.
  SteadyClock::duration ToNextTick();
  // Handles every pending event; returns true when one of them was input.
  bool HandleEvents(pc::InputSink& input, int first_wait_ms);
  bool HandleEvent(const void* event, pc::InputSink& input);
  void Present(const pc::FrameSource& frame, bool force);
  // True when the picture goes through an accelerated renderer rather than the
  // window's surface (see the README's "The window").
  static bool UseRenderer();
  // Places the picture in a drawable of w x h real pixels; true when that moved it.
  bool Place(int w, int h);
  // Writes rectangle r of the picture, scaled, into the window's surface; returns
  // where it went.
  SDL_Rect DrawScaled(SDL_Surface* surface, const pc::FrameRect& r);
  // A poll of the mouse answers now: its answer holds news when input reached the
  // driver since the poll before answered.
  void AnswerPoll();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Audio audio_;
  uint8_t buttons_ = 0;
  HeldPointer pointer_;
  uint64_t shown_version_ = 0;
  bool must_present_ = true;
  int cursor_shown_ = -1;
  SteadyClock::time_point last_present_{};
  SteadyClock::time_point last_clock_read_{};
  // Input reached the driver since the last poll of the mouse answered; and that
  // answer held input that the one before it did not.
  bool news_since_answer_ = false;
  bool answer_news_ = false;
  // When the last wait, if it was a delay, was due to end.
  std::optional<SteadyClock::time_point> delay_due_;
  // The picture as shown (640 x 480 words 0x00RRGGBB), the rectangles of it that the
  // last present rewrote, and one scaled row of it.
  std::vector<uint32_t> frame_;
  std::vector<pc::FrameRect> changed_;
  std::vector<uint32_t> row_;
  // Where the picture lies in the drawable, and the drawable's size.
  Placement placement_;
  int drawable_w_ = 0;
  int drawable_h_ = 0;
};

}  // namespace host
