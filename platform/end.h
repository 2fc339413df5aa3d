#pragma once
// Ending the program: unwinds to main, which restores the display and exits with the
// given status.
namespace platform {

[[noreturn]] void EndProgram(int status);

}  // namespace platform
