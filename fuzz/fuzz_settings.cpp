// libFuzzer target: see fuzz/settings_entry.h for what the input is and which rules it checks.
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/settings_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Check(fuzz::Settings(data, size));
  return 0;
}
