// libFuzzer target: see fuzz/iconops_entry.h for what the input is and which rules it checks.
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/iconops_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Check(fuzz::IconOps(data, size));
  return 0;
}
