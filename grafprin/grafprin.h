#pragma once
// Scaled bitmap text: the 8 x 8 character set enlarged by whole factors, the vertical
// factor first; only set pixels are painted. Shadowed text is the same text twice.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace morvante {

void DrawScaledText(platform::Screen& screen, std::string_view text, int16_t x, int16_t y, int16_t yscale,
                    int16_t xscale, int16_t colour);
// Text drawn twice for its shadow: first at shadowY in shadowColour, then at faceY in
// faceColour, both at x and the vertical scale yscale.
void ShadowText(platform::Screen& screen, std::string_view text, int x, int shadowY, int shadowColour, int faceY,
                int faceColour, int yscale = 1);
// The decimal form of n: "7", "-12".
std::string NumberText(int16_t n);

}  // namespace morvante
