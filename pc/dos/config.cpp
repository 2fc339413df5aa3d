/*
 * Builds and checks the drive list kept in a DosConfig. Problems come back as text, with an empty
 * string for success, so callers test for emptiness. DriveProblem compares a candidate with the
 * drives already listed, so it must run before that drive is appended; CheckDosConfig replays the
 * list that way.
 */
#include "pc/dos/config.h"

#include <system_error>

namespace pc {

char LowestLetter(bool floppy) { return floppy ? 'A' : 'C'; }
char HighestLetter(bool floppy) { return floppy ? 'B' : 'Z'; }

char ReadDriveLetter(std::string_view text, char lowest, char highest) {
  // A colon makes the text too long: "c" gives 'C', but "c:" gives 0.
  if (text.size() != 1) return 0;
  char c = text[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c >= lowest && c <= highest ? c : 0;
}

std::string DirectoryProblem(const std::filesystem::path& directory) {
  // With the error code, a failed lookup yields a status instead of throwing; links are followed.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(directory, ec);
  if (!std::filesystem::exists(status)) return "no such directory";
  if (!std::filesystem::is_directory(status)) return "not a directory";
  return "";
}

std::string DriveProblem(const DosConfig& config, const DriveMapping& drive) {
  const std::string name = std::string(1, drive.letter) + ":";
  const char lowest = LowestLetter(drive.floppy), highest = HighestLetter(drive.floppy);
  if (drive.letter < lowest || drive.letter > highest) {
    return name + " is not a drive letter from " + lowest + " to " + highest;
  }
  for (const DriveMapping& d : config.drives) {
    if (d.letter == drive.letter) return name + " is given twice";
  }
  return "";
}

std::string SetReadOnly(DosConfig& config, char letter) {
  for (DriveMapping& d : config.drives) {
    if (d.letter == letter) {
      d.read_only = true;
      return "";
    }
  }
  return std::string("drive ") + letter + ": is not mapped";
}

void AddDefaultDrive(DosConfig& config, const std::filesystem::path& current_directory) {
  for (const DriveMapping& d : config.drives)
    if (!d.floppy) return;
  config.drives.push_back(DriveMapping{'C', current_directory, false, false});
}

std::string CheckDosConfig(const DosConfig& config) {
  // Holds only the drives already passed; checked against the full config, each drive would count
  // as its own duplicate.
  DosConfig before;
  for (const DriveMapping& d : config.drives) {
    if (std::string problem = DriveProblem(before, d); !problem.empty()) return problem;
    before.drives.push_back(d);
    // Neither kind has a host directory to check; a hard disk with an empty path does get checked.
    if (config.own_drives.count(d.letter) != 0 || (d.floppy && d.directory.empty())) continue;
    if (const std::string problem = DirectoryProblem(d.directory); !problem.empty()) {
      return std::string(1, d.letter) + ": " + d.directory.string() + ": " + problem;
    }
  }
  return "";
}

char StartDriveLetter(const DosConfig& config) {
  char lowest_full = 0, lowest = 0;
  for (const DriveMapping& d : config.drives) {
    if (d.letter == 'C') return 'C';
    if (lowest == 0 || d.letter < lowest) lowest = d.letter;
    // With A: empty and D: on a directory, the start is D, though A is lower.
    const bool full = !(d.floppy && d.directory.empty()) || config.own_drives.count(d.letter) != 0;
    if (full && (lowest_full == 0 || d.letter < lowest_full)) lowest_full = d.letter;
  }
  return lowest_full != 0 ? lowest_full : lowest;
}

}  // namespace pc
