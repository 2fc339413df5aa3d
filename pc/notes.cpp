#include "pc/notes.h"

#include <array>
#include <optional>

namespace pc {

namespace {

constexpr uint32_t kTempo = 120;
constexpr int kDefaultOctave = 4;
constexpr uint32_t kDefaultLength = 4;

// Octave 6, C to B, in hertz.
constexpr std::array<uint32_t, 12> kTopOctave = {4186, 4435, 4699, 4978, 5274, 5588,
                                                 5920, 6272, 6645, 7040, 7459, 7902};

// Semitones from C of the letters A to G.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at pos, moving pos past them; nullopt when there are none. Long
// runs of digits saturate rather than overflow, and come out as out of range.
std::optional<uint32_t> ReadNumber(std::string_view s, size_t& pos) {
  if (pos >= s.size() || !IsDigit(s[pos])) return std::nullopt;
  uint32_t n = 0;
  while (pos < s.size() && IsDigit(s[pos])) {
    if (n < 100000) n = n * 10 + static_cast<uint32_t>(s[pos] - '0');
    ++pos;
  }
  return n;
}

bool LengthInRange(std::optional<uint32_t> n) { return n && *n >= 1 && *n <= 64; }

uint32_t Steps(uint32_t length) { return 96000 / (kTempo * length); }

}  // namespace

uint32_t NotePlayer::Pitch(int octave, int semitone) {
  // Stepping past C or B moves one octave down or up: halve or double the divisor.
  int shift = 6 - octave;
  if (semitone < 0) {
    semitone += 12;
    ++shift;
  } else if (semitone > 11) {
    semitone -= 12;
    --shift;
  }
  const uint32_t top = kTopOctave[static_cast<size_t>(semitone)];
  if (shift <= 0) return top << -shift;
  const uint32_t divisor = 1u << shift;
  return (2 * top + divisor) / (2 * divisor);
}

std::vector<Tone> NotePlayer::Render(std::string_view music) {
  std::vector<Tone> tones;
  int octave = kDefaultOctave;
  uint32_t length = kDefaultLength;
  size_t pos = 0;
  while (pos < music.size()) {
    const char c = Upper(music[pos++]);
    if (c == 'O') {
      const auto n = ReadNumber(music, pos);
      if (n && *n <= 6) octave = static_cast<int>(*n);
    } else if (c == 'L') {
      const auto n = ReadNumber(music, pos);
      if (LengthInRange(n)) length = *n;
    } else if (c == 'P') {
      const auto n = ReadNumber(music, pos);
      if (LengthInRange(n)) tones.push_back({0, Steps(*n)});
    } else if (c >= 'A' && c <= 'G') {
      int semitone = kLetterSemitone[static_cast<size_t>(c - 'A')];
      if (pos < music.size() && (music[pos] == '+' || music[pos] == '#')) {
        ++semitone;
        ++pos;
      } else if (pos < music.size() && music[pos] == '-') {
        --semitone;
        ++pos;
      }
      const uint32_t d = Steps(length);
      const uint32_t sounding = (7 * d) / 8;
      tones.push_back({Pitch(octave, semitone), sounding > 0 ? sounding : 1});
      if (d / 8 > 0) tones.push_back({0, d / 8});
    }
  }
  return tones;
}

void NotePlayer::Play(std::string_view music) {
  for (const Tone& t : Render(music)) host_.Sound(t.hz, t.steps);
}

}  // namespace pc
