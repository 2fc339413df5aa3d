#pragma once
// What stands behind each drive letter, as the command line sets it up: --drive
// L=DIR, --floppy L[=DIR], --read-only L, and C: on the current directory when no
// --drive is given. The rules for a drive list live here alone: the command line
// builds its list with them and the PC's own check is made of them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

namespace dos {
class Drive;
class HostFaults;
}  // namespace dos

struct DosConfig {
  std::vector<DriveMapping> drives;
  // Drives handed over whole instead of host directories (memory drives, for tests and
  // fuzzing), by letter: a mapped letter found here takes its drive, and the mapping's
  // directory is not used.
  std::map<char, std::shared_ptr<dos::Drive>> own_drives = {};
  // --trash: a file that a delete removes, or that a create replaces, goes to the
  // desktop's trash can instead of away for good.
  bool trash = false;
  // For tests: the hook before each host call that changes a file (see faults.h).
  dos::HostFaults* faults = nullptr;
};

// The letters a drive may take: A or B for a diskette drive, C to Z for a directory.
char LowestLetter(bool floppy);
char HighestLetter(bool floppy);

// A drive letter as the command line writes it: one letter, in either case, from
// `lowest` to `highest`. Returns it upper-cased, or 0 when the text is not one.
char ReadDriveLetter(std::string_view text, char lowest, char highest);

// What is wrong with a drive's host directory, or "" when it is one:
// "no such directory" or "not a directory".
std::string DirectoryProblem(const std::filesystem::path& directory);

// What stands in the way of adding `drive` to `config`, or "": a letter outside the
// range of its kind ("A: is not a drive letter from C to Z") or one that is mapped
// already ("C: is given twice"). The directory is not looked at here.
std::string DriveProblem(const DosConfig& config, const DriveMapping& drive);

// Write-protects a mapped letter; returns "", or "drive D: is not mapped".
std::string SetReadOnly(DosConfig& config, char letter);

// Adds C: on `current_directory` when no hard-disk letter (--drive) is mapped.
void AddDefaultDrive(DosConfig& config, const std::filesystem::path& current_directory);

// Checks a configuration before the PC starts with the rules above: each drive in
// turn against those before it, and every named directory. Returns "" when it is
// usable, else one line saying what is wrong.
std::string CheckDosConfig(const DosConfig& config);

// The drive DOS starts on: C when mapped, else the lowest letter that holds a
// directory, else the lowest mapped letter; 0 when no letter is mapped.
char StartDriveLetter(const DosConfig& config);

}  // namespace pc
