/*
 * Paints one fixed picture and then animates it through the palette alone, without touching the
 * pixels again. ShowTitle is the entry point: it sets the mode, blacks out the palette, paints
 * ground, plaque, captions and birds in that order, each over the last, and then loads
 * titlePalette and runs the fades. The pixels hold palette indices, so the tables of captions,
 * bird and palette have to agree on what each index means. The helpers keep no state of their own
 * and work directly on the platform's screen, ports and clock.
 */
#include "morvante/title.h"

#include <string_view>

#include "grafprin/grafprin.h"
#include "makescrn/makescrn.h"
#include "names/names.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"

// The title is drawn while every colour is black, then its own palette lights it at
// once. Only the product name is drawn in colour 8, so stepping DAC register 8 from
// white to black and back fades the name while the rest of the title stands still.
namespace morvante {

// The position in the table is the DAC register. These shades replace the standard ones, so a
// colour's name does not tell how it looks here: kYellow, index 14, shows as the dark red 45, 4,
// 0.
const std::array<TitleColour, 16> titlePalette{{
    {0, 0, 0},
    {19, 2, 19},
    {60, 39, 31},
    {48, 12, 7},
    {63, 33, 26},
    {24, 23, 22},
    {52, 31, 30},
    {54, 15, 12},
    {45, 45, 49},
    {0, 0, 6},
    {45, 11, 6},
    {63, 29, 12},
    {5, 24, 19},
    {59, 11, 23},
    {45, 4, 0},
    {37, 37, 37},
}};

// No pixel uses index 8; one that did would fade along with the product name.
const std::array<std::array<uint8_t, 25>, 31> logoColours{{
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
}};

namespace {

// One x serves both drawings of a text, so the shadow falls straight down, by shadowY - faceY: 2
// pixels for most, 243 - 240 = 3 for the largest.
struct Caption {
  std::string_view text;
  int x, shadowY, faceY, yscale, xscale, colour;
};

constexpr std::array<Caption, 4> kCaptions{{
    {"KORRINDALE", 204, 172, 170, 3, 2, kYellow},
    {"presents", 256, 212, 210, 2, 2, kRed},
    {"MORVANTE", 224, 243, 240, 4, 3, kDarkGrey},
    {"v 1.00", 294, 283, 281, 1, 1, kBrown},
}};

constexpr int kLeftBirdX = 136;
constexpr int kRightBirdX = 480;
constexpr int kBirdY = 165;
// Has to equal the colour of the product name's caption, kDarkGrey, or the fades would change
// something else.
constexpr int kNameRegister = 8;

// Row and colour are passed apart from the caption, so that one entry gives both shadow and face.
void Text(platform::Screen& screen, const Caption& c, int y, int colour) {
  DrawScaledText(screen, c.text, static_cast<int16_t>(c.x), static_cast<int16_t>(y), static_cast<int16_t>(c.yscale),
                 static_cast<int16_t>(c.xscale), static_cast<int16_t>(colour));
}

// The plaque's black rectangle reaches beyond its coloured face: two pixels at the
// left, three at the right, the top and the bottom.
void DrawPlaque(platform::Screen& screen) {
  FillRect(screen, title::kPlaqueShadow, kBlack);
  FillRect(screen, title::kPlaque, kMagenta);
  OutlineRect(screen, title::kPlaque, kLightMagenta);
  OutlineRect(screen, title::kPlaque.Inset(1), kBlack);
}

// The right bird reads each row backwards: k = 0 puts column 24 at x = 480, and k = 24 puts column
// 0 at x = 504.
void DrawBirds(platform::Screen& screen) {
  for (int r = 0; r < 31; ++r) {
    const auto& row = logoColours[static_cast<size_t>(r)];
    for (int c = 0; c < 25; ++c) screen.SetPixel(kLeftBirdX + c, kBirdY + r, row[static_cast<size_t>(c)]);
    for (int k = 0; k < 25; ++k) screen.SetPixel(kRightBirdX + k, kBirdY + r, row[static_cast<size_t>(24 - k)]);
  }
}

// Equal parts of red, green and blue keep the name a neutral grey; v has to stay within the 6-bit
// range 0 to 63.
void FadeStep(platform::Platform& pf, int v) {
  pf.ports.SetDacRegister(kNameRegister, v, v, v);
  pf.clock.Delay(kFadeStep_s);
}

}  // namespace

void ShowTitle(platform::Platform& pf) {
  platform::Screen& screen = pf.screen;
  screen.SetScreenMode(12);
  screen.ClearScreen();
  // Comes after the mode is set, since setting it loads the standard palette and would undo the
  // blackout.
  BlackOutPalette(pf.ports);
  screen.FillBox(0, 0, 639, 479, kWhite);
  DrawPlaque(screen);
  for (const Caption& c : kCaptions) {
    // The shadow goes first, so that the face covers it where they overlap.
    Text(screen, c, c.shadowY, kBlack);
    Text(screen, c, c.faceY, c.colour);
  }
  DrawBirds(screen);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 16; ++i) {
      // On the second pass only register 8 changes, and the first fade step replaces its table
      // value at once.
      const TitleColour& t = titlePalette[static_cast<size_t>(i)];
      pf.ports.SetDacRegister(i, t.red, t.green, t.blue);
    }
    for (int v = 63; v >= 0; --v) FadeStep(pf, v);
    // Starts at 0 again, so black lasts two steps, and ends at 63, which leaves the name white.
    for (int v = 0; v <= 63; ++v) FadeStep(pf, v);
  }
}

}  // namespace morvante
