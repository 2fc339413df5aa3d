// Whole screens against the expected pictures in tests/golden. On a difference the
// screen as drawn is written as NAME-actual.png in the test's working directory (the
// build tree) and the test names it. MORVANTE_UPDATE_GOLDEN=1 writes the expected
// pictures anew, after their pixels have been checked by the other tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/png.h"
#include "makescrn/makescrn.h"
#include "panes/dirlist.h"
#include "panes/iconlist.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"
#include "tests/browse/browse_support.h"

namespace {

namespace fs = std::filesystem;
using browse_test::Browser;
using browse_test::IconBytes;
using testing_support::TempDir;

// An icon of diagonal bands in its own colours, different for each seed.
std::string BandIcon(int seed) {
  // The bitmap has 32 rows of 16 bytes, with two pixels of four bits in each byte.
  std::vector<uint8_t> bitmap(512);
  for (int i = 0; i < 32; ++i)
    for (int j = 0; j < 16; ++j) {
      // The byte at row i and column j holds the pixels 2j and 2j + 1. A band is four pixels wide
      // and the seed shifts its colour: i = 3, j = 2 and seed 1 give 7 / 4 + 1 = 2 and 8 / 4 + 1 =
      // 3, so the byte is 0x23. Colours wrap at 16, so seeds 1 and 17 give the same picture.
      const int left = ((i + 2 * j) / 4 + seed) % 16, right = ((i + 2 * j + 1) / 4 + seed) % 16;
      bitmap[static_cast<size_t>(16 * i + j)] = static_cast<uint8_t>(left << 4 | right);
    }
  return IconBytes(bitmap);
}

void ExpectScreenMatches(Browser& b, const std::string& name) {
  std::vector<uint8_t> rgb(640 * 480 * 3);
  b.t.machine.Compose(rgb.data());
  const fs::path expected = fs::path(MORVANTE_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
  // Only the exact value 1 switches to writing. The function then returns before any comparison,
  // so such a run does not test the screen against the old picture.
  if (const char* update = std::getenv("MORVANTE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    ASSERT_TRUE(host::WritePng(expected.string(), rgb.data(), 640, 480));
    return;
  }
  std::vector<uint8_t> golden;
  int width = 0, height = 0;
  const bool read = host::ReadPng(expected.string(), golden, width, height);
  // The match is exact to the byte, without tolerance.
  if (read && width == 640 && height == 480 && golden == rgb) return;
  const fs::path actual = fs::current_path() / (name + "-actual.png");
  host::WritePng(actual.string(), rgb.data(), 640, 480);
  // The count stays 0 when the picture cannot be read or has another size. Equal sizes are needed
  // before the loop indexes both buffers, and a pixel counts once however many of its three
  // channels differ.
  size_t differing = 0;
  if (read && golden.size() == rgb.size())
    for (size_t i = 0; i < rgb.size(); i += 3)
      differing += golden[i] != rgb[i] || golden[i + 1] != rgb[i + 1] || golden[i + 2] != rgb[i + 2];
  ADD_FAILURE() << name << ": the screen differs from " << expected << " in " << differing
                << " pixels (unreadable when 0); as drawn: " << actual;
}

// The screen is drawn while the palette is black. SetScreenPalette has to come last, or the
// palette would still be blacked out when the picture is composed.
void ShowMainScreen(Browser& b) {
  b.pane(1).path = b.pane(2).path = "C:\\";
  morvante::BlackOutPalette(b.t.pf.ports);
  morvante::DrawMainScreen(b.program);
  morvante::SetScreenPalette(b.t.pf.ports);
}

TEST(Golden, MainScreenOnAnEmptyDrive) {
  TempDir c;
  Browser b({{'C', c.path()}});
  ShowMainScreen(b);
  ExpectScreenMatches(b, "main-empty-drive");
}

TEST(Golden, APaneWith33IconsOnItsSecondPage) {
  TempDir c, d;
  // The names sort as text, so ICON10 comes before ICON2 and the last of the 33 is ICON9. That is
  // the one icon on the second page, not ICON33.
  for (int i = 1; i <= 33; ++i) c.Write("ICON" + std::to_string(i) + ".ICO", BandIcon(i));
  c.MakeDir("SUB");
  d.Write("D.ICO", BandIcon(5));
  Browser b({{'C', c.path()}, {'D', d.path()}});
  ShowMainScreen(b);
  // Drawing the main screen has already read the list, so paging works at once. If the page did
  // not move, the picture would show the first page, hence the assertion.
  ASSERT_EQ(morvante::PageIcons(b.program.pane(1), 2), 0);
  morvante::DrawIconGrid(b.program, 1);
  ExpectScreenMatches(b, "icons-second-page");
}

TEST(Golden, AThreeLevelPath) {
  TempDir c;
  c.MakeDir("ICONS/OLD/NEW/DEEP");
  c.MakeDir("ICONS/OLD/NEW/ARCHIVE");
  c.MakeDir("ICONS/OLD/NEW/OLD.BAK");
  for (const char* name : {"A", "AB", "ABCD", "ABCDEFGH", "SEVEN77"})
    c.Write(std::string("ICONS/OLD/NEW/") + name + ".ICO", BandIcon(static_cast<int>(std::string(name).size())));
  Browser b({{'C', c.path()}});
  b.program.backgroundColour = 11;
  ShowMainScreen(b);
  // The panes are moved from the root by hand. The old rows are cleared before the new list is
  // drawn, and iconPage is reset explicitly because ReadIconList leaves it alone.
  for (int side : {1, 2}) {
    auto& pane = b.pane(side);
    pane.path = "C:\\ICONS\\OLD\\NEW";
    morvante::ClearListRows(b.t.pf.screen, morvante::LayoutOf(side).dirRows.lo, morvante::LayoutOf(side).dirRows.hi);
    pane.dirScroll = 0;
    morvante::ReadDirList(b.program, static_cast<int16_t>(side));
    pane.iconPage = 0;
    morvante::ReadIconList(b.program, static_cast<int16_t>(side));
    morvante::DrawIconGrid(b.program, static_cast<int16_t>(side));
  }
  EXPECT_EQ(b.pane(1).dirNames, (std::vector<std::string>{".", "..", "ARCHIVE", "DEEP"}));
  ExpectScreenMatches(b, "three-level-path");
}

}  // namespace
