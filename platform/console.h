#pragma once
// What the program says outside its screen when it ends on a failure: a line on the
// process's standard error, and the status of a run that the host ends while the
// failure screen waits for its key.
#include <functional>
#include <string_view>

#include "platform/platform.h"

namespace platform {

void WriteStandardError(std::string_view line);

// Runs wait; when the host ends the run meanwhile (the window closed, Ctrl+C or
// SIGTERM, the end of a headless script), the program ends with status instead of the
// status the host gives such an end.
void WaitEndingWith(Platform& pf, int status, const std::function<void()>& wait);

}  // namespace platform
