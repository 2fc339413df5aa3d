#pragma once
// The window front end: the PC's screen in an SDL2 window titled "MORVANTE", 640 x 480
// at a whole scale factor, letterboxed when resized, Alt+Enter for full screen; mouse
// and keys from the window, tones as a square wave through SDL audio. While the
// program waits, this host sleeps on events and time and presents at most about 60
// frames a second, only when what shows has changed. Closing the window, Ctrl+C and
// SIGTERM end the run as the exit button does.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/options.h"
#include "pc/host.h"
#include "pc/notes.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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
  void Sound(uint32_t hz, uint32_t steps) override;

  const std::vector<pc::Tone>& tones() const { return tones_; }

 private:
  using SteadyClock = std::chrono::steady_clock;
  WindowHost() = default;

  // Handles every pending event; returns true when one of them was input.
  bool HandleEvents(pc::InputSink& input, int first_wait_ms);
  bool HandleEvent(const void* event, pc::InputSink& input);
  // Pointer input is handed over so that every change of the buttons meets at least one
  // poll of the mouse: after a change, later motion and button events wait here until
  // the program polls the mouse again, so a click faster than a poll is not lost.
  struct PointerInput {
    int x = 0;
    int y = 0;
    bool buttons = false;  // a change of the buttons, else a motion
    uint8_t bits = 0;
  };
  bool DeliverPointer(const PointerInput& in, pc::InputSink& input);
  bool ReleaseHeldPointer(pc::InputSink& input);
  void Present(const pc::FrameSource& frame, bool force);
  void OpenAudio();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint32_t audio_device_ = 0;
  int audio_rate_ = 0;
  double audio_phase_ = 0;     // position in the square wave's period, 0 to 1
  double audio_carry_ = 0;     // fraction of a sample left over from the last tone
  SteadyClock::time_point sound_end_{};
  uint8_t buttons_ = 0;
  std::deque<PointerInput> held_;
  bool buttons_changed_since_poll_ = false;
  uint64_t shown_version_ = 0;
  bool must_present_ = true;
  int cursor_shown_ = -1;
  SteadyClock::time_point last_present_{};
  std::vector<uint8_t> rgb_;
  std::vector<pc::Tone> tones_;
};

// The whole window run of the command line: opens the window (status 2 and one line on
// stderr when there is no display), runs the program, closes the window, writes
// --screenshot and --tones and returns the exit status.
int RunWindow(const Options& options, const ProgramEntry& program = {});

}  // namespace host
