#pragma once
// The note player: music strings turned into tones and silences in steps of 1/400 s,
// handed to the host one by one. Each string starts at tempo 120, octave 4, length 4,
// normal articulation. The notation, read left to right (letters in either case):
//   O n      octave n (0 to 6) for the following notes
//   L n      length of the following notes: 1/n of a whole note (n 1 to 64)
//   A to G   a note of the current octave and length; + or # after it raises it by a
//            semitone, - lowers it
//   P n      a pause of length 1/n (n 1 to 64)
// A length 1/n lasts d = 96000 / (tempo * n) steps, rounded down. A note sounds for
// 7d/8 steps (at least 1), then is silent for d/8 steps: two tones, the silent tail
// left out only when it would last 0 steps. A pause is one silence of d steps.
// Pitch of semitone k (C = 0 .. B = 11) of octave n: T(k) / 2^(6 - n) Hz, a half
// rounded up. A flat or sharp that steps over the octave's edge (C-, B+) sounds the
// neighbouring octave's B or C; the octave setting itself does not change.
// Anything else is skipped a character at a time: spaces, unknown letters, stray
// digits or signs. An O, L or P whose number is missing or out of range does nothing.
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
  // The pitch in hertz of semitone k (0 = C .. 11 = B; -1 and 12 reach into the
  // neighbouring octaves) of octave 0 to 6.
  static uint32_t Pitch(int octave, int semitone);
  // Plays the string to its end.
  void Play(std::string_view music);

 private:
  Host& host_;
};

}  // namespace pc
