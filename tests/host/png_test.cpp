#include "host/png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace {

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Png, RoundTripKeepsEveryPixelAndIsRepeatable) {
  testing_support::TempDir dir;
  const int w = 64, h = 48;
  std::vector<uint8_t> rgb(w * h * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + i / 3);
  const auto a = (dir.path() / "a.png").string();
  const auto b = (dir.path() / "b.png").string();
  ASSERT_TRUE(host::WritePng(a, rgb.data(), w, h));
  ASSERT_TRUE(host::WritePng(b, rgb.data(), w, h));
  EXPECT_EQ(Bytes(a), Bytes(b));

  std::vector<uint8_t> back;
  int bw = 0, bh = 0;
  ASSERT_TRUE(host::ReadPng(a, back, bw, bh));
  EXPECT_EQ(bw, w);
  EXPECT_EQ(bh, h);
  EXPECT_EQ(back, rgb);
}

// Few colours are written as indexed colour at the smallest depth that holds them, with
// a palette of exactly the colours that show; more than 256 as RGB. Both read back exact,
// through our reader and through ImageMagick's.
TEST(Png, FewColoursAreIndexedAtTheSmallestDepth) {
  testing_support::TempDir dir;
  const int w = 37, h = 5;
  const struct {
    int colours;
    int depth;
    int colour_type;  // 3 indexed, 2 RGB
  } cases[] = {{1, 1, 3}, {2, 1, 3}, {3, 2, 3}, {16, 4, 3}, {17, 8, 3}, {185, 8, 3}, {256, 8, 3}, {257, 8, 2}};
  const bool imagemagick = std::system("convert -version >/dev/null 2>&1") == 0;
  for (const auto& c : cases) {
    // 37 x 5 pixels (an odd width: the last byte of each row is partly used), or one row
    // of all the colours when they are more. Colour k is (k * 7, k, 200 for k > 255), all
    // different for k < 512.
    const int width = c.colours > w * h ? c.colours : w, height = c.colours > w * h ? 1 : h;
    std::vector<uint8_t> rgb(static_cast<size_t>(width * height) * 3);
    for (int i = 0; i < width * height; ++i) {
      const int k = (i * 7) % c.colours;
      rgb[i * 3] = static_cast<uint8_t>(k * 7);
      rgb[i * 3 + 1] = static_cast<uint8_t>(k);
      rgb[i * 3 + 2] = static_cast<uint8_t>(k > 255 ? 200 : 0);
    }
    const auto path = dir.path() / ("c" + std::to_string(c.colours) + ".png");
    ASSERT_TRUE(host::WritePng(path.string(), rgb.data(), width, height));
    const std::string bytes = Bytes(path);
    ASSERT_GT(bytes.size(), 41u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]), c.depth) << c.colours;
    EXPECT_EQ(static_cast<uint8_t>(bytes[25]), c.colour_type) << c.colours;
    if (c.colour_type == 3) {
      EXPECT_EQ(bytes.substr(37, 4), "PLTE");
      const uint32_t length = (static_cast<uint8_t>(bytes[35]) << 8) | static_cast<uint8_t>(bytes[36]);
      EXPECT_EQ(length, static_cast<uint32_t>(c.colours) * 3) << c.colours;
    }

    std::vector<uint8_t> back;
    int bw = 0, bh = 0;
    ASSERT_TRUE(host::ReadPng(path.string(), back, bw, bh)) << c.colours;
    EXPECT_EQ(bw, width);
    EXPECT_EQ(bh, height);
    EXPECT_EQ(back, rgb) << c.colours;
    if (imagemagick) {
      const auto raw = dir.path() / ("c" + std::to_string(c.colours) + ".rgb");
      const std::string cmd = "convert " + path.string() + " -depth 8 rgb:" + raw.string();
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
      EXPECT_EQ(Bytes(raw), std::string(rgb.begin(), rgb.end())) << c.colours;
    }
  }
}

