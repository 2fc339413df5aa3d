#pragma once
// Opening a host path (drive-relative, see paths.h) beneath a host drive's directory.
//
// Every host access of a drive starts from the descriptor of its directory, so that
// no change another program makes on the way (a directory exchanged for a link, a
// component renamed) can lead an open anywhere else.
#include <sys/types.h>

#include <string>

namespace pc::dos {

// Opens `path` (drive-relative) beneath the directory `root_fd` with `flags` (and
// `mode` for a create); the descriptor, or -1 with errno set. Where the kernel has
// openat2 a link met on the way is followed only while it stays beneath; without it
// each component is opened on its own without following any link, since the paths
// given here hold none unless another program put one there meanwhile. A way out
// fails with EXDEV or ELOOP.
int OpenBeneath(int root_fd, const std::string& path, int flags, mode_t mode = 0);
// The walk without openat2, on its own so that it can be tried on any kernel.
int OpenBeneathStepwise(int root_fd, const std::string& path, int flags, mode_t mode = 0);

}  // namespace pc::dos
