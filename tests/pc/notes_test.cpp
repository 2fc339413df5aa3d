// The note player: the program's two strings, pitches, lengths, and strings that
// are not music at all.
#include "pc/notes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pc {
// Found by argument lookup, so that failures print tones readably.
std::ostream& operator<<(std::ostream& os, const Tone& t) { return os << '{' << t.hz << ',' << t.steps << '}'; }
}  // namespace pc

namespace {

using pc::NotePlayer;
using pc::Tone;
using Tones = std::vector<Tone>;

TEST(Notes, TheWarningCue) {
  // L59 gives 96000 / (120 * 59) = 13 steps, split into 11 sounding and 1 silent; P33 gives 24. G+
  // and A- are the same key, 6645 / 32 rounded to 208 Hz, and the pause does not disturb L59.
  EXPECT_EQ(NotePlayer::Render("O1L59G+P33A-"), (Tones{{208, 11}, {0, 1}, {0, 24}, {208, 11}, {0, 1}}));
}

// G in octave 2 is 6272 / 16 = 392 Hz. L38 gives 21 steps, of which 18 sound and 2 are silent.
TEST(Notes, TheOverwritePrompt) { EXPECT_EQ(NotePlayer::Render("O2L38G"), (Tones{{392, 18}, {0, 2}})); }

TEST(Notes, PlayHandsEveryToneToTheHostInOrder) {
  // Keeps the tones in the order they arrive, so Play can be compared directly with what Render
  // returns for the same string.
  struct Recorder : pc::NullHost {
    void Sound(uint32_t hz, uint32_t steps) override { heard.push_back({hz, steps}); }
    Tones heard;
  } host;
  NotePlayer player(host);
  player.Play("O1L59G+P33A-");
  EXPECT_EQ(host.heard, (Tones{{208, 11}, {0, 1}, {0, 24}, {208, 11}, {0, 1}}));
  player.Play("");
  EXPECT_EQ(host.heard.size(), 5u);
}

TEST(Notes, EachStringStartsAtOctaveFourLengthFour) {
  // Octave 4 A is 7040 / 4 = 1760 Hz; a quarter note at tempo 120 is 200 steps.
  EXPECT_EQ(NotePlayer::Render("A"), (Tones{{1760, 175}, {0, 25}}));
  // The result is dropped on purpose. If its settings survived, the next A would be 220 Hz for 10
  // steps.
  NotePlayer::Render("O1L64");
  EXPECT_EQ(NotePlayer::Render("A"), (Tones{{1760, 175}, {0, 25}})) << "nothing carries over";
}

// T(k) / 2^(6 - n), a half rounded up.
TEST(Notes, PitchOfEverySemitoneInEveryOctave) {
  // The twelve semitones of octave 6, from C to B. Each octave down halves them, so octave 0 C is
  // 4186 / 64, rounded to 65.
  const uint32_t top[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
  for (int octave = 0; octave <= 6; ++octave) {
    for (int k = 0; k < 12; ++k) {
      // Dividing by a power of two is exact in a double, so a true half stays a half and adding
      // 0.5 before the cut rounds it up.
      const double exact = top[k] / double(1 << (6 - octave));
      const auto want = static_cast<uint32_t>(exact + 0.5);
      EXPECT_EQ(NotePlayer::Pitch(octave, k), want) << octave << " " << k;
    }
  }
}

TEST(Notes, PitchTable) {
  struct Case {
    const char* music;
    uint32_t hz;
  };
  // Written out, with the halves that round up: 1046.5 for O4C, 698.5 for O3E#.
  for (const Case& c : {Case{"O0C", 65},    Case{"O0C+", 69},  Case{"O0D", 73},   Case{"O0E", 82},
                        Case{"O0A", 110},   Case{"O1C", 131},  Case{"O1D#", 156}, Case{"O1G+", 208},
                        Case{"O1A-", 208},  Case{"O2G", 392},  Case{"O3E", 659},  Case{"O4A", 1760},
                        Case{"O4C", 1047},  Case{"O5F+", 2960}, Case{"O6B", 7902}, Case{"O6C", 4186},
                        Case{"o3b-", 932},  Case{"O3E#", 699}, Case{"O3F-", 659}}) {
    const Tones t = NotePlayer::Render(c.music);
    // Stops before t[0] is read from an empty result. A note's sounding tone comes before its
    // silence, so t[0] holds the pitch.
    ASSERT_FALSE(t.empty()) << c.music;
    EXPECT_EQ(t[0].hz, c.hz) << c.music;
  }
}

TEST(Notes, SharpsAndFlatsAcrossTheOctaveEdge) {
  // C- is the B below, B+ the C above; the octave setting is unchanged afterwards.
  EXPECT_EQ(NotePlayer::Render("O3C-")[0].hz, NotePlayer::Render("O2B")[0].hz);
  EXPECT_EQ(NotePlayer::Render("O3B+")[0].hz, NotePlayer::Render("O4C")[0].hz);
  // The ends of the range lie just outside the table: B+ in octave 6 is 2 * 4186 = 8372, and C- in
  // octave 0 is 7902 / 128, rounded to 62.
  EXPECT_EQ(NotePlayer::Render("O6B+")[0].hz, 8372u);
  EXPECT_EQ(NotePlayer::Render("O0C-")[0].hz, 62u);
  // Each note yields a sounding and a silent tone, so index 2 is the second note.
  EXPECT_EQ(NotePlayer::Render("O3C-C")[2].hz, NotePlayer::Render("O3C")[0].hz);
}

TEST(Notes, LengthsTable) {
  struct Case {
    uint32_t n, d, sounding, silent;
  };
  // d = 96000 / (120 n); sounding 7d/8, silent d/8, both rounded down.
  for (const Case& c : {Case{1, 800, 700, 100}, Case{2, 400, 350, 50}, Case{4, 200, 175, 25}, Case{8, 100, 87, 12},
                        Case{16, 50, 43, 6}, Case{33, 24, 21, 3}, Case{38, 21, 18, 2}, Case{59, 13, 11, 1},
                        Case{64, 12, 10, 1}, Case{3, 266, 232, 33}}) {
    const std::string n = std::to_string(c.n);
    // The two parts are rounded separately and may fall short of d: for 38, d is 21 but 18 + 2 is
    // 20.
    EXPECT_EQ(NotePlayer::Render("L" + n + "C"), (Tones{{NotePlayer::Pitch(4, 0), c.sounding}, {0, c.silent}})) << n;
    // A pause is one silent tone of the full d, with no split.
    EXPECT_EQ(NotePlayer::Render("P" + n), (Tones{{0, c.d}})) << n;
  }
}

TEST(Notes, OutOfRangeOrMissingNumbersChangeNothing) {
  const Tones plain = NotePlayer::Render("C");
  // Octaves run from 0 to 6 and lengths from 1 to 64. A bad number is dropped whole, not clamped,
  // and the long digit strings must not overflow into a valid value.
  for (const char* music : {"O7C", "O9C", "O99999999999999999999C", "OC", "L0C", "L65C", "L999C", "LC",
                            "L99999999999999999999999C"}) {
    EXPECT_EQ(NotePlayer::Render(music), plain) << music;
  }
  // A pause has no default length, so without a valid number it yields no tone.
  for (const char* music : {"P", "P0", "P65", "P4294967296"}) EXPECT_EQ(NotePlayer::Render(music), Tones{}) << music;
}

TEST(Notes, SpacesLowerCaseAndUnknownCharactersAreSkipped) {
  EXPECT_EQ(NotePlayer::Render(" o1 l59 g+ p33 a- "), NotePlayer::Render("O1L59G+P33A-"));
  // The literal is split because a hex escape takes in every hex digit that follows, and C is one.
  EXPECT_EQ(NotePlayer::Render("XYZ;!\x01\xff" "C"), NotePlayer::Render("C"));
  EXPECT_EQ(NotePlayer::Render("C8"), NotePlayer::Render("C")) << "a number after a note is not a length";
  EXPECT_EQ(NotePlayer::Render("C++"), NotePlayer::Render("C+")) << "one sign only";
  EXPECT_EQ(NotePlayer::Render(""), Tones{});
  EXPECT_EQ(NotePlayer::Render("+-#123"), Tones{});
}

TEST(Notes, SequencesKeepTheirSettings) {
  EXPECT_EQ(NotePlayer::Render("O2L8CO3D"),
            (Tones{{NotePlayer::Pitch(2, 0), 87}, {0, 12}, {NotePlayer::Pitch(3, 2), 87}, {0, 12}}));
  EXPECT_EQ(NotePlayer::Render("L8P2C"), (Tones{{0, 400}, {NotePlayer::Pitch(4, 0), 87}, {0, 12}}))
      << "a pause has its own length and leaves L alone";
}

TEST(Notes, AnyStringEndsWithSoundTones) {
  // A fixed seed, so a failing string comes up again on the next run.
  std::mt19937 rng(12345);
  using namespace std::string_literals;
  // The s suffix keeps the zero byte and what follows it; a plain character pointer would end the
  // alphabet there.
  const std::string alphabet = "ABCDEFGOLPT<>N.MLS+-#0123456789 abcdefgolp\x00\xff"s;
  for (int i = 0; i < 2000; ++i) {
    std::string s;
    const int len = static_cast<int>(rng() % 40);
    for (int j = 0; j < len; ++j) s.push_back(alphabet[rng() % alphabet.size()]);
    const Tones t = NotePlayer::Render(s);
    // A note letter is the most productive character, giving two tones.
    ASSERT_LE(t.size(), 2 * s.size()) << s;
    for (const Tone& tone : t) {
      // Even L64 leaves 12 / 8 = 1 silent step, so no tone is empty. The upper bounds are P1 with
      // 800 steps and B+ in octave 6.
      ASSERT_GT(tone.steps, 0u) << s;
      ASSERT_LE(tone.steps, 800u) << s;
      ASSERT_LE(tone.hz, 8372u) << s;
    }
  }
}

}  // namespace
