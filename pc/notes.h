#pragma once
// The note player: music strings (O octave, L length, A-G with + # -, P pause) turned
// into tones and silences in steps of 1/400 s, handed to the host one by one. Each
// string starts at tempo 120, octave 4, length 4, normal articulation.
#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/host.h"

namespace pc {

struct Tone {
  uint32_t hz = 0;  // 0 is silence
  uint32_t steps = 0;
  friend bool operator==(const Tone&, const Tone&) = default;
};

class NotePlayer {
 public:
  explicit NotePlayer(Host& host) : host_(host) {}
  static std::vector<Tone> Render(std::string_view music);
  // Plays the string to its end.
  void Play(std::string_view music);

 private:
  Host& host_;
};

}  // namespace pc
