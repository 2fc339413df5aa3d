#include "panes/drives.h"

// Placeholder until the drive selector lands.
namespace morvante {

std::string CurrentPath(Program&) { return "C:\\"; }
int16_t DriveExists(Program&, std::string_view) { return 0; }
void BuildDriveList(Program&) {}
void DrawDriveList(Program&, int16_t) {}
int16_t ScrollDriveList(Program&, int16_t, int16_t) { return 1; }
int16_t PickDrive(Program&, int16_t) { return 0; }

}  // namespace morvante
