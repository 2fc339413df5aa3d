#pragma once
// The system clock, and fixed delays.
namespace pc {
class Machine;
}

namespace platform {

class Clock {
 public:
  explicit Clock(pc::Machine& machine) : machine_(machine) {}
  // Seconds since midnight in clock ticks of about 1/18.2 s; falls back to 0 at midnight.
  float Seconds();
  // A fixed wait of the given length (the steps of a palette fade).
  void Delay(double seconds);

 private:
  pc::Machine& machine_;
};

}  // namespace platform
