#pragma once
// A program on a fresh virtual PC with host directories as its drives, for the tests of
// the main screen and the panes; and small fixtures: icon files and directory trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "state/program.h"
#include "pc/machine.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pc.h"

namespace browse_test {

struct DriveSpec {
  char letter;
  std::filesystem::path directory;  // empty: an empty diskette drive
  bool floppy = false;
};

inline pc::MachineConfig Config(const std::vector<DriveSpec>& drives) {
  pc::MachineConfig config;
  for (const auto& d : drives) {
    pc::DriveMapping m;
    m.letter = d.letter;
    m.directory = d.directory;
    m.floppy = d.floppy;
    config.dos.drives.push_back(m);
  }
  return config;
}

struct Browser {
  explicit Browser(pc::MachineConfig config = {}) : t(std::move(config)), program(t.pf) {
    t.pf.screen.SetScreenMode(12);
  }
  explicit Browser(const std::vector<DriveSpec>& drives) : Browser(Config(drives)) {}

  int Pixel(int x, int y) const { return t.pf.screen.GetPixel(x, y); }
  morvante::Pane& pane(int side) { return program.pane(side); }

  testing_support::TestPc t;
  morvante::Program program;
};

// The 16 colour indices as a 766-byte icon file would hold them: the 512-byte colour
// bitmap (bottom row first, left pixel in the high nibble) behind a header that
// nothing reads.
std::string IconBytes(const std::vector<uint8_t>& bitmap512);
// A 766-byte icon whose every pixel has the colour index c.
std::string SolidIcon(int c);
// Writes the given files of size bytes (content: a repeating pattern).
void WriteFiles(const testing_support::TempDir& dir, const std::vector<std::string>& names, size_t size);

// The pixels of the 32 x 32 square at (x, y), row by row.
std::vector<int> Square(const Browser& b, int x, int y);

}  // namespace browse_test

namespace browse_test {

// The pixels that the 8 x 8 glyphs of text set when drawn at (x, y), scale 1.
std::vector<std::pair<int, int>> TextPoints(std::string_view text, int x, int y);

// A list or caption text as the screen draws it: every glyph pixel of the face in
// faceColour, and every shadow pixel (shadowDy lower) that the face does not cover in
// shadowColour.
::testing::AssertionResult ShowsText(const Browser& b, std::string_view text, int x, int y, int faceColour,
                                     int shadowColour, int shadowDy = 1);

// No pixel of colour in the rectangle (inclusive).
::testing::AssertionResult NoColourIn(const Browser& b, int x1, int y1, int x2, int y2, int colour);

// Every pixel of the rectangle has the colour.
::testing::AssertionResult AllColour(const Browser& b, int x1, int y1, int x2, int y2, int colour);

// DOS as the machine has it, but with the attribute byte of the named entries changed
// in every find result: for entries that a host directory cannot give (a read-only or
// archived directory).
void PatchFindAttributes(Browser& b, std::vector<std::pair<std::string, uint8_t>> patches);

}  // namespace browse_test
