#pragma once
// A fresh virtual PC on the null host (program time only), with the platform over it.
// The tests of the program modules reach the PC through this header, as the program
// itself reaches it only through platform/.
#include <utility>

#include "pc/machine.h"
#include "platform/platform.h"

namespace testing_support {

struct TestPc {
  explicit TestPc(pc::MachineConfig config = {}, double start_s = 12 * 3600.0)
      : host(start_s), machine(host, std::move(config)), pf(machine) {}

  pc::NullHost host;
  pc::Machine machine;
  platform::Platform pf;
};

}  // namespace testing_support
