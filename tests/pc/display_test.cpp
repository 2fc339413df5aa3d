// The display adapter: the DAC through its ports, the mode rules, fills and what
// Compose shows, pointer included.
#include "pc/display.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/ports.h"

namespace {

using pc::DacEntry;
using pc::Display;
using pc::PointerImage;

constexpr int kW = Display::kWidth;
constexpr int kH = Display::kHeight;

struct Rgb {
  uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// GoogleTest finds this operator to print an Rgb when a comparison fails. The int casts matter: a
// uint8_t would be streamed as a character instead of a number.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << '(' << int{c.r} << ',' << int{c.g} << ',' << int{c.b} << ')';
}

// A snapshot: Compose runs once, in the constructor, so what At and bytes return stays fixed while
// the display goes on changing. A check after a change needs a new Composed.
class Composed {
 public:
  // The buffer gets its full size, three bytes for each pixel, before the body runs, because
  // Compose writes through a bare pointer and cannot enlarge it.
  Composed(const Display& d, const PointerImage& p = {}) : rgb_(static_cast<size_t>(kW) * kH * 3) {
    d.Compose(rgb_.data(), p);
  }
  // Pixels lie row after row, so (5, 1) begins at byte (kW + 5) * 3. There is no range check; x
  // and y must be on the screen.
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kW + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
  }
  const std::vector<uint8_t>& bytes() const { return rgb_; }

 private:
  std::vector<uint8_t> rgb_;
};

// The colour a register should have on screen, each six-bit part widened to eight bits: {42, 21,
// 0} gives (170, 85, 0).
Rgb Shown(const DacEntry& e) { return {pc::DacTo8(e[0]), pc::DacTo8(e[1]), pc::DacTo8(e[2])}; }

// A display in mode 12h with the port bus in front of it, as the machine wires it.
struct Adapter {
  // Port 3C7h takes the read index, 3C8h the write index and 3C9h the data for both. A Display
  // starts in text mode, so mode 12h is set here to give the tests a cleared graphics screen with
  // the default palette.
  Adapter() {
    bus.Map(0x3C7, display);
    bus.Map(0x3C8, display);
    bus.Map(0x3C9, display);
    display.SetMode(0x12);
  }
  // Sets one register the way a program does: the index, then red, green and blue through the same
  // data port. Afterwards the write index stands one further on, which
  // IndexWrapsAfterTheLastRegister relies on.
  void Write(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    bus.Out(0x3C8, index);
    bus.Out(0x3C9, r);
    bus.Out(0x3C9, g);
    bus.Out(0x3C9, b);
  }
  // Uses the separate read index. Each read from 3C9h moves on to the next part, so the three
  // reads must stay in this order and complete in number.
  DacEntry Read(uint8_t index) {
    bus.Out(0x3C7, index);
    const uint8_t r = bus.In(0x3C9);
    const uint8_t g = bus.In(0x3C9);
    const uint8_t b = bus.In(0x3C9);
    return {r, g, b};
  }
  Display display;
  pc::PortBus bus;
};

TEST(DacPorts, EveryRegisterTakesEveryValueAndReadsItBack) {
  Adapter a;
  for (uint8_t index = 0; index < 16; ++index) {
    for (uint8_t v = 0; v < 64; ++v) {
      // The three parts differ, so a swapped order would be noticed: v = 10 gives 10, 53 and 70 &
      // 63 = 6. As 7 is odd, blue also runs through all 64 values.
      const uint8_t g = static_cast<uint8_t>(63 - v), b = static_cast<uint8_t>((v * 7) & 63);
      a.Write(index, v, g, b);
      const DacEntry want{v, g, b};
      ASSERT_EQ(a.display.dac()[index], want) << int{index} << " " << int{v};
      ASSERT_EQ(a.Read(index), want) << int{index} << " " << int{v};
    }
  }
}

TEST(DacPorts, ValuesKeepOnlySixBits) {
  Adapter a;
  // The top two bits are dropped, not clamped: 69 becomes 5 and 134 becomes 6, while 255 becomes
  // 63.
  a.Write(3, 64 + 5, 128 + 6, 255);
  EXPECT_EQ(a.display.dac()[3], (DacEntry{5, 6, 63}));
}

