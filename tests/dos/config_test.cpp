// The drive rules of pc/dos/config.h, which the command line builds its drive list with.
#include "pc/dos/config.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// The directory may stay empty where only letters are judged; CheckDosConfig also accepts that for
// a diskette drive.
pc::DriveMapping Drive(char letter, bool floppy = false, std::filesystem::path dir = {}) {
  return pc::DriveMapping{letter, std::move(dir), floppy, false};
}

TEST(DriveRules, LettersOfEachKind) {
  EXPECT_EQ(pc::LowestLetter(true), 'A');
  EXPECT_EQ(pc::HighestLetter(true), 'B');
  EXPECT_EQ(pc::LowestLetter(false), 'C');
  EXPECT_EQ(pc::HighestLetter(false), 'Z');
  // A result of 0 means refused. Lower case is folded before the range check, so b fits A to B,
  // but A is refused where C to Z is asked for. The bracket is the character right after Z, and
  // the last text is a byte outside ASCII.
  const struct {
    const char* text;
    char lowest, highest, letter;
  } cases[] = {
      {"c", 'C', 'Z', 'C'}, {"Z", 'C', 'Z', 'Z'}, {"b", 'A', 'B', 'B'}, {"A", 'C', 'Z', 0}, {"C", 'A', 'B', 0},
      {"", 'A', 'Z', 0},    {"CD", 'A', 'Z', 0},  {"1", 'A', 'Z', 0},   {"[", 'A', 'Z', 0}, {"\xc3", 'A', 'Z', 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::ReadDriveLetter(c.text, c.lowest, c.highest), c.letter) << c.text;
}

TEST(DriveRules, ALetterOutsideItsKindOrGivenTwiceIsRefused) {
  const pc::DosConfig config{{Drive('A', true), Drive('D')}};
  // An empty problem means that the drive may be added. The range depends on the drive's kind: C:
  // is refused as a diskette drive but accepted as a hard drive.
  const struct {
    pc::DriveMapping drive;
    const char* problem;
  } cases[] = {
      {Drive('B', true), ""},
      {Drive('C'), ""},
      {Drive('A', true), "A: is given twice"},
      {Drive('D'), "D: is given twice"},
      {Drive('C', true), "C: is not a drive letter from A to B"},
      {Drive('B'), "B: is not a drive letter from C to Z"},
      {Drive('['), "[: is not a drive letter from C to Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::DriveProblem(config, c.drive), c.problem) << c.drive.letter;
}

TEST(DriveRules, ReadOnlyNeedsAMappedLetter) {
  pc::DosConfig config{{Drive('A', true), Drive('D')}};
  // The flag is set on the entry already in the list, so the drive has to be mapped first; D:
  // changes and A: keeps its own flag.
  EXPECT_EQ(pc::SetReadOnly(config, 'D'), "");
  EXPECT_TRUE(config.drives[1].read_only);
  EXPECT_FALSE(config.drives[0].read_only);
  EXPECT_EQ(pc::SetReadOnly(config, 'C'), "drive C: is not mapped");
}

TEST(DriveRules, CheckDosConfigUsesTheSameRulesAndLooksAtDirectories) {
  testing_support::TempDir dir;
  const auto file = dir.Write("file", "x");
  // Here the whole list is judged, not one candidate against it. A diskette drive without a
  // directory passes, but a given path must exist and be a directory: the plain file is there to
  // tell the two messages apart.
  const struct {
    std::vector<pc::DriveMapping> drives;
    std::string problem;
  } cases[] = {
      {{Drive('A', true), Drive('C', false, dir.path())}, ""},
      {{Drive('C', false, dir.path()), Drive('C', false, dir.path())}, "C: is given twice"},
      {{Drive('A', false, dir.path())}, "A: is not a drive letter from C to Z"},
      {{Drive('D', false, dir.path() / "missing")}, "D: " + (dir.path() / "missing").string() + ": no such directory"},
      {{Drive('B', true, file)}, "B: " + file.string() + ": not a directory"},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::CheckDosConfig(pc::DosConfig{c.drives}), c.problem);
}

}  // namespace
