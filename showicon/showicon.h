#pragma once
// Reads one 766-byte icon file and plots its 32 x 32 colour bitmap.
#include <cstdint>
#include <string_view>

#include "platform/screen.h"
#include "toolbox/toolbox.h"

namespace morvante {

// error: 0 plotted; -1 not a 766-byte file or a short read; else the open's or read's error.
void DrawIconFile(Toolbox& toolbox, platform::Screen& screen, std::string_view name, int16_t x, int16_t y,
                  int16_t& error);

}  // namespace morvante
