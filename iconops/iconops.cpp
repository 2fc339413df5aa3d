#include "iconops/iconops.h"

// Delete and rename mode arrive with their own work; until then their buttons do nothing.
namespace morvante {

void DeleteMode(Program&) {}
void DeleteClickedIcon(Program&, int16_t, int16_t, int16_t) {}
void RenameMode(Program&) {}
void EnterName(Program&, int16_t, int16_t, int16_t) {}

}  // namespace morvante
