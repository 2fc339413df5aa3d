// The title screen on a fresh PC: the plaque and its rims, the captions, both birds,
// the title palette, and the two fades of the product name's DAC register.
#include "morvante/title.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_pc.h"

namespace {

using morvante::logoColours;
using morvante::titlePalette;

// Records DAC register 8 at every fixed delay, and the delays' sum.
class FadeHost : public pc::NullHost {
 public:
  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override {
    pc::NullHost::Waiting(kind, delay_s, input, frame);
    if (kind != pc::WaitKind::kDelay || machine == nullptr) return;
    const pc::DacEntry& name = machine->display.dac()[8];
    ASSERT_TRUE(name[0] == name[1] && name[1] == name[2]);
    register8.push_back(name[0]);
    delays_s += delay_s;
  }
  const pc::Machine* machine = nullptr;
  std::vector<int> register8;
  double delays_s = 0;
};

struct Title : ::testing::Test {
  Title() : machine(host, {}), pf(machine) {
    host.machine = &machine;
    morvante::ShowTitle(pf);
  }
  int Pixel(int x, int y) const { return machine.display.Pixel(x, y); }
  FadeHost host;
  pc::Machine machine;
  platform::Platform pf;
};

TEST_F(Title, PlaqueRimsAreTwoPixelsLeftAndThreeRightTopAndBottom) {
  struct Probe {
    int x, y, colour;
  };
  const std::vector<Probe> probes = {
      // Left, through the middle row: grey screen, two black, the coloured rim, black, face.
      {127, 250, 15},
      {128, 250, 0},
      {129, 250, 0},
      {130, 250, 13},
      {131, 250, 0},
      {132, 250, 5},
      // Right: face, black, the coloured rim, three black, grey.
      {509, 250, 5},
      {510, 250, 0},
      {511, 250, 13},
      {512, 250, 0},
      {513, 250, 0},
      {514, 250, 0},
      {515, 250, 15},
      // Top.
      {320, 156, 15},
      {320, 157, 0},
      {320, 158, 0},
      {320, 159, 0},
      {320, 160, 13},
      {320, 161, 0},
      {320, 162, 5},
      // Bottom.
      {320, 339, 5},
      {320, 340, 0},
      {320, 341, 13},
      {320, 342, 0},
      {320, 343, 0},
      {320, 344, 0},
      {320, 345, 15},
      // The screen's corners.
      {0, 0, 15},
      {639, 479, 15}};
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(Title, BirdsAreTheLogoAndItsExactMirror) {
  for (int r = 0; r < 31; ++r) {
    for (int c = 0; c < 25; ++c) {
      const int colour = logoColours[static_cast<size_t>(r)][static_cast<size_t>(c)];
      ASSERT_EQ(Pixel(136 + c, 165 + r), colour) << r << "," << c;
      ASSERT_EQ(Pixel(480 + 24 - c, 165 + r), colour) << r << "," << c;
    }
  }
  // Around the figures lies the plaque's face.
  EXPECT_EQ(Pixel(135, 180), 5);
  EXPECT_EQ(Pixel(161, 180), 5);
  EXPECT_EQ(Pixel(479, 180), 5);
  EXPECT_EQ(Pixel(505, 180), 5);
  EXPECT_EQ(Pixel(150, 196), 5);
}

TEST_F(Title, CaptionsStandOnTheirShadowsAtTheirScales) {
  struct Probe {
    int x, y, colour;
  };
  // The first letter of each: "K" (rows E6h and, row 6, E6h), "p" (row 2 DCh), "M"
  // (C6h, row 6 C6h, row 7 empty), "v" (row 2 CCh, row 6 30h). The shadow in colour 0
  // shows where the face, drawn over it, leaves it.
  const std::vector<Probe> probes = {// "KORRINDALE", 2 across and 3 down, face 14 at y 170, shadow 2 lower.
                                     {204, 170, 14},
                                     {205, 172, 14},
                                     {210, 170, 5},
                                     {204, 191, 0},
                                     {204, 192, 0},
                                     // "presents", 2 by 2, face 4 at y 210: glyph row 2 is the rows 214, 215.
                                     {256, 214, 4},
                                     {256, 212, 5},
                                     // "MORVANTE", 3 across and 4 down, face 8 at y 240, shadow 3 lower.
                                     {224, 240, 8},
                                     {226, 243, 8},
                                     {230, 240, 5},
                                     {224, 268, 0},
                                     {224, 270, 0},
                                     {224, 271, 5},
                                     // "v 1.00", 1 by 1, face 6 at y 281: glyph row 2 is the row 283.
                                     {294, 283, 6},
                                     {294, 281, 5},
                                     {294, 287, 0}};
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(Title, EndsInTheTitlePaletteWithTheNameWhite) {
  const pc::DacTable& dac = machine.display.dac();
  for (size_t i = 0; i < 16; ++i) {
    if (i == 8) continue;
    EXPECT_EQ(dac[i], (pc::DacEntry{titlePalette[i].red, titlePalette[i].green, titlePalette[i].blue})) << i;
  }
  EXPECT_EQ(dac[8], (pc::DacEntry{63, 63, 63}));
}

TEST_F(Title, FadesTheNameDownAndUpTwiceInAboutTwoAndAHalfSeconds) {
  std::vector<int> expected;
  for (int pass = 0; pass < 2; ++pass) {
    for (int v = 63; v >= 0; --v) expected.push_back(v);
    for (int v = 0; v <= 63; ++v) expected.push_back(v);
  }
  EXPECT_EQ(host.register8, expected);
  EXPECT_NEAR(host.delays_s, 2.5, 0.05);
}

}  // namespace
