#pragma once
// Scaled bitmap text: the 8 x 8 character set enlarged by whole factors, the vertical
// factor first; only set pixels are painted.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace morvante {

void DrawScaledText(platform::Screen& screen, std::string_view text, int16_t x, int16_t y, int16_t yscale,
                    int16_t xscale, int16_t colour);
// The decimal form of n: "7", "-12".
std::string NumberText(int16_t n);

}  // namespace morvante
