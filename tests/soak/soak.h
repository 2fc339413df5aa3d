#pragma once
// A soak run: the whole program on a fresh virtual PC over a random tree on two drives,
// driven by random user actions, each checked against a model of what the user asked
// for. RunSoak returns what happened; an empty failure means every check held.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soak {

struct SoakOptions {
  uint64_t seed = 1;
  int actions = 1000;
};

struct SoakReport {
  int actions = 0;  // actions checked
  std::string failure;
  double programSeconds = 0;
  // The live C++ heap and the number of files after the warm-up and at the end.
  int64_t heapAtWarmUp = 0, heapAtEnd = 0;
  size_t filesAtWarmUp = 0, filesAtEnd = 0;
  // The live heap after each tenth of the run.
  std::vector<int64_t> heapSamples;
  // How often each kind of outcome came about ("copy", "move refused", ...).
  std::map<std::string, int> outcomes;
};

SoakReport RunSoak(const SoakOptions& options);

}  // namespace soak
