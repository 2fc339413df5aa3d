#pragma once
// Ending the program: unwinds to main, which restores the display and exits with the
// given status. And the status of an end that does not come from the program: the
// window closed, Ctrl+C or SIGTERM, the end of a headless script.
namespace pc {
class Machine;
}

namespace platform {

[[noreturn]] void EndProgram(int status);

class End {
 public:
  explicit End(pc::Machine& machine) : machine_(machine) {}
  // The status with which the run ends from now on when it is ended from outside; 0
  // until set. A screen that waits for a key before the program ends with status 1
  // sets 1 first, so that closing the window then ends with 1 too.
  void SetCloseStatus(int status);

 private:
  pc::Machine& machine_;
};

}  // namespace platform
