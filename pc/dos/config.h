#pragma once
// What stands behind each drive letter, as the command line sets it up: --drive
// L=DIR, --floppy L[=DIR], --read-only L, and C: on the current directory when no
// --drive is given.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pc {

// One drive letter and what stands behind it.
struct DriveMapping {
  char letter = 'C';                // 'A' to 'Z'
  std::filesystem::path directory;  // empty for an empty diskette drive
  bool floppy = false;              // A or B as a diskette drive
  bool read_only = false;           // write-protected
  // -1: free space as the host reports it. Otherwise the free bytes that 36h reports,
  // as that many clusters of one 1-byte sector (at most 65535), as a real DOS drive
  // may: the tests set the exact figure that a copy has to fit into.
  int32_t free_bytes = -1;
};

struct DosConfig {
  std::vector<DriveMapping> drives;
};

// Adds C: on `current_directory` when no hard-disk letter (--drive) is mapped.
void AddDefaultDrive(DosConfig& config, const std::filesystem::path& current_directory);

// Checks a configuration before the PC starts: letters A-Z, each once; diskette
// drives only A or B, other drives C to Z; every named directory exists and is a
// directory. Returns "" when it is usable, else one line saying what is wrong.
std::string CheckDosConfig(const DosConfig& config);

// The drive DOS starts on: C when mapped, else the lowest letter that holds a
// directory, else the lowest mapped letter; 0 when no letter is mapped.
char StartDriveLetter(const DosConfig& config);

}  // namespace pc
