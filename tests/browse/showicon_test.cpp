// The icon file reader: which files it plots, where each bitmap byte lands, the colour
// translation, and that every failure leaves the image place as it was. Icons written
// by independent tools (icotool, ImageMagick) are checked against ImageMagick's own
// decoding of the same files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "showicon/showicon.h"
#include "tests/browse/browse_support.h"

namespace {

using browse_test::AllColour;
using browse_test::Browser;
using browse_test::IconBytes;
using testing_support::TempDir;

// Indexed by the icon's 4-bit colour index, giving the screen colour. Indexes 3 and 11 both become
// 14, so a screen colour can't always be traced back to one index.
constexpr int kTranslate[16] = {0, 4, 2, 14, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct Drawn {
  // 99 equals none of the exact codes the tests compare with, so a call that never sets the error
  // fails those comparisons.
  int16_t error = 99;
  bool touched = false;  // whether any pixel of the screen changed
};

Drawn Draw(Browser& b, const std::string& name, int16_t x = 33, int16_t y = 115) {
  // The screen is filled with colour 6 because no icon index translates to it. Each plotted pixel
  // therefore differs from the fill, and touched catches even a single one.
  b.t.pf.screen.FillBox(0, 0, 639, 479, 6);
  const auto before = b.t.machine.display.pixels();
  Drawn d;
  morvante::DrawIconFile(b.program.toolbox, b.t.pf.screen, name, x, y, d.error);
  d.touched = b.t.machine.display.pixels() != before;
  return d;
}

std::vector<uint8_t> EveryByte() {
  std::vector<uint8_t> bitmap(512);
  // 37 is odd, so each run of 256 bytes takes every value once and both halves of a byte meet all
  // 16 indexes. The first byte is 0x0B.
  for (size_t i = 0; i < 512; ++i) bitmap[i] = static_cast<uint8_t>(i * 37 + 11);
  return bitmap;
}

TEST(DrawIconFile, PlotsTheBitmapFromTheBottomRowUpThroughTheTranslationTable) {
  TempDir dir;
  const auto bitmap = EveryByte();
  dir.Write("A.ICO", IconBytes(bitmap));
  Browser b({{'C', dir.path()}});
  const auto d = Draw(b, "C:\\A.ICO");
  ASSERT_EQ(d.error, 0);
  for (int i = 0; i < 32; ++i) {
    for (int j = 0; j < 16; ++j) {
      // Row i of the file lands i lines above the bottom line, 146, and the high half of a byte is
      // the left pixel. The first byte, 0x0B, gives colour 0 at (33, 146) and colour 14 at (34,
      // 146).
      const uint8_t v = bitmap[static_cast<size_t>(16 * i + j)];
      ASSERT_EQ(b.Pixel(33 + 2 * j, 146 - i), kTranslate[v >> 4]) << i << "," << j;
      ASSERT_EQ(b.Pixel(34 + 2 * j, 146 - i), kTranslate[v & 15]) << i << "," << j;
    }
  }
  // Nothing around the image.
  EXPECT_TRUE(AllColour(b, 32, 114, 65, 114, 6));
  EXPECT_TRUE(AllColour(b, 32, 147, 65, 147, 6));
  EXPECT_TRUE(AllColour(b, 32, 114, 32, 147, 6));
  EXPECT_TRUE(AllColour(b, 65, 114, 65, 147, 6));
}

TEST(DrawIconFile, ByteThirtyOneHexGivesColoursFourteenAndFour) {
  TempDir dir;
  std::vector<uint8_t> bitmap(512, 0);
  bitmap[0] = 0x31;
  bitmap[511] = 0xB6;
  // Byte 511 is the last of the top row: row 31 puts it at y 231 - 31 = 200, and column 15 at x
  // 100 + 30 = 130.
  dir.Write("A.ICO", IconBytes(bitmap));
  Browser b({{'C', dir.path()}});
  ASSERT_EQ(Draw(b, "C:\\A.ICO", 100, 200).error, 0);
  EXPECT_EQ(b.Pixel(100, 231), 14);
  EXPECT_EQ(b.Pixel(101, 231), 4);
  EXPECT_EQ(b.Pixel(130, 200), 14);  // icon index 11, the same screen colour as 3
  EXPECT_EQ(b.Pixel(131, 200), 3);
  // Index 0 is plotted as colour 0 and not skipped as transparent; a skipped pixel would still
  // show the fill colour 6.
  EXPECT_EQ(b.Pixel(102, 231), 0);
}

TEST(DrawIconFile, NoIconIndexBecomesColourSix) {
  // Draw relies on this: if an index became 6, an icon in that colour would leave touched false.
  for (int c = 0; c < 16; ++c) EXPECT_NE(kTranslate[c], 6);
  TempDir dir;
  for (int c = 0; c < 16; ++c) dir.Write("I" + std::to_string(c) + ".ICO", browse_test::SolidIcon(c));
  Browser b({{'C', dir.path()}});
  for (int c = 0; c < 16; ++c) {
    ASSERT_EQ(Draw(b, "C:\\I" + std::to_string(c) + ".ICO").error, 0);
    EXPECT_TRUE(AllColour(b, 33, 115, 64, 146, kTranslate[c])) << c;
  }
}

// "empty" and "missing" both have size 0; the missing flag decides whether a file is written at
// all.
struct FileCase {
  const char* what;
  size_t size;  // SIZE_MAX: a directory; 0 with missing: no file
  bool missing;
  int16_t error;
};

TEST(DrawIconFile, OnlyAFileOfExactly766BytesIsPlotted) {
  const FileCase cases[] = {
      {"765 bytes", 765, false, -1}, {"766 bytes", 766, false, 0}, {"767 bytes", 767, false, -1},
      {"empty", 0, false, -1},       {"missing", 0, true, -1},     {"a directory", SIZE_MAX, false, -1},
      {"4286 bytes", 4286, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // SIZE_MAX must be caught before the resize below, which could not make a string of that
    // length.
    if (c.size == SIZE_MAX) {
      dir.MakeDir("A.ICO");
    } else if (!c.missing) {
      // The bytes start as a whole icon and are then cut or padded, so only the length sets the
      // refused files apart from the plotted one.
      std::string bytes = IconBytes(std::vector<uint8_t>(512, 0x77));
      bytes.resize(c.size, '\x77');
      dir.Write("A.ICO", bytes);
    }
    Browser b({{'C', dir.path()}});
    const auto d = Draw(b, "C:\\A.ICO");
    EXPECT_EQ(d.error, c.error);
    EXPECT_EQ(d.touched, c.error == 0);
    if (c.error == 0) {
      EXPECT_TRUE(AllColour(b, 33, 115, 64, 146, 7));
    }
  }
}

TEST(DrawIconFile, AnyContentOfTheRightSizeIsPlotted) {
  TempDir dir;
  std::mt19937 random(7);
  // Header, colour table and mask are random too, so this fails if the reader starts to check any
  // of them. The fixed seed gives the same bytes on each run.
  std::string bytes(766, '\0');
  for (auto& ch : bytes) ch = static_cast<char>(random());
  dir.Write("JUNK.ICO", bytes);
  Browser b({{'C', dir.path()}});
  EXPECT_EQ(Draw(b, "C:\\JUNK.ICO").error, 0);
  // Byte 126 is the first of the bitmap, so its high half is the bottom left pixel.
  const auto first = static_cast<uint8_t>(bytes[126]);
  EXPECT_EQ(b.Pixel(33, 146), kTranslate[first >> 4]);
}

struct NameCase {
  const char* name;
  int16_t error;
};

TEST(DrawIconFile, ANameWithoutAPointGetsTheExtensionAndAPointInADirectoryCounts) {
  TempDir dir;
  const std::string icon = browse_test::SolidIcon(5);
  dir.Write("A.ICO", icon);
  // FOLDER is stored without an extension. It is found only because the point in MY.DIR stops the
  // reader from adding .ICO; for the same reason MY.DIR\B misses B.ICO.
  dir.Write("MY.DIR/FOLDER", icon);
  dir.Write("MY.DIR/B.ICO", icon);
  const NameCase cases[] = {
      {"C:\\A", 0},             {"C:\\A.ICO", 0},       {"C:\\MY.DIR\\FOLDER", 0},
      {"C:\\MY.DIR\\B", -1},    // the point in the directory: no extension is added
      {"C:\\MY.DIR\\B.ICO", 0}, {"C:\\NOPE", -1},       {"", -1},
  };
  for (const auto& c : cases) {
    Browser b({{'C', dir.path()}});
    const auto d = Draw(b, c.name);
    EXPECT_EQ(d.error, c.error) << c.name;
    EXPECT_EQ(d.touched, c.error == 0) << c.name;
  }
}

TEST(DrawIconFile, AFileHeldOpenForWritingIsLeftAlone) {
  TempDir dir;
  dir.Write("A.ICO", browse_test::SolidIcon(5));
  Browser b({{'C', dir.path()}});
  int16_t handle = 0, err = 0;
  // This handle has write access, which clashes with the reader's own open, as that denies writing
  // to others. The result is a positive error code, not the -1 of a wrong size.
  b.program.toolbox.OpenFile("C:\\A.ICO", 1, 4, handle, err);
  ASSERT_EQ(err, 0);
  const auto d = Draw(b, "C:\\A.ICO");
  EXPECT_GT(d.error, 0);
  EXPECT_FALSE(d.touched);
  b.program.toolbox.CloseFile(handle);
  // Once the handle is closed the same file draws, which shows that the open handle alone caused
  // the failure.
  EXPECT_EQ(Draw(b, "C:\\A.ICO").error, 0);
}

TEST(DrawIconFile, ClipsAtTheScreenEdge) {
  TempDir dir;
  dir.Write("A.ICO", browse_test::SolidIcon(9));
  Browser b({{'C', dir.path()}});
  // The icon would reach (651, 491), so just its first 20 columns and rows fit. At (-10, -10) the
  // screen's corner shows the pixel in column 10, row 10. Index 9 becomes colour 12.
  EXPECT_EQ(Draw(b, "C:\\A.ICO", 620, 460).error, 0);
  EXPECT_EQ(b.Pixel(639, 479), 12);
  EXPECT_EQ(Draw(b, "C:\\A.ICO", -10, -10).error, 0);
  EXPECT_EQ(b.Pixel(0, 0), 12);
}

// The file calls of one DrawIconFile, as DOS sees them: AX, BX, CX and DX of every
// open (3Dh), close (3Eh), read (3Fh) and seek (42h), in order. A read can be made to
// fail (carry set, AX = failRead) or come up short (failRead = 0: 100 bytes).
struct FileCall {
  uint16_t ax, bx, cx, dx;
  bool operator==(const FileCall&) const = default;
};

// Takes the place of the handler for interrupt 21h and passes calls on to the machine's DOS. It
// must be installed before the Draw it is to watch. An empty failRead changes nothing.
std::shared_ptr<std::vector<FileCall>> TraceFileCalls(Browser& b, std::optional<uint16_t> failRead = {}) {
  auto calls = std::make_shared<std::vector<FileCall>>();
  auto& machine = b.t.machine;
  const auto handler = machine.interrupts.AddHandler([&machine, calls, failRead](pc::Regs& r) {
    const uint8_t function = r.ah();
    // The registers are copied before the call is handled, because the answer overwrites them. The
    // trace thus holds what was asked: a shortened read still shows its 512 bytes.
    const FileCall call{r.ax, r.bx, r.cx, r.dx};
    if (function == 0x3F && failRead && *failRead != 0) {
      r.Fail(*failRead);
    } else {
      // Asking DOS for less gives a read that succeeds, carry clear, but returns at most 100
      // bytes. The caller can notice this only by comparing the count.
      if (function == 0x3F && failRead) r.cx = 100;
      machine.dos.Handle(r);
    }
    if (function == 0x3D || function == 0x3E || function == 0x3F || function == 0x42) calls->push_back(call);
  });
  machine.interrupts.SetVector(0x21, handler);
  return calls;
}

TEST(DrawIconFile, TheSizeTestThenAnOpenForReadingDenyingWritesTheSeekAndOne512ByteRead) {
  TempDir dir;
  dir.Write("A.ICO", browse_test::SolidIcon(5));
  Browser b({{'C', dir.path()}});
  const auto calls = TraceFileCalls(b);
  ASSERT_EQ(Draw(b, "C:\\A.ICO").error, 0);
  ASSERT_EQ(calls->size(), 7u);
  const auto& c = *calls;
  // The size test: an open, a seek to the end, a close.
  EXPECT_EQ(c[0].ax >> 8, 0x3D);
  EXPECT_EQ(c[1].ax, 0x4202);
  EXPECT_EQ(c[2].ax >> 8, 0x3E);
  // Read access (0) with sharing code 2: others may read, not write.
  EXPECT_EQ(c[3].ax, 0x3D20);
  // The handle comes from the seek, since the trace keeps an open's registers from before DOS
  // answered.
  const uint16_t handle = c[4].bx;
  // Position 127 is byte offset 126, the colour bitmap.
  EXPECT_EQ(c[4], (FileCall{0x4200, handle, 0, 126}));
  EXPECT_EQ(c[5].ax >> 8, 0x3F);
  EXPECT_EQ(c[5].bx, handle);
  // 512 bytes are 32 rows of 16 bytes, two pixels to a byte; the mask behind the bitmap is not
  // read.
  EXPECT_EQ(c[5].cx, 512);
  EXPECT_EQ(c[6].ax >> 8, 0x3E);
  EXPECT_EQ(c[6].bx, handle);
}

struct ReadFailure {
  const char* what;
  uint16_t failRead;  // 0: a short read
  int16_t error;
};

TEST(DrawIconFile, AFailedOrShortReadDrawsNothingAndStillClosesTheFile) {
  // A DOS error code is handed on as it is, while a short read, which has no code of its own,
  // becomes -1.
  const ReadFailure cases[] = {{"a short read", 0, -1}, {"access denied", 5, 5}, {"invalid handle", 6, 6}};
  for (const auto& f : cases) {
    SCOPED_TRACE(f.what);
    TempDir dir;
    dir.Write("A.ICO", browse_test::SolidIcon(5));
    Browser b({{'C', dir.path()}});
    const auto calls = TraceFileCalls(b, f.failRead);
    const auto d = Draw(b, "C:\\A.ICO");
    EXPECT_EQ(d.error, f.error);
    EXPECT_FALSE(d.touched);
    ASSERT_FALSE(calls->empty());
    EXPECT_EQ(calls->back().ax >> 8, 0x3E);
    // Call 4 is the seek after the second open, so the last close must be of the handle being read
    // and not the one from the size test.
    EXPECT_EQ(calls->back().bx, (*calls)[4].bx);
  }
}

TEST(DrawIconFile, AFileOfAnotherSizeIsNotOpenedForReading) {
  TempDir dir;
  dir.Write("A.ICO", std::string(765, '\x11'));
  Browser b({{'C', dir.path()}});
  const auto calls = TraceFileCalls(b);
  EXPECT_EQ(Draw(b, "C:\\A.ICO").error, -1);
  // These are the open, the seek to the end and the close; a fourth call would mean the file was
  // opened again.
  EXPECT_EQ(calls->size(), 3u);  // the size test only
}

// --- icons written by independent tools -------------------------------------------

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// The pixels of an image file as ImageMagick decodes them: (r, g, b) row by row.
std::vector<std::array<int, 3>> Decode(const std::filesystem::path& file) {
  const auto txt = file.string() + ".txt";
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // one.
  EXPECT_EQ(Shell("convert '" + file.string() + "' txt:'" + txt + "'"), 0);
  std::vector<std::array<int, 3>> pixels(32 * 32);
  std::ifstream in(txt);
  std::string line;
  while (std::getline(in, line)) {
    int x = 0, y = 0, r = 0, g = 0, bl = 0;
    if (line.empty() || line[0] == '#') continue;
    // A line such as "3,0: (128,0,0)" fills pixel 3 of row 0. Lines that don't yield all five
    // numbers are skipped, and their pixels stay black.
    if (std::sscanf(line.c_str(), "%d,%d: (%d,%d,%d", &x, &y, &r, &g, &bl) == 5 && x < 32 && y < 32)
      pixels[static_cast<size_t>(32 * y + x)] = {r, g, bl};
  }
  return pixels;
}

TEST(DrawIconFile, IconsWrittenByIcotoolAndImageMagickMatchImageMagicksDecoding) {
  // A missing tool fails the test here instead of letting it pass with nothing compared.
  ASSERT_EQ(Shell("command -v icotool"), 0) << "icotool (icoutils) is needed for this test";
  ASSERT_EQ(Shell("command -v convert"), 0) << "ImageMagick is needed for this test";
  // Sixteen distinct colours, each used, the rest at random.
  const int colours[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
                              {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                              {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  TempDir dir;
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::string ppm = "P6 32 32 255\n";
    for (int i = 0; i < 1024; ++i) {
      // The first 16 pixels use each colour once, so none can be absent by chance from the random
      // rest.
      const int c = i < 16 ? i : static_cast<int>(random() % 16);
      for (int k = 0; k < 3; ++k) ppm += static_cast<char>(colours[c][k]);
    }
    const auto source = dir.Write("src" + std::to_string(seed) + ".ppm", ppm);
    const auto png = dir.path() / ("src" + std::to_string(seed) + ".png");
    ASSERT_EQ(Shell("convert '" + source.string() + "' png8:'" + png.string() + "'"), 0);
    const auto byIcotool = dir.path() / ("T" + std::to_string(seed) + ".ICO");
    const auto byConvert = dir.path() / ("M" + std::to_string(seed) + ".ICO");
    ASSERT_EQ(Shell("icotool -c -b 4 -o '" + byIcotool.string() + "' '" + png.string() + "'"), 0);
    ASSERT_EQ(Shell("convert '" + png.string() + "' '" + byConvert.string() + "'"), 0);

    for (const auto& file : {byIcotool, byConvert}) {
      SCOPED_TRACE(file.filename().string());
      // 766 is 62 bytes of headers, 64 of colour table, 512 of bitmap and 128 of mask: one 32 by
      // 32 image in 16 colours.
      ASSERT_EQ(std::filesystem::file_size(file), 766u);
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The icon's own colour table (blue, green, red, reserved) says which index a
      // decoded colour has.
      std::multimap<std::array<int, 3>, int> indexOf;
      for (int i = 0; i < 16; ++i) {
        // The table starts at byte 62 with four bytes an entry. The order is turned round to match
        // Decode, so the bytes 0, 0, 128, 0 become the key (128, 0, 0).
        const auto* e = reinterpret_cast<const uint8_t*>(bytes.data() + 62 + 4 * i);
        indexOf.insert({{e[2], e[1], e[0]}, i});
      }
      const auto decoded = Decode(file);
      Browser b({{'C', dir.path()}});
      ASSERT_EQ(Draw(b, "C:\\" + file.filename().string(), 200, 300).error, 0);
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          // A tool may order its colour table as it likes or repeat a colour, so each decoded
          // colour is turned into all the indexes that carry it.
          const auto range = indexOf.equal_range(decoded[static_cast<size_t>(32 * y + x)]);
          ASSERT_NE(range.first, range.second) << "colour not in the table at " << x << "," << y;
          bool matches = false;
          // Any of those indexes may be the one in the bitmap, so one match is enough. Decoded
          // rows run from the top down, which also checks the reader's turning of the bottom-up
          // bitmap.
          for (auto it = range.first; it != range.second; ++it) matches |= kTranslate[it->second] == b.Pixel(200 + x, 300 + y);
          ASSERT_TRUE(matches) << "at " << x << "," << y << ": screen colour " << b.Pixel(200 + x, 300 + y);
        }
      }
    }
  }
}

}  // namespace
