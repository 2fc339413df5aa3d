#pragma once
// The random tree a soak run works on, written to the host and returned as the model:
// a writable drive C whose free space is set just above what a 766-byte icon needs,
// a read-only drive D, E: as a second letter on C:\SUB1, icons with distinct contents whose names recur between
// directories (so that drags meet the overwrite prompt), subdirectories, files that
// are no icons, odd host names that show as aliases, a read-only file, a hidden one,
// the user's own files with names like those of the hidden files DOS makes a created
// file under, and sentinel files beside and above the drives' directories.
#include <cstdint>
#include <filesystem>

#include "tests/soak/disk_model.h"
#include "tests/soak/rng.h"

namespace soak {

// C's free space: a 766-byte icon fits (766 + 5000), a file over 1000 bytes does not.
constexpr int32_t kFreeOnC = 6000;
constexpr int32_t kFreeOnD = 60000;

DiskModel MakeTree(Rng& rng, const std::filesystem::path& base);

}  // namespace soak
