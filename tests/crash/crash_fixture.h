#pragma once
// The program itself, headless, on two drives, with a hook before every host call by
// which DOS changes a file: the tests of what a kill, an odd file system or a racing
// program at any one of those calls can do to the user's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/headless.h"
#include "pc/dos/faults.h"
#include "tests/support/temp_dir.h"

namespace crash_test {

// A drive's files: host name -> bytes. Hidden files of unfinished creates are left out.
using Files = std::map<std::string, std::string>;

// Thrown by a hook: the run stops there, as a kill at that instant would stop it.
struct Killed {};

// Counts the host calls that change files and hands each to `at` (call number from 1,
// call): its answer goes to DOS (HostFaults::kProceed, kStoreNothing or an errno), or
// it throws Killed.
class Hook : public pc::dos::HostFaults {
 public:
  std::function<int(int, pc::dos::HostChange)> at;
  int calls = 0;
  bool killed = false;

  int Before(pc::dos::HostChange call) override {
    ++calls;
    if (!at) return kProceed;
    try {
      return at(calls, call);
    } catch (const crash_test::Killed&) {
      killed = true;
      throw;
    }
  }
  bool Killed() const override { return killed; }
};

// XDG_DATA_HOME on a temporary directory for as long as it lives: the home trash of
// a run with --trash, on the drives' file system, never the trash of the user who
// runs the tests.
class TrashHome {
 public:
  TrashHome();
  ~TrashHome();
  TrashHome(const TrashHome&) = delete;
  TrashHome& operator=(const TrashHome&) = delete;
  std::filesystem::path trash() const { return dir_.path() / "Trash"; }

 private:
  testing_support::TempDir dir_;
  std::optional<std::string> old_;
};

// C: holds A.ICO, APPLE.ICO, B.ICO and MORVINFO.DAT (colour 3); D: holds apple.ico
// (a host name in lower case) and Z.ICO. The script's prefix puts the right pane on D:.
// With `trash`, the runs have --trash, with the home trash in `home`.
struct TwoDrives {
  testing_support::TempDir c, d;
  std::optional<TrashHome> home;
  explicit TwoDrives(bool trash = false);
  pc::MachineConfig Config(Hook* hook) const;
  // The run of `script` after the main screen shows with the right pane on D:.
  host::HeadlessResult Run(const std::string& script, Hook* hook) const;
  // A run that starts, shows D: in the right pane and ends: the next run after a kill.
  host::HeadlessResult RunAgain() const { return Run("", nullptr); }
};

std::string Icon(int colour);
Files Read(const std::filesystem::path& dir);
// The files in a trash's files/, each of which is to have its info file in info/
// (an info file without its file is what a stop between the two leaves).
Files ReadTrash(const std::filesystem::path& trash);
// The names of hidden files of creates in `dir`.
std::vector<std::string> HiddenFiles(const std::filesystem::path& dir);
// The warning cue somewhere in the tones.
bool HasCue4(const std::vector<pc::Tone>& tones);

// The scripts of the operations, after the right pane shows D:.
inline const std::string kCopyA = "drag 40 130 400 200 left\n";
inline const std::string kMoveA = "drag 40 130 400 200 right\n";
inline const std::string kCopyAppleYes = "drag 120 130 400 200 left\nclick 318 283\nwait 1\n";
inline const std::string kMoveAppleYes = "drag 120 130 400 200 right\nclick 318 283\nwait 1\n";
inline const std::string kRenameA = "click 300 77\nwait 1\nclick 40 130\nwait 1.5\ntype new\nkey enter\nwait 2\n";
inline const std::string kDeleteA = "click 300 49\nwait 1\nclick 40 130\nwait 1.5\nclick 300 72\nwait 1\n";
inline const std::string kSaveColour = "click 300 62\nwait 1\nclick 290 80\nwait 1\nclick 300 40\nwait 1\n";

}  // namespace crash_test
