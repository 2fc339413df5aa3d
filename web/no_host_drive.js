// The page has no host directories: each drive of its PC is one the page hands over
// whole (DosConfig::own_drives), so DOS never makes a drive on a host directory here,
// and the page's build leaves out the host drive's code, which calls Linux alone.
// These stand in for the two of its functions that DOS still names: reaching either
// would be a fault of the page's build, and it stops the program.
mergeInto(LibraryManager.library, {
  _ZN2pc3dos9HostDriveC1ERKNSt3__24__fs10filesystem4pathEbPNS0_10HostFaultsEb: function () {
    abort('MORVANTE: a drive on a host directory in a page');
  },
  _ZN2pc3dos9HostDriveD1Ev: function () {
    abort('MORVANTE: a drive on a host directory in a page');
  },
});