// A picture of colour indices is written as its RGB form would be, byte for byte, and
// reads back as the colours of its indices: widths about the 16 pixels the packing
// takes a step (and odd ones), indices that share a colour, colours that never show.
TEST(Png, IndexedPicturesAreWrittenAsTheirRgbForm) {
  testing_support::TempDir dir;
  pc::Colours colours{};
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 8), static_cast<uint8_t>(i * 3)};
  colours[9] = colours[4];  // two indices, one colour
  const struct {
    int width, height;
    int used;  // indices 0 .. used - 1 show
  } cases[] = {{1, 1, 1}, {15, 3, 2}, {16, 2, 4}, {17, 4, 3}, {37, 5, 16}, {640, 480, 12}, {33, 7, 10}};
  for (const auto& c : cases) {
    const size_t n = static_cast<size_t>(c.width * c.height);
    std::vector<uint8_t> indices(n);
    for (size_t i = 0; i < n; ++i) indices[i] = static_cast<uint8_t>((i * 7 + i / 5) % static_cast<size_t>(c.used));
    std::vector<uint8_t> rgb(n * 3);
    for (size_t i = 0; i < n; ++i)
      for (size_t k = 0; k < 3; ++k) rgb[i * 3 + k] = colours[indices[i]][k];
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    const auto indexed = (dir.path() / (name + "-i.png")).string();
    const auto from_rgb = (dir.path() / (name + "-r.png")).string();
    ASSERT_TRUE(host::WriteIndexedPng(indexed, indices.data(), colours, c.width, c.height)) << name;
    ASSERT_TRUE(host::WritePng(from_rgb, rgb.data(), c.width, c.height)) << name;
    EXPECT_EQ(Bytes(indexed), Bytes(from_rgb)) << name;
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(host::ReadPng(indexed, back, w, h)) << name;
    EXPECT_EQ(back, rgb) << name;
  }
}

TEST(Png, WriteToMissingDirectoryFailsWithReason) {
  testing_support::TempDir dir;
  uint8_t px[3] = {1, 2, 3};
  std::string error;
  EXPECT_FALSE(host::WritePng((dir.path() / "no" / "x.png").string(), px, 1, 1, &error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

TEST(Png, ReadRejectsWhatIsNotAPng) {
  testing_support::TempDir dir;
  const auto p = dir.Write("bad.png", "not a png at all");
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  EXPECT_FALSE(host::ReadPng(p.string(), rgb, w, h));
  EXPECT_FALSE(host::ReadPng((dir.path() / "missing.png").string(), rgb, w, h));
  // A truncated PNG: its header is good but the data is cut off.
  uint8_t px[3 * 16] = {};
  const auto good = (dir.path() / "good.png").string();
  ASSERT_TRUE(host::WritePng(good, px, 4, 4));
  const auto cut = dir.Write("cut.png", Bytes(good).substr(0, 40));
  EXPECT_FALSE(host::ReadPng(cut.string(), rgb, w, h));
}

// Palette and grey images made by ImageMagick come back as RGB.
TEST(Png, ReadsPaletteAndGreyImages) {
  testing_support::TempDir dir;
  const auto pal = (dir.path() / "pal.png").string();
  const auto grey = (dir.path() / "grey.png").string();
  const std::string cmd = "convert -size 3x2 xc:'#ff0000' PNG8:" + pal + " && convert -size 3x2 xc:'#808080' -colorspace Gray -depth 16 " + grey;
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ImageMagick not available";
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(host::ReadPng(pal, rgb, w, h));
  ASSERT_EQ(w, 3);
  ASSERT_EQ(h, 2);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], 0);
  ASSERT_TRUE(host::ReadPng(grey, rgb, w, h));
  ASSERT_EQ(rgb.size(), 18u);
  EXPECT_EQ(rgb[0], rgb[1]);
  EXPECT_NEAR(rgb[0], 128, 1);
}

}  // namespace
