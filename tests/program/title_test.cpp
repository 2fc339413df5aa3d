// The title screen on a fresh PC: the plaque and its rims, the captions, both birds,
// the title palette, and the two fades of the product name's DAC register.
#include "morvante/title.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_pc.h"

namespace {

// The title's own values, written here rather than taken from the program's tables, so
// that a wrong value there shows.
// The title's 16 colours, red, green and blue, 6 bits each.
constexpr int kTitlePalette[16][3] = {
    {0, 0, 0}, {19, 2, 19}, {60, 39, 31}, {48, 12, 7}, {63, 33, 26}, {24, 23, 22}, {52, 31, 30}, {54, 15, 12}, {45, 45, 49}, {0, 0, 6}, {45, 11, 6}, {63, 29, 12}, {5, 24, 19}, {59, 11, 23}, {45, 4, 0}, {37, 37, 37}};

// The birds' 31 rows of 25 colours, row 0 at the top, column 0 at the left.
constexpr int kLogo[31][25] = {
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 14, 13, 12, 10, 13, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 14, 14, 1, 10, 10, 10, 10, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 14, 1, 10, 7, 10, 11, 1, 10, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 9, 14, 7, 7, 7, 7, 1, 0, 10, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 1, 1, 7, 7, 7, 7, 7, 10, 11, 10, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 7, 7, 7, 12, 1, 7, 7, 7, 10, 11, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 12, 7, 12, 1, 0, 0, 0, 7, 11, 12, 13},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 12, 12, 0, 5, 5, 5, 0, 9, 14, 13},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 3, 12, 11, 5, 5, 5, 5, 9, 13, 14},
    {5, 5, 5, 5, 5, 5, 5, 9, 9, 9, 12, 13, 5, 5, 5, 0, 12, 12, 5, 5, 5, 5, 9, 14, 14},
    {5, 5, 5, 5, 5, 9, 9, 13, 13, 12, 13, 12, 13, 13, 5, 5, 3, 11, 12, 5, 5, 5, 9, 14, 13},
    {5, 5, 5, 5, 9, 14, 13, 13, 13, 6, 13, 14, 14, 13, 13, 5, 0, 3, 12, 12, 5, 7, 13, 13, 0},
    {5, 5, 9, 14, 14, 13, 4, 13, 14, 13, 6, 14, 14, 13, 13, 12, 5, 0, 12, 11, 5, 0, 0, 0, 5},
    {5, 9, 14, 14, 4, 14, 14, 14, 6, 14, 14, 14, 13, 13, 13, 13, 5, 5, 12, 13, 5, 5, 5, 5, 5},
    {3, 14, 9, 14, 14, 14, 13, 14, 9, 14, 7, 13, 14, 13, 13, 12, 5, 5, 13, 14, 5, 5, 5, 5, 5},
    {13, 13, 4, 13, 13, 6, 14, 9, 9, 7, 14, 14, 13, 13, 13, 13, 13, 12, 14, 9, 5, 5, 5, 5, 5},
    {13, 14, 13, 13, 13, 14, 9, 7, 7, 14, 14, 13, 14, 13, 13, 13, 13, 12, 9, 0, 5, 5, 5, 5, 5},
    {13, 0, 6, 13, 13, 7, 7, 7, 14, 9, 14, 14, 13, 14, 0, 13, 13, 14, 0, 5, 5, 5, 5, 5, 5},
    {0, 5, 3, 0, 0, 0, 0, 9, 9, 14, 14, 13, 0, 0, 5, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5},
    {5, 0, 0, 5, 5, 5, 5, 0, 3, 14, 14, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 9, 14, 14, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 9, 9, 14, 14, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 9, 0, 0, 14, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 9, 5, 5, 9, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 9, 5, 5, 14, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 3, 5, 5, 9, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 4, 3, 5, 14, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 0, 4, 5, 9, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 5, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
};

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
      const int colour = kLogo[r][c];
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
    EXPECT_EQ(dac[i], (pc::DacEntry{static_cast<uint8_t>(kTitlePalette[i][0]), static_cast<uint8_t>(kTitlePalette[i][1]),
                                    static_cast<uint8_t>(kTitlePalette[i][2])}))
        << i;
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
