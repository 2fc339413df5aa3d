#pragma once
// Ending the program: unwinds to main, which restores the display and exits with the
// given status.
#include <functional>
#include <string_view>

namespace platform {

[[noreturn]] void EndProgram(int status);

// Runs body; when the host ends the run meanwhile (the window closed, Ctrl+C or
// SIGTERM, the end of a headless script), the program ends with status instead of
// the status the host would give. A screen that reports a failure and waits for a
// key uses it, so that its run ends with the failure's status however it ends.
void EndWithStatusOnClose(int status, const std::function<void()>& body);

// One line on the process's standard error.
void WriteStandardError(std::string_view line);

}  // namespace platform
