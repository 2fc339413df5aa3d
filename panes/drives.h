#pragma once
// The drive selector: the drive list and each pane's drive column.
#include <cstdint>
#include <string>
#include <string_view>

#include "state/program.h"

namespace morvante {

// The current drive and directory: C:\ at a root, C:\GAMES\ICONS below it.
std::string CurrentPath(platform::Bridge& bridge);
// -1 when the letter names a drive, 0 when not.
int16_t DriveExists(platform::Bridge& bridge, std::string_view letter);
// Finds the drive letters and draws the first seven in both drive columns.
void BuildDriveList(Program& program);
void DrawDriveList(Program& program, int16_t side);
int16_t ScrollDriveList(Pane& pane, const DriveList& drives, int16_t direction);
// The drive under the pointer's published position: 1 when a ready drive was picked
// (pane.pickedDrive then names it and the column is redrawn), 0 when not.
int16_t PickDrive(Program& program, int16_t side);

}  // namespace morvante
