#pragma once
// A null host that plays a script of mouse input at given program times, records
// every tone and every wait, keeps frames taken at given times, and can end the run
// (PowerOff) at a given time so that a program that never ends cannot hang a test.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "pc/host.h"
#include "pc/notes.h"

namespace program_tests {

class ScriptedHost : public pc::NullHost {
 public:
  static constexpr int kFrameBytes = 640 * 480 * 3;
  // The status of a PowerOff thrown by the script's end, to tell it from the program's.
  static constexpr int kScriptEnded = 99;

  explicit ScriptedHost(double start_s = 12 * 3600.0) : pc::NullHost(start_s) {}

  // Program time since the machine started, in seconds.
  double Elapsed() const { return elapsed_s(); }

  void MoveAt(double t, int x, int y) { Add({t, Event::kMove, x, y, 0}); }
  void ButtonsAt(double t, uint8_t bits) { Add({t, Event::kButtons, 0, 0, bits}); }
  // Move there and press at t, let go 0.05 s later.
  void ClickAt(double t, int x, int y, uint8_t bits = 1, double hold_s = 0.05) {
    MoveAt(t, x, y);
    ButtonsAt(t, bits);
    ButtonsAt(t + hold_s, 0);
  }
  void EndAt(double t) { end_at_ = t; }
  // Ends the run at t as a closed window or the end of a headless script does: with the
  // status the program set for a close.
  void CloseAt(double t) {
    end_at_ = t;
    close_ = true;
  }
  // A frame composed at the first wait at or after t.
  void ShotAt(double t) { shots_[t]; }
  const std::vector<uint8_t>& Shot(double t) const { return shots_.at(t); }
  // A frame composed dt seconds after the first tone began, wherever that falls.
  void ShotAfterFirstTone(double dt) { tone_shots_[dt]; }
  const std::vector<uint8_t>& ShotAfterTone(double dt) const { return tone_shots_.at(dt); }
  std::optional<double> first_tone_at() const { return first_tone_at_; }

  struct Wait {
    pc::WaitKind kind;
    double at_s;
  };
  const std::vector<Wait>& waits() const { return waits_; }
  const std::vector<pc::Tone>& tones() const { return tones_; }
  int WaitsOf(pc::WaitKind kind) const {
    return static_cast<int>(std::count_if(waits_.begin(), waits_.end(), [&](const Wait& w) { return w.kind == kind; }));
  }

  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override {
    pc::NullHost::Waiting(kind, delay_s, input, frame);
    const double now = elapsed_s();
    waits_.push_back({kind, now});
    while (next_ < events_.size() && events_[next_].at_s <= now) {
      const Event& e = events_[next_++];
      if (e.what == Event::kMove)
        input.MouseMoved(e.x, e.y);
      else
        input.MouseButtons(e.bits);
    }
    for (auto& [t, rgb] : shots_) {
      if (t > now || !rgb.empty()) continue;
      rgb.resize(kFrameBytes);
      frame.Compose(rgb.data());
    }
    for (auto& [dt, rgb] : tone_shots_) {
      if (!first_tone_at_ || *first_tone_at_ + dt > now || !rgb.empty()) continue;
      rgb.resize(kFrameBytes);
      frame.Compose(rgb.data());
    }
    if (end_at_ && now >= *end_at_) throw close_ ? pc::PowerOff::Closed() : pc::PowerOff{kScriptEnded};
  }

  void Sound(uint32_t hz, uint32_t steps) override {
    if (!first_tone_at_) first_tone_at_ = elapsed_s();
    tones_.push_back({hz, steps});
    pc::NullHost::Sound(hz, steps);
  }

 private:
  struct Event {
    double at_s;
    enum What { kMove, kButtons } what;
    int x, y;
    uint8_t bits;
  };
  // Kept in time order; events of the same time in the order they were given.
  void Add(const Event& e) {
    const auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.at_s,
                                     [](double t, const Event& other) { return t < other.at_s; });
    events_.insert(at, e);
  }

  std::vector<Event> events_;
  size_t next_ = 0;
  std::optional<double> end_at_;
  bool close_ = false;
  std::map<double, std::vector<uint8_t>> shots_;
  std::map<double, std::vector<uint8_t>> tone_shots_;
  std::optional<double> first_tone_at_;
  std::vector<Wait> waits_;
  std::vector<pc::Tone> tones_;
};

// The RGB of a pixel of a composed frame.
struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};
inline Rgb PixelOf(const std::vector<uint8_t>& frame, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3;
  return {frame[i], frame[i + 1], frame[i + 2]};
}

}  // namespace program_tests