TEST(DacPorts, WriteIndexMovesOnAfterBlue) {
  Adapter a;
  a.bus.Out(0x3C8, 0);
  // One index write serves all 48 data writes. The largest value is 15 * 3 + 2 = 47, below 64, so
  // the six-bit cut plays no part here.
  for (uint8_t i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) a.bus.Out(0x3C9, static_cast<uint8_t>(i * 3 + c));
  for (uint8_t i = 0; i < 16; ++i)
    EXPECT_EQ(a.display.dac()[i], (DacEntry{uint8_t(i * 3), uint8_t(i * 3 + 1), uint8_t(i * 3 + 2)})) << int{i};
  // Reading 3C8h gives the write index back: 16 triples from register 0 leave it at 16.
  EXPECT_EQ(a.bus.In(0x3C8), 16);
}

TEST(DacPorts, RegisterChangesOnlyWithTheBlueWrite) {
  Adapter a;
  const DacEntry before = a.display.dac()[5];
  a.bus.Out(0x3C8, 5);
  a.bus.Out(0x3C9, 1);
  a.bus.Out(0x3C9, 2);
  // Red and green are held back until blue arrives, so a half-written colour never shows in the
  // table.
  EXPECT_EQ(a.display.dac()[5], before);
  a.bus.Out(0x3C9, 3);
  EXPECT_EQ(a.display.dac()[5], (DacEntry{1, 2, 3}));
}

TEST(DacPorts, NewWriteIndexStartsAFreshTriple) {
  Adapter a;
  a.bus.Out(0x3C8, 2);
  a.bus.Out(0x3C9, 9);  // abandoned after one value
  // The index write inside must drop the waiting 9. If it were kept, register 4 would get {9, 10,
  // 11} and the 12 would start another triple.
  a.Write(4, 10, 11, 12);
  EXPECT_EQ(a.display.dac()[4], (DacEntry{10, 11, 12}));
  EXPECT_EQ(a.display.dac()[2], pc::kDefaultPalette[2]);
}

TEST(DacPorts, ReadIndexMovesOnAfterBlue) {
  Adapter a;
  a.bus.Out(0x3C7, 0);
  for (uint8_t i = 0; i < 16; ++i) {
    DacEntry got{};
    // Only the first register is named; the index must step by itself after each third read for
    // the later registers to match the default palette.
    for (auto& c : got) c = a.bus.In(0x3C9);
    EXPECT_EQ(got, pc::kDefaultPalette[i]) << int{i};
  }
}

TEST(DacPorts, RegistersAboveFifteenReadBackButNeverShow) {
  Adapter a;
  const auto before = a.display.dac();
  const uint64_t version = a.display.version();
  // The table from dac() and the version both stay as they were, since pixels have only colours 0
  // to 15. The value itself is still stored and comes back through the ports.
  a.Write(200, 1, 2, 3);
  EXPECT_EQ(a.Read(200), (DacEntry{1, 2, 3}));
  EXPECT_EQ(a.display.dac(), before);
  EXPECT_EQ(a.display.version(), version);
}

TEST(DacPorts, IndexWrapsAfterTheLastRegister) {
  Adapter a;
  a.Write(255, 1, 1, 1);
  // No index is written here: Write left it one past 255, which wraps to 0, so this triple must
  // land in register 0.
  a.bus.Out(0x3C9, 7);
  a.bus.Out(0x3C9, 8);
  a.bus.Out(0x3C9, 9);
  EXPECT_EQ(a.display.dac()[0], (DacEntry{7, 8, 9}));
}

TEST(Display, StartsWithEveryPixelColourZero) {
  const pc::Display display;
  ASSERT_EQ(display.pixels().size(), static_cast<size_t>(kW) * kH);
  for (uint8_t p : display.pixels()) ASSERT_EQ(p, 0);
}

