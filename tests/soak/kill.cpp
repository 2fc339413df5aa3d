/*
 * Counts the host calls of an action and throws at the armed one before it is carried out. It also
 * gives the calls readable names and lists the open descriptors from /proc.
 */
#include "tests/soak/kill.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace soak {

int KillSwitch::Before(pc::dos::HostChange call) {
  // What a killed run would still do never reaches the host.
  if (killed_) return EIO;
  ++calls_;
  if (calls_ == at_) {
    // Set before the throw, so that changes tried while the stack unwinds already get EIO. An at_
    // of 0 never matches, since the count is at least 1 here.
    killed_ = true;
    throw Kill{call, calls_};
  }
  return kProceed;
}

const char* ChangeName(pc::dos::HostChange call) {
  using pc::dos::HostChange;
  switch (call) {
    case HostChange::kCreate:
      return "create";
    case HostChange::kWrite:
      return "write";
    case HostChange::kTruncate:
      return "truncate";
    case HostChange::kSetTime:
      return "set time";
    case HostChange::kSetMode:
      return "set mode";
    case HostChange::kSync:
      return "sync";
    case HostChange::kPutInPlace:
      return "put in place";
    case HostChange::kRemove:
      return "remove";
    case HostChange::kRename:
      return "rename";
    case HostChange::kTrash:
      return "trash";
  }
  return "?";
}

std::set<int> OpenDescriptors() {
  std::set<int> open;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return open;
  // The descriptor of this listing is left out, as it is closed before the set is returned.
  const int own = dirfd(dir);
  while (const dirent* d = readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(d->d_name, &end, 10);
    if (end != d->d_name && *end == '\0' && fd != own) open.insert(static_cast<int>(fd));
  }
  closedir(dir);
  return open;
}

}  // namespace soak
