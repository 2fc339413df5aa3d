#include "panes/dirlist.h"

// Placeholder until the directory list lands.
namespace morvante {

void ReadDirList(Program&, int16_t) {}
void DrawDirList(Program&, int16_t) {}
int16_t ScrollDirList(Program&, int16_t, int16_t) { return 1; }
int16_t PickDirectory(Program&, int16_t) { return 1; }

}  // namespace morvante