TEST(Mode12, ClearsToColourZeroAndLoadsTheDefaultPalette) {
  Adapter a;
  a.display.FillRect(0, 0, kW - 1, kH - 1, 9);
  // Pixels and palette are both spoiled first, so that the mode set has something to undo in each.
  for (uint8_t i = 0; i < 16; ++i) a.Write(i, 1, 2, 3);
  // Mode 13h leaves pixels and palette alone, as the next test checks, so the clear and the reload
  // seen below are the work of mode 12h.
  a.display.SetMode(0x13);
  a.display.SetMode(0x12);
  for (uint8_t p : a.display.pixels()) ASSERT_EQ(p, 0);
  // The parts use the levels 0, 21, 42 and 63 only. Colour 6 breaks the pattern of the others,
  // with green at 21 instead of 42, which makes it brown rather than dark yellow.
  const pc::DacTable want = {{{0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42},
                              {42, 21, 0}, {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21},
                              {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
  EXPECT_EQ(a.display.dac(), want);
  EXPECT_EQ(a.display.mode(), 0x12);
}

TEST(Mode13, LeavesPixelsAndPaletteAlone) {
  Adapter a;
  a.display.SetPixel(10, 10, 4);
  a.Write(4, 1, 2, 3);
  a.display.SetMode(0x13);
  EXPECT_EQ(a.display.Pixel(10, 10), 4);
  EXPECT_EQ(a.display.dac()[4], (DacEntry{1, 2, 3}));
}

TEST(Mode0, ComposeGivesTheLastGraphicsScreenWithoutThePointer) {
  Adapter a;
  a.display.FillRect(100, 100, 199, 199, 4);
  a.Write(4, 63, 0, 0);
  PointerImage pointer;
  pointer.visible = true;
  pointer.x = 150;
  pointer.y = 150;
  pointer.pointer_mask.fill(0xFFFF);  // screen mask 0, pointer mask 1: a solid block of colour 15
  const Composed before_text(a.display, pointer);
  // Shows that the pointer really covers this pixel in graphics mode. Without this, finding red
  // there later would not prove that the text screen leaves the pointer out.
  EXPECT_NE(before_text.At(150, 150), (Rgb{255, 0, 0}));

  a.display.SetMode(0x00);
  // What the exit path does after text mode: clear, and leave the palette black.
  a.display.FillRect(0, 0, kW - 1, kH - 1, 0);
  // The picture kept at the switch to text must hold its own palette as well as its pixels:
  // register 4 is black from here on, yet the block still has to come out as (255, 0, 0).
  for (uint8_t i = 0; i < 16; ++i) a.Write(i, 0, 0, 0);
  const Composed text(a.display, pointer);
  EXPECT_EQ(text.At(150, 150), (Rgb{255, 0, 0}));
  EXPECT_EQ(text.At(99, 99), Shown(pc::kDefaultPalette[0]));
  EXPECT_EQ(text.At(100, 199), (Rgb{255, 0, 0}));
  EXPECT_EQ(text.At(200, 150), Shown(pc::kDefaultPalette[0]));
}

TEST(Mode0, WithoutAnEarlierGraphicsScreenShowsBlack) {
  Display d;  // starts in text mode
  d.FillRect(0, 0, 10, 10, 15);
  // With register 0 white, a Compose that used the live pixels and palette would give a white
  // screen. Setting text mode from text mode must not keep this state as a graphics screen.
  d.SetDac(0, 63, 63, 63);
  d.SetMode(0x00);
  const Composed c(d);
  for (uint8_t b : c.bytes()) ASSERT_EQ(b, 0);
}

TEST(Mode0, KeepsTheScreenOfTheLatestGraphicsSpell) {
  Adapter a;
  a.display.SetPixel(0, 0, 1);
  a.display.SetMode(0x00);
  a.display.SetMode(0x12);
  a.display.SetPixel(0, 0, 2);
  a.display.SetMode(0x00);
  a.display.SetMode(0x00);  // text again: nothing new to keep
  // Colour 2 belongs to the second graphics spell. Colour 1 here would mean that the picture from
  // the first switch to text was still being shown.
  EXPECT_EQ(Composed(a.display).At(0, 0), Shown(pc::kDefaultPalette[2]));
}

TEST(Compose, SixBitValuesBecomeEightBit) {
  Adapter a;
  a.display.SetPixel(0, 0, 1);
  for (uint8_t v = 0; v < 64; ++v) {
    a.Write(1, v, static_cast<uint8_t>(63 - v), v);
    // Scales 0..63 to 0..255, rounded to the nearest: 31 is half of 63, rounded down. For v = 32,
    // (8160 + 31) / 63 gives 130, where plain division would give 129.
    const uint8_t want = static_cast<uint8_t>((v * 255 + 31) / 63);
    const uint8_t want_g = static_cast<uint8_t>(((63 - v) * 255 + 31) / 63);
    EXPECT_EQ(Composed(a.display).At(0, 0), (Rgb{want, want_g, want})) << int{v};
  }
  EXPECT_EQ(pc::DacTo8(0), 0);
  EXPECT_EQ(pc::DacTo8(63), 255);
  EXPECT_EQ(pc::DacTo8(42), 170);
  EXPECT_EQ(pc::DacTo8(21), 85);
}

TEST(Compose, EveryIndexShowsItsRegister) {
  Adapter a;
  for (int i = 0; i < 16; ++i) a.display.SetPixel(i, 0, static_cast<uint8_t>(i));
  const Composed c(a.display);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c.At(i, 0), Shown(pc::kDefaultPalette[i])) << i;
}

TEST(Pixels, ColoursAreTakenModulo16AndOutsideIsClipped) {
  Adapter a;
  // Only the low four bits count: 1Ch is stored as 0Ch.
  a.display.SetPixel(5, 5, 0x1C);
  EXPECT_EQ(a.display.Pixel(5, 5), 0x0C);
  const auto before = a.display.pixels();
  const uint64_t version = a.display.version();
  // Both coordinates need their own check. Unclipped, (kW, 0) would be offset kW in the pixel
  // array, which is pixel (0, 1) and not outside the array at all.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {kW, 0}, {0, kH}, {-1000, 100000}}) a.display.SetPixel(x, y, 3);
  EXPECT_EQ(a.display.pixels(), before);
  EXPECT_EQ(a.display.version(), version);
  // Reading outside the screen gives colour 0 rather than failing.
  EXPECT_EQ(a.display.Pixel(-1, 0), 0);
  EXPECT_EQ(a.display.Pixel(kW, kH), 0);
}

TEST(FillRect, CornersInAnyOrderEdgesIncluded) {
  // The same box from each pair of opposite corners, in both orders. Both edges belong to it, so
  // it has 4 columns and 3 rows, 12 pixels.
  for (auto [x1, y1, x2, y2] : {std::array{10, 20, 13, 22}, {13, 22, 10, 20}, {13, 20, 10, 22}, {10, 22, 13, 20}}) {
    Adapter a;
    a.display.FillRect(x1, y1, x2, y2, 6);
    int count = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= 10 && x <= 13 && y >= 20 && y <= 22;
        EXPECT_EQ(a.display.Pixel(x, y), inside ? 6 : 0) << x << "," << y;
        count += a.display.Pixel(x, y) == 6;
      }
    EXPECT_EQ(count, 12);
  }
}

TEST(FillRect, ClipsAtEveryEdge) {
  Adapter a;
  // Of this box only columns 0 to 2 in rows 0 and 1 are on the screen, 6 pixels; of the next one
  // only the last two pixels of the bottom row.
  a.display.FillRect(-50, -50, 2, 1, 7);
  a.display.FillRect(kW - 2, kH - 1, kW + 100, kH + 100, 8);
  // Clamping both corners to the screen would turn this box into a strip in column 0. A box that
  // misses the screen must be dropped, so no pixel may be 9.
  a.display.FillRect(-10, 300, -1, 310, 9);    // wholly left of the screen
  a.display.FillRect(kW, 300, kW + 5, 310, 9);  // wholly right of it
  int sevens = 0, eights = 0, nines = 0;
  for (uint8_t p : a.display.pixels()) {
    sevens += p == 7;
    eights += p == 8;
    nines += p == 9;
  }
  EXPECT_EQ(sevens, 3 * 2);
  EXPECT_EQ(eights, 2);
  EXPECT_EQ(nines, 0);
  EXPECT_EQ(a.display.Pixel(0, 0), 7);
  EXPECT_EQ(a.display.Pixel(kW - 1, kH - 1), 8);
}

// Boxes of every width through each way a row is stored (one to four pixels, two
// overlapping words, whole words with an overlapping last one), at both sides of the
// screen: exactly their pixels, in the colour's low four bits.
TEST(FillRect, BoxesOfEveryWidth) {
  std::vector<int> widths = {31, 32, 33, 63, 64, 65, kW - 1, kW};
  for (int width = 1; width <= 18; ++width) widths.push_back(width);
  for (const int width : widths) {
    // The left edge, an odd start that is no multiple of a word size, and a box ending exactly at
    // the right edge. The widths kW - 1 and kW do not fit at 37 and are skipped there.
    for (const int x1 : {0, 37, kW - width}) {
      if (x1 + width > kW) continue;
      Adapter a;
      a.display.FillRect(x1, 5, x1 + width - 1, 9, 0x1C);
      int count = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool inside = x >= x1 && x < x1 + width && y >= 5 && y <= 9;
          // Counts over the whole screen, not only the box, so that a store reaching too far is
          // caught too. A width of 3 over rows 5 to 9 must give exactly 15.
          count += a.display.Pixel(x, y) != 0;
          if (inside) {
            ASSERT_EQ(a.display.Pixel(x, y), 0x0C) << width << " at " << x << "," << y;
          }
        }
      EXPECT_EQ(count, width * 5) << width << " at " << x1;
    }
  }
}

