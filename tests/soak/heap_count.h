#pragma once
// The bytes the test process holds on the C++ heap right now: every operator new and
// delete of this binary goes through a counter, so a long run can tell memory the
// program keeps from memory it only passes through.
#include <cstdint>

namespace soak {

int64_t LiveHeapBytes();

}  // namespace soak
