#include "panes/iconlist.h"

// Placeholder until the icon grid lands.
namespace morvante {

void ReadIconList(Program&, int16_t) {}
void DrawIconPanel(Program&, int16_t) {}
void DrawIconGrid(Program&, int16_t) {}
int16_t PageIcons(Program&, int16_t, int16_t) { return 1; }
int16_t NameOffset(std::string_view) { return 0; }

}  // namespace morvante
