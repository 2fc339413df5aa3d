#pragma once
// The fuzz targets' verdict: a broken rule is reported and ends the run as a crash,
// so that libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline void Check(const std::string& failure) {
  if (failure.empty()) return;
  std::fprintf(stderr, "fuzz rule broken: %s\n", failure.c_str());
  std::abort();
}

}  // namespace fuzz
