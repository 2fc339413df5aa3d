#pragma once
// The title screen: the grey screen, the plaque with the maker's name, "presents", the
// product name and the version, a bird on each side (the right one the mirror of the
// left), the title's palette and the two fades of the product name.
#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace morvante {

struct TitleColour {
  uint8_t red, green, blue;  // 6-bit DAC values
};

// DAC registers 0 to 15 while the title shows; register 8 is the product name's and
// the fades overwrite it at once.
extern const std::array<TitleColour, 16> titlePalette;
// The bird, 31 rows of 25 palette indices, row 0 at the top, column 0 at the left.
// Index 5 is the plaque's face, so those pixels do not stand out.
extern const std::array<std::array<uint8_t, 25>, 31> logoColours;

// One step of a fade: 256 steps (two passes of 64 down and 64 up) make about 2.5 s.
inline constexpr double kFadeStep_s = 0.0098;

// Draws the title under a black palette, lights it and runs both fades. It leaves the
// title on the screen with the product name white; the start-up blacks it out.
void ShowTitle(platform::Platform& pf);

}  // namespace morvante
