// libFuzzer target: see fuzz/host_paths_entry.h for what the input is and which rules it checks.
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/host_paths_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Check(fuzz::HostPaths(data, size));
  return 0;
}
