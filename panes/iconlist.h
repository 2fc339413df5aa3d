#pragma once
// Each pane's icon list and its grid of 32 icons to a page.
#include <cstdint>
#include <string_view>

#include "morvante/program.h"

namespace morvante {

void ReadIconList(Program& program, int16_t side);
void DrawIconPanel(Program& program, int16_t side);
void DrawIconGrid(Program& program, int16_t side);
int16_t PageIcons(Program& program, int16_t side, int16_t direction);
int16_t NameOffset(std::string_view name);

}  // namespace morvante
