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
  // The share of file operations (copy, move, delete, rename, SAVE) killed on their
  // way, in percent: the program then starts again on the drives as the kill left them.
  int killPercent = 16;
  // For the soak's own test: after this many actions, something the user did not ask
  // for happens to the host directories, which the next check must report.
  // kLeaveAPartFile puts a hidden file of a create in the left pane's directory;
  // kHalveAFileAtAKill, at the first kill, cuts a file of the operation to half its bytes.
  enum class Tamper {
    kNone,
    kRemoveAFile,
    kChangeAFile,
    kWriteAboveTheDrives,
    kLeaveAPartFile,
    kHalveAFileAtAKill
  } tamper = Tamper::kNone;
  int tamperAfter = 0;
};

struct SoakReport {
  int actions = 0;  // actions checked
  int kills = 0;    // of them, killed on the way
  std::string failure;
  double programSeconds = 0;
  // The live C++ heap and the number of files on the drives, taken at 200 moments
  // spread over the run after its first tenth, the warm-up.
  struct HeapSample {
    int action = 0;
    double files = 0, bytes = 0;
  };
  std::vector<HeapSample> heap;
  // How often each kind of outcome came about ("copy", "move refused", ..., "killed in
  // copy: not made").
  std::map<std::string, int> outcomes;
};

SoakReport RunSoak(const SoakOptions& options);

// How many bytes the heap grows with each action, apart from what the files on the
// drives cost (every file is held by the model, the DOS's directory cache and the
// panes' lists): the action's coefficient of a least-squares fit of the heap to the
// action's number and the number of files.
double HeapGrowthPerAction(const std::vector<SoakReport::HeapSample>& samples);

}  // namespace soak