TEST(FillRect, WholeScreen) {
  Adapter a;
  // The corners come in reverse order and the colour has high bits set; 2Bh must still fill
  // everything with 0Bh.
  a.display.FillRect(kW - 1, kH - 1, 0, 0, 0x2B);
  for (uint8_t p : a.display.pixels()) ASSERT_EQ(p, 0x0B);
}

// A screen filled whole in one colour, then drawn on in each way there is (or not at
// all), then filled whole again or cleared by a mode set: the second fill or the clear
// covers everything, whatever the drawing left, and a fill of a screen already all of
// its colour changes nothing.
TEST(FillRect, AWholeFillOrAClearAfterAnyDrawingCoversIt) {
  using Draw = void (*)(Display&);
  const struct {
    const char* drawing;
    Draw draw;
    bool leaves_other_colours;  // so the second fill has pixels to change
  } drawings[] = {
      {"nothing", [](Display&) {}, false},
      {"a pixel", [](Display& d) { d.SetPixel(5, 5, 4); }, true},
      {"a pixel of the fill's colour", [](Display& d) { d.SetPixel(5, 5, 15); }, false},
      {"a box", [](Display& d) { d.FillRect(10, 10, 20, 20, 4); }, true},
      {"a box of the fill's colour", [](Display& d) { d.FillRect(10, 10, 20, 20, 15); }, false},
      {"a block",
       [](Display& d) {
         const std::vector<uint8_t> block(12, 4);
         d.PutRect(3, 3, 4, 3, block.data());
       },
       true},
      {"a mask",
       [](Display& d) {
         const std::vector<uint8_t> mask(12, 1);
         d.PaintMask(3, 3, 4, 3, mask.data(), 4);
       },
       true},
      {"a whole fill in another colour", [](Display& d) { d.FillRect(0, 0, kW - 1, kH - 1, 4); }, true},
  };
  for (const auto& d : drawings) {
    // 15 stands for a second whole fill in the first colour and 0 for a clear by the mode set;
    // both start from the same drawing.
    for (const uint8_t last : {uint8_t{15}, uint8_t{0}}) {
      Adapter a;
      a.display.FillRect(0, 0, kW - 1, kH - 1, 15);
      d.draw(a.display);
      // Taken after the drawing, so that the comparison below sees only what the last fill did.
      const uint64_t version = a.display.version();
      if (last == 15) {
        a.display.FillRect(0, 0, kW - 1, kH - 1, 15);
        // The version moves on exactly when some pixel was not the fill's colour.
        EXPECT_EQ(a.display.version() != version, d.leaves_other_colours) << d.drawing;
      } else {
        a.display.SetMode(0x12);
      }
      for (uint8_t p : a.display.pixels()) ASSERT_EQ(p, last) << d.drawing << ", then " << int{last};
    }
  }
  // A box in colour 0 right after the mode set's clear changes nothing.
  Adapter fresh;
  const uint64_t version = fresh.display.version();
  fresh.display.FillRect(0, 0, 9, 9, 0);
  EXPECT_EQ(fresh.display.version(), version);
  for (uint8_t p : fresh.display.pixels()) ASSERT_EQ(p, 0);
}

