#pragma once
// The non-waiting key read.
#include <string>

namespace pc {
class Machine;
}

namespace platform {

class Keyboard {
 public:
  explicit Keyboard(pc::Machine& machine) : machine_(machine) {}
  // "" when no key is waiting; one character; or, for an extended key, two: a zero
  // character and the scan code.
  std::string ReadKey();

 private:
  pc::Machine& machine_;
};

}  // namespace platform
