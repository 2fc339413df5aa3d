#pragma once
// The failure screen: how the program ends when the settings file cannot be read or
// written. It closes every file, shows the error's message and "Hit any key to
// return to system" on a cleared screen (and writes both lines to standard error),
// waits for a key, puts the display back in text mode and ends with status 1. A run
// that the host ends while the screen waits (a closed window, Ctrl+C, the end of a
// headless script) ends with status 1 too.
#include "platform/files.h"
#include "platform/platform.h"

namespace morvante {

inline constexpr int kFailureStatus = 1;

// files are the runtime's open files, which it closes first.
[[noreturn]] void ShowFailureScreen(platform::Platform& pf, platform::Files& files, platform::FileError error);

}  // namespace morvante
