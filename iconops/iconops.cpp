#include "iconops/iconops.h"

// The icon operations arrive with their own work; until then the buttons do nothing.
namespace morvante {

void DragIcon(Program&, int16_t, int16_t, int16_t, int16_t) {}
void DeleteMode(Program&) {}
void RenameMode(Program&) {}

}  // namespace morvante
