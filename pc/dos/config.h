#pragma once
// What stands behind each drive letter, as the command line sets it up: --drive
// L=DIR, --floppy L[=DIR], --read-only L, and C: on the current directory when no
// --drive is given.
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