// A 4 x 3 block whose colours tell its pixels apart: 16 + its place, taken modulo 16.
TEST(PutRect, CopiesRowAfterRowClippedAtEveryEdge) {
  std::vector<uint8_t> block(12);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(16 + i);
  // At (-2, -1) the block's columns 2 and 3 in rows 1 and 2 remain, 4 pixels; at (kW - 3, kH - 2)
  // its columns 0 to 2 in rows 0 and 1, 6 pixels.
  const struct {
    int x, y;
    int shown;  // how many of its pixels land on the screen
  } cases[] = {{10, 20, 12}, {-2, -1, 2 * 2}, {kW - 3, kH - 2, 3 * 2}, {-4, 0, 0}, {kW, 5, 0}, {5, kH, 0}, {0, -3, 0}};
  for (const auto& c : cases) {
    Adapter a;
    // The block's colours come out as 0 to 11, so 15 can only be background. This lets the count
    // of 15s below prove that nothing outside the block was written.
    a.display.FillRect(0, 0, kW - 1, kH - 1, 15);
    const uint64_t version = a.display.version();
    a.display.PutRect(c.x, c.y, 4, 3, block.data());
    int shown = 0;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) {
        const int x = c.x + col, y = c.y + row;
        if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
        EXPECT_EQ(a.display.Pixel(x, y), row * 4 + col) << c.x << "," << c.y << ": " << col << "," << row;
        ++shown;
      }
    EXPECT_EQ(shown, c.shown);
    int untouched = 0;
    for (uint8_t p : a.display.pixels()) untouched += p == 15;
    EXPECT_EQ(untouched, kW * kH - c.shown) << c.x << "," << c.y;
    // A block wholly off the screen must not count as a change. Any pixel that does land differs
    // from the background, so the version has to move.
    EXPECT_EQ(a.display.version() != version, c.shown > 0);
  }
}

