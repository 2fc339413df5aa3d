#pragma once
// Kills on the way through a file operation. The PC's hook before each host call that
// changes a file (pc/dos/faults.h) counts the calls of one action and, at the call it
// was armed for, stops the run there as a kill would: it throws Kill, which nothing in
// the program catches, and from then on refuses every change (the teardown would
// otherwise drop what the run left half done, which a killed process never does).
// A kill also closes every descriptor of the process, locks with them; an exception
// that unwinds through the DOS's host calls does not, so the soak closes, after the
// teardown, what the killed start left open.
#include <set>

#include "pc/dos/faults.h"

namespace soak {

// Thrown at the host call where a kill falls.
struct Kill {
  pc::dos::HostChange call;
  int number = 0;  // of the calls of its action, from 1
};

class KillSwitch final : public pc::dos::HostFaults {
 public:
  // Counts the host calls of the next action from 1, and kills at call `at` (0: none).
  void Arm(int at) {
    at_ = at;
    calls_ = 0;
  }
  // The host calls the action since Arm made.
  int calls() const { return calls_; }
  // The next start: no kill stands.
  void Revive() {
    killed_ = false;
    Arm(0);
  }

  int Before(pc::dos::HostChange call) override;
  bool Killed() const override { return killed_; }

 private:
  int at_ = 0, calls_ = 0;
  bool killed_ = false;
};

const char* ChangeName(pc::dos::HostChange call);

// The descriptors the process holds now.
std::set<int> OpenDescriptors();

}  // namespace soak
