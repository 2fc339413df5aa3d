#pragma once
// The drive selector: the drive list and each pane's drive column.
#include <cstdint>
#include <string>
#include <string_view>

#include "morvante/program.h"

namespace morvante {

// The current drive and directory: C:\ at a root, C:\GAMES\ICONS below it.
std::string CurrentPath(Program& program);
// -1 when the letter names a drive, 0 when not.
int16_t DriveExists(Program& program, std::string_view letter);
void BuildDriveList(Program& program);
void DrawDriveList(Program& program, int16_t side);
int16_t ScrollDriveList(Program& program, int16_t side, int16_t direction);
int16_t PickDrive(Program& program, int16_t side);

}  // namespace morvante