// A 4 x 3 mask with every other byte set: the set places take the colour, the others
// and everything outside the block keep the screen's.
TEST(PaintMask, PaintsTheSetPlacesOnlyClippedAtEveryEdge) {
  // Any nonzero byte counts as set, hence the 7 and the 255. By rows the set columns are 0 and 2,
  // then 1 and 3, then 0 and 2: six places in all.
  const std::vector<uint8_t> mask{1, 0, 7, 0, 0, 255, 0, 1, 1, 0, 1, 0};
  // At (-2, -1) only column 3 of row 1 and column 2 of row 2 are both set and on the screen, so 2;
  // at (kW - 3, kH - 2) two from row 0 and one from row 1, so 3.
  const struct {
    int x, y;
    int painted;  // how many set places land on the screen
  } cases[] = {{10, 20, 6}, {-2, -1, 2}, {kW - 3, kH - 2, 3}, {-4, 0, 0}, {kW, 5, 0}, {0, -3, 0}};
  for (const auto& c : cases) {
    Adapter a;
    a.display.FillRect(0, 0, kW - 1, kH - 1, 15);
    // The colour 25 is cut to its low four bits, giving 9.
    a.display.PaintMask(c.x, c.y, 4, 3, mask.data(), 16 + 9);
    int painted = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int col = x - c.x, row = y - c.y;
        const bool set = col >= 0 && col < 4 && row >= 0 && row < 3 && mask[static_cast<size_t>(row * 4 + col)] != 0;
        ASSERT_EQ(a.display.Pixel(x, y), set ? 9 : 15) << c.x << "," << c.y << ": " << x << "," << y;
        painted += set;
      }
    EXPECT_EQ(painted, c.painted) << c.x << "," << c.y;
  }
}

TEST(Version, MovesOnEveryChange) {
  Adapter a;
  uint64_t v = a.display.version();
  // Compares with the version at the last call and then takes the new one as the base, so each
  // check covers only what was done since the one before.
  const auto moved = [&] {
    const bool m = a.display.version() != v;
    v = a.display.version();
    return m;
  };
  a.display.SetPixel(1, 1, 3);
  EXPECT_TRUE(moved());
  a.display.FillRect(0, 0, 5, 5, 2);
  EXPECT_TRUE(moved());
  a.Write(7, 1, 2, 3);
  EXPECT_TRUE(moved());
  a.display.SetDac(7, 3, 2, 1);
  EXPECT_TRUE(moved());
  // Mode 13h changes no pixel and no register, but the mode set itself still counts as a change.
  a.display.SetMode(0x13);
  EXPECT_TRUE(moved());
  a.display.SetMode(0x00);
  EXPECT_TRUE(moved());
  // A read through the ports moves the read index only, which is not part of the picture.
  a.Read(3);
  EXPECT_FALSE(moved());
  a.display.FillRect(-5, -5, -1, -1, 3);
  EXPECT_FALSE(moved());
}

