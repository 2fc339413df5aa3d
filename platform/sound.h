#pragma once
// The note player: plays a music string and returns once it has played.
#include <string_view>

namespace pc {
class Machine;
}

namespace platform {

class Sound {
 public:
  explicit Sound(pc::Machine& machine) : machine_(machine) {}
  void PlayNotes(std::string_view music);

 private:
  pc::Machine& machine_;
};

}  // namespace platform
