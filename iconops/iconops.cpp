#include "iconops/iconops.h"

// Rename mode arrives with its own work; until then its button does nothing.
namespace morvante {

void RenameMode(Program&) {}
void EnterName(Program&, int16_t, int16_t, int16_t) {}

}  // namespace morvante