// A pointer whose 16 x 16 block is split into four quadrants, one for each pair of
// mask bits: columns 0-7 screen mask 1, 8-15 screen mask 0; rows 0-7 pointer mask
// 0, rows 8-15 pointer mask 1.
PointerImage Quadrants(int x, int y, int hot_x = 0, int hot_y = 0) {
  PointerImage p;
  p.visible = true;
  p.x = x;
  p.y = y;
  p.hot_x = hot_x;
  p.hot_y = hot_y;
  // The high byte is the left half, as bit 15 is the leftmost pixel. Rows 0 to 7 of the pointer
  // mask are not set here and rely on starting as zero.
  p.screen_mask.fill(0xFF00);
  for (int row = 8; row < 16; ++row) p.pointer_mask[static_cast<size_t>(row)] = 0xFFFF;
  return p;
}

TEST(PointerCompose, TheFourMaskCombinations) {
  // The rule is the colour underneath AND the screen bit, XOR the pointer bit, applied to the
  // colour number and not to RGB. Over colour 3 the four quadrants show 3, 0, 15 and 12.
  for (uint8_t under = 0; under < 16; ++under) {
    Adapter a;
    a.display.FillRect(0, 0, kW - 1, kH - 1, under);
    const Composed c(a.display, Quadrants(100, 50));
    const auto colour = [](int i) { return Shown(pc::kDefaultPalette[static_cast<size_t>(i)]); };
    EXPECT_EQ(c.At(100, 50), colour(under)) << "screen 1, pointer 0: transparent";
    EXPECT_EQ(c.At(108, 50), colour(0)) << "screen 0, pointer 0: colour 0";
    EXPECT_EQ(c.At(108, 58), colour(15)) << "screen 0, pointer 1: colour 15";
    EXPECT_EQ(c.At(100, 58), colour(under ^ 15)) << "screen 1, pointer 1: inverted";
    // The block covers x 100 to 115 and y 50 to 65, so these three are the nearest pixels outside
    // it on the left, on the right and below.
    EXPECT_EQ(c.At(99, 50), colour(under));
    EXPECT_EQ(c.At(116, 50), colour(under));
    EXPECT_EQ(c.At(100, 66), colour(under));
  }
}

TEST(PointerCompose, BitFifteenIsTheLeftmostPixel) {
  Adapter a;
  PointerImage p;
  p.visible = true;
  p.x = 20;
  p.y = 30;
  p.screen_mask.fill(0xFFFF);
  // Only bits 15 and 0 are set, so columns 20 and 35 are inverted from colour 0 to 15. The rest
  // has screen bit 1 and pointer bit 0 and stays transparent.
  p.pointer_mask[0] = 0x8001;
  const Composed c(a.display, p);
  const Rgb white = Shown(pc::kDefaultPalette[15]), black = Shown(pc::kDefaultPalette[0]);
  EXPECT_EQ(c.At(20, 30), white);
  EXPECT_EQ(c.At(35, 30), white);
  for (int x = 21; x < 35; ++x) EXPECT_EQ(c.At(x, 30), black) << x;
  EXPECT_EQ(c.At(20, 31), black);
}

TEST(PointerCompose, HotSpotPlacesTheBlock) {
  Adapter a;
  a.display.FillRect(0, 0, kW - 1, kH - 1, 2);
  const Composed c(a.display, Quadrants(100, 50, 5, 3));
  const auto colour = [](int i) { return Shown(pc::kDefaultPalette[static_cast<size_t>(i)]); };
  // The block's top left is at (95, 47).
  EXPECT_EQ(c.At(95 + 8, 47 + 8), colour(15));
  EXPECT_EQ(c.At(95 + 15, 47 + 15), colour(15));
  EXPECT_EQ(c.At(95, 47 + 8), colour(2 ^ 15));
  EXPECT_EQ(c.At(95 + 8, 47), colour(0));
  EXPECT_EQ(c.At(95 + 15, 47), colour(0));
  // From here on, pixels just outside the block on each side, which must keep the fill's colour 2.
  EXPECT_EQ(c.At(94, 47 + 8), colour(2));
  EXPECT_EQ(c.At(95 + 8, 46), colour(2));
  EXPECT_EQ(c.At(95 + 16, 47 + 15), colour(2));
  EXPECT_EQ(c.At(95 + 15, 47 + 16), colour(2));
}

