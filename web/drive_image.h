#pragma once
// A drive's image: the whole tree of a memory drive as one run of bytes, as the page
// keeps it between visits and as the sample icons come built into the program. The
// page's script reads and writes the same layout (morvante-page.js), little-endian:
//
//   "MORVDRV1", then one record for each entry, parents before what they hold:
//   u8 kind (1 file, 2 directory, 3 link), u32 length + the drive-relative path,
//   u32 length + the bytes (a file's, a link's target), u32 permissions, f64 time
//   (seconds since 1970, UTC).
#include <cstdint>
#include <string>
#include <vector>

#include "pc/dos/memory_drive.h"

namespace web {

std::vector<uint8_t> DriveImage(const pc::dos::MemoryDrive& drive);
// Adds the image's entries to the drive; false (with what came before the fault added)
// for bytes that are no whole image.
bool LoadDriveImage(const uint8_t* bytes, size_t size, pc::dos::MemoryDrive& drive);

}  // namespace web
