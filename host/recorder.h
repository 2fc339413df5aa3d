#pragma once
// The tones of a run: every tone and silence the note player hands to the host, in the
// order played, on its way to the host that plays it. Both front ends run the PC
// through one, so the window and the headless runner write the same tones file.
#include <cstdint>
#include <vector>

#include "pc/host.h"
#include "pc/notes.h"

namespace host {

class ToneRecorder : public pc::Host {
 public:
  explicit ToneRecorder(pc::Host& host) : host_(host) {}

  double Now() override { return host_.Now(); }
  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override {
    host_.Waiting(kind, delay_s, input, frame);
  }
  // Recorded before it plays, so that a tone the run ends in the middle of is still in.
  void Sound(uint32_t hz, uint32_t steps) override {
    tones_.push_back(pc::Tone{hz, steps});
    host_.Sound(hz, steps);
  }

  const std::vector<pc::Tone>& tones() const { return tones_; }

 private:
  pc::Host& host_;
  std::vector<pc::Tone> tones_;
};

}  // namespace host
