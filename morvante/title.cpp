#include "morvante/title.h"

// The title screen arrives with its own work; until then the start-up goes straight on.
namespace morvante {

void LoadTitleTables() {}
void ShowTitle(Program&) {}

}  // namespace morvante
