// The page has no host directories: each drive of its PC is one the page hands over
// whole (DosConfig::own_drives), and the page's build leaves out the host drive's code,
// which calls Linux alone. DOS makes a drive on a host directory only through this,
// which here makes none: a letter given a host directory in a page is an empty one.
#include "pc/dos/host_drive.h"

namespace pc::dos {

std::shared_ptr<Drive> OpenHostDrive(const std::filesystem::path&, bool, HostFaults*, bool) { return nullptr; }

}  // namespace pc::dos
