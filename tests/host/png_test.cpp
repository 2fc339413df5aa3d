#include "host/png.h"

#include <gtest/gtest.h>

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
