#pragma once
// The one interface through which the virtual PC meets its host: show the screen,
// sound a tone, read the time of day, and "the program is waiting now", at which the
// host hands over pending input and lets time pass. The null host does nothing but
// let program time move, so a machine on it runs deterministically and fast.
#include <array>
#include <cstdint>
#include <vector>

namespace pc {

// The 16 colours a screen shows, 8-bit red, green and blue each.
using Colours = std::array<std::array<uint8_t, 3>, 16>;

// A rectangle of the screen: its left column, top row, width and height.
struct FrameRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// What the PC shows: 640 x 480 RGB, pointer included.
class FrameSource {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  virtual ~FrameSource() = default;
  // Changes whenever the picture may have changed (pixels, palette, pointer).
  virtual uint64_t FrameVersion() const = 0;
  // Writes 640 * 480 * 3 bytes of 8-bit RGB.
  virtual void Compose(uint8_t* rgb) const = 0;
  // The same picture as 640 * 480 colour indices (0..15) and the colours they show.
  virtual void ComposeIndexed(uint8_t* indices, Colours& colours) const = 0;
  // Brings `pixels` (640 * 480 words 0x00RRGGBB, as the last call left them) up to
  // date, writing only the rectangles that may have changed since that call, and names
  // them in `changed` (none when nothing did); with `whole`, as for the first call,
  // all of the picture. It keeps what it last wrote in mind for the next call: it is
  // for the one front end that shows the screen.
  virtual void UpdateFrame(uint32_t* pixels, std::vector<FrameRect>& changed, bool whole) const;
  // True while the mouse driver draws its pointer: the window then hides the host's
  // cursor over it, and a headless run without a script knows the program is ready.
  virtual bool PointerVisible() const { return false; }
};

// Where the host delivers input.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void MouseMoved(int x, int y) = 0;
  virtual void MouseButtons(uint8_t bits) = 0;  // bit 0 left, bit 1 right
  virtual void KeyPressed(uint8_t character, uint8_t scan_code) = 0;
};

enum class WaitKind { kMouse, kKeyboard, kClock, kDelay };

// Thrown (by the host or by the program's end) to stop the machine; main catches it.
// A host that ends the run from outside (the window closed, Ctrl+C, SIGTERM or SIGHUP, the end
// of a headless script) throws Closed() from Waiting, and the machine gives it the
// status the program set for a close (Machine::close_status).
struct PowerOff {
  int status = 0;
  bool closed = false;
  static PowerOff Closed() { return PowerOff{0, true}; }
};

class Host {
 public:
  virtual ~Host() = default;
  // Seconds since local midnight, 0 <= t < 86400.
  virtual double Now() = 0;
  // The program waits (polls the mouse, the keyboard or the clock, or sits out a fixed
  // delay of delay_s seconds for kDelay). The host takes input, lets time pass, shows
  // the screen. It may throw PowerOff::Closed() to end the run.
  virtual void Waiting(WaitKind kind, double delay_s, InputSink& input, const FrameSource& frame) = 0;
  // One tone (hz > 0) or silence (hz == 0) of steps / 400 seconds; returns when played.
  virtual void Sound(uint32_t hz, uint32_t steps) = 0;
};

// Program time only: each wait moves the clock on by a small step, a delay or a
// tone by its length. The start time defaults to noon.
class NullHost : public Host {
 public:
  static constexpr double kPollStep_s = 0.001;
  explicit NullHost(double start_s = 12 * 3600.0) : now_us_(static_cast<int64_t>(start_s * 1e6)) {}
  double Now() override { return static_cast<double>(now_us_) / 1e6; }
  void Waiting(WaitKind kind, double delay_s, InputSink&, const FrameSource&) override;
  void Sound(uint32_t, uint32_t steps) override { Advance(steps / 400.0); }

 protected:
  void Advance(double seconds);
  // The same in whole microseconds (nothing for us <= 0).
  void AdvanceUs(int64_t us);
  double elapsed_s() const { return static_cast<double>(elapsed_us_) / 1e6; }

 private:
  // Whole microseconds, so that long runs add up exactly on every machine.
  int64_t now_us_;
  int64_t elapsed_us_ = 0;
};

}  // namespace pc
