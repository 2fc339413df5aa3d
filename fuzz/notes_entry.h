#pragma once
// Music strings from outside: the note player renders any bytes, at most one note
// (two tones) per character, each tone at least one step and at most a whole note
// (800 steps at tempo 120), every pitch one that an octave from 0 to 6 can sound.
#include "fuzz/scratch.h"
#include "pc/notes.h"

namespace fuzz {

inline std::string Notes(const uint8_t* data, size_t size) {
  const std::vector<pc::Tone> tones = pc::NotePlayer::Render(Bytes(data, size));
  if (tones.size() > 2 * size) return "more tones than two for each character";
  const uint32_t lowest = pc::NotePlayer::Pitch(0, -1), highest = pc::NotePlayer::Pitch(6, 12);
  for (const pc::Tone& t : tones) {
    if (t.steps < 1 || t.steps > 800) return "a tone of " + std::to_string(t.steps) + " steps";
    if (t.hz != 0 && (t.hz < lowest || t.hz > highest)) return "a pitch of " + std::to_string(t.hz) + " Hz";
  }
  return "";
}

}  // namespace fuzz
