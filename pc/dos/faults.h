#pragma once
// The host calls by which DOS changes files, and a hook before each of them. Tests hand
// the PC a `HostFaults` (DosConfig::faults) to stop it at any one of those calls, as a
// kill would, or to give a write the odd answers some file systems give; without one,
// every call simply goes to the host.
#include <cerrno>

namespace pc::dos {

enum class HostChange {
  kCreate,      // a hidden file for a create is made
  kWrite,       // bytes are written to a file
  kTruncate,    // a file's end is set
  kSetTime,     // a file's time is set
  kSetMode,     // a file's permissions are set
  kSync,        // a file's data or a directory is flushed to the disk
  kPutInPlace,  // a created file takes its name (a rename, link or exchange)
  kRemove,      // a name is removed (a delete, a hidden file dropped or left behind)
  kRename,      // an entry is renamed
  kTrash,       // with --trash: a trash directory made, an info file written, a file moved or linked in
};

class HostFaults {
 public:
  // Before: what the call is to answer instead of going to the host.
  static constexpr int kProceed = 0;
  static constexpr int kStoreNothing = -1;  // a write that answers 0 bytes

  virtual ~HostFaults() = default;
  // Called before each host call that changes a file: kProceed, kStoreNothing (for a
  // write), or an errno for the call to fail with, without going to the host. It may
  // also throw, and the run ends there with the host's files as that call found them.
  virtual int Before(HostChange call) = 0;
  // True once the run was stopped as by a kill: the PC, taken down, then leaves the
  // host's files as they are, hidden files of unfinished creates included.
  virtual bool Killed() const { return false; }
};

// The hook's answer for `call`, kProceed without a hook.
inline int Inject(HostFaults* faults, HostChange call) { return faults != nullptr ? faults->Before(call) : 0; }

}  // namespace pc::dos