TEST(PointerCompose, ClippedAtEveryEdge) {
  struct Case {
    int x, y;
  };
  for (const Case& k : {Case{-8, -8}, Case{kW - 8, kH - 8}, Case{-20, 10}, Case{kW + 3, 10}, Case{10, kH}, Case{0, 0}}) {
    Adapter a;
    PointerImage p;
    p.visible = true;
    p.x = k.x;
    p.y = k.y;
    p.pointer_mask.fill(0xFFFF);  // screen mask 0: a solid white block
    const Composed c(a.display, p);
    int white = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) white += c.At(x, y) == Shown(pc::kDefaultPalette[15]);
    // The overlap of the 16-pixel block with the screen. At x = -8 it is 8 columns; at x = -20 the
    // difference is -4, which the outer max turns into 0.
    const int cols = std::max(0, std::min(k.x + 16, kW) - std::max(k.x, 0));
    const int rows = std::max(0, std::min(k.y + 16, kH) - std::max(k.y, 0));
    EXPECT_EQ(white, cols * rows) << k.x << "," << k.y;
  }
}

TEST(PointerCompose, HiddenPointerShowsNothing) {
  Adapter a;
  a.display.FillRect(0, 0, 100, 100, 3);
  PointerImage p = Quadrants(10, 10);
  p.visible = false;
  // The masks are those of a pointer that would show, so only the visible flag can make the two
  // pictures equal.
  EXPECT_EQ(Composed(a.display, p).bytes(), Composed(a.display).bytes());
}

TEST(PointerCompose, NeverWrittenIntoTheFramebuffer) {
  Adapter a;
  a.display.FillRect(0, 0, 100, 100, 3);
  const auto pixels = a.display.pixels();
  const uint64_t version = a.display.version();
  const Composed c(a.display, Quadrants(10, 10));
  EXPECT_EQ(a.display.pixels(), pixels);
  EXPECT_EQ(a.display.version(), version);
  // This pixel lies in the quadrant that Compose shows as colour 15, yet the framebuffer must
  // still hold 3.
  EXPECT_EQ(a.display.Pixel(18, 18), 3);
}

}  // namespace

namespace {

// The indexed forms of the picture, composed and taken, are the RGB form pixel for
// pixel: in graphics mode with the pointer over a DAC that was changed, on a text
// screen after graphics, and with nothing graphic shown yet.
TEST(ComposeIndexed, ShowsWhatComposeShows) {
  const struct {
    const char* state;
    void (*make)(Adapter&);
  } states[] = {
      {"graphics", [](Adapter& a) { a.display.FillRect(10, 10, 300, 200, 9); a.Write(9, 63, 1, 2); a.Write(3, 9, 1, 2); }},
      {"text after graphics", [](Adapter& a) { a.display.FillRect(0, 0, 20, 20, 12); a.display.SetMode(0x00); a.Write(12, 0, 0, 0); }},
      {"text only", [](Adapter& a) { a.display.SetMode(0x00); a.display = Display(); }},
  };
  for (const auto& s : states) {
    Adapter a;
    s.make(a);
    // The block's top left is at (13, 9), so in the graphics state its first row lies above the
    // filled box and the pointer covers two different colours.
    const PointerImage pointer = Quadrants(15, 12, 2, 3);
    const Composed rgb(a.display, pointer);
    // EEh is none of the sixteen colours, so a byte that ComposeIndexed left unwritten would stand
    // out against the taken picture.
    std::vector<uint8_t> composed(static_cast<size_t>(kW) * kH, 0xEE);
    pc::Colours colours{}, taken_colours{};
    a.display.ComposeIndexed(composed.data(), colours, pointer);
    // Taken last, once the other two forms have been made from the same state; nothing below uses
    // the display again.
    const std::vector<uint8_t> taken = a.display.TakeComposed(taken_colours, pointer);
    EXPECT_EQ(taken, composed) << s.state;
    EXPECT_EQ(taken_colours, colours) << s.state;
    std::vector<uint8_t> expanded(static_cast<size_t>(kW) * kH * 3);
    // Looks each index up in the returned colours to rebuild the RGB form, which checks indices
    // and colours together against Compose.
    for (size_t i = 0; i < composed.size(); ++i)
      for (size_t c = 0; c < 3; ++c) expanded[i * 3 + c] = colours[composed[i]][c];
    EXPECT_EQ(expanded, rgb.bytes()) << s.state;
  }
}

}  // namespace
