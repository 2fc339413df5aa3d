#pragma once
// The program's main screen on a fresh virtual PC with host directories as its drives,
// on a host that plays mouse and key input at given program times and keeps snapshots
// of the screen (palette indices) and of the pointer's shape, for the tests of the icon
// operations, which run their own mouse and key loops.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "state/program.h"
#include "tests/program/scripted_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pc.h"

namespace iconops_test {

class DeskHost : public program_tests::ScriptedHost {
 public:
  void KeyAt(double t, uint8_t character, uint8_t scan = 0) { keys_.push_back({t, character, scan}); }
  // Called at every wait, after the input of that moment has been handed over.
  std::function<void(double now)> on_wait;

  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override;

 private:
  struct Key {
    double at_s;
    uint8_t character, scan;
  };
  std::vector<Key> keys_;
  size_t next_ = 0;
};

struct DriveSpec {
  char letter;
  std::filesystem::path directory;
  bool read_only = false;
  int32_t free_bytes = -1;
};

// The screen as palette indices, and the pointer's second row of its pointer mask
// (7C00h for the folder, 0100h for the standard pointer).
struct Snapshot {
  std::vector<uint8_t> pixels;
  uint16_t pointerRow1 = 0;
  int At(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; }
};

class Desk {
 public:
  // The main screen with the left pane on leftPath and the right one on rightPath.
  Desk(const std::vector<DriveSpec>& drives, const std::string& leftPath, const std::string& rightPath);

  double Now() const { return host.Elapsed(); }
  int Pixel(int x, int y) const { return pf.screen.GetPixel(x, y); }
  morvante::Pane& pane(int side) { return program.pane(side); }
  // Both panes' lists read and grids drawn anew from their paths and pages.
  void ShowPanes();

  // Input from dt seconds from now on: a press held for hold_s; a key; a text of keys
  // 0.1 s apart.
  void PressAt(double dt, int x, int y, uint8_t bits = 1, double hold_s = 0.05);
  // The press the main loop saw, held, moved to (x2, y2) after 0.4 s, let go 0.3 s later.
  void HeldDrag(int x2, int y2, int x1, int y1, uint8_t bits);
  void KeyAt(double dt, uint8_t character, uint8_t scan = 0) { host.KeyAt(Now() + dt, character, scan); }
  void TypeAt(double dt, std::string_view text);
  // A snapshot at the first wait dt seconds or more from now.
  void SnapAt(double dt) { snaps_[Now() + dt]; }
  const Snapshot& Snap(double dt_from_setup) const;
  std::vector<const Snapshot*> Snaps() const;

  // Polls as the main loop does until it sees the given buttons down, so that the
  // published mouse state is the one a handler starts from.
  void AwaitPress(uint8_t bits);
  // Runs an operation of the program; false when the host had to end it (it hung).
  bool Run(const std::function<void(morvante::Program&)>& operation, double limit_s = 60);

  // The pixels of the dialog area (236,0)-(402,100), its lower black edge included.
  std::vector<uint8_t> DialogArea() const;

  DeskHost host;
  pc::Machine machine;
  platform::Platform pf;
  morvante::Program program;

 private:
  std::map<double, Snapshot> snaps_;
};

pc::MachineConfig Config(const std::vector<DriveSpec>& drives);
// A 766-byte icon whose every pixel has the colour index c (screen colour of the
// icon's palette: 1 -> 4, 2 -> 2, 4 -> 1, 9 -> 12, 12 -> 9, ...).
std::string SolidIcon(int c);
using testing_support::ReadFile;
std::vector<std::string> FilesIn(const std::filesystem::path& dir);

// Shadowed text: every face pixel in faceColour, every shadow pixel (shadowDy lower)
// that the face does not cover in shadowColour.
::testing::AssertionResult ShowsText(const std::function<int(int, int)>& pixel, std::string_view text, int x, int y,
                                     int faceColour, int shadowColour, int shadowDy = 1);

// The tones of the warning cue and of the overwrite prompt's note.
std::vector<pc::Tone> Cue4();
std::vector<pc::Tone> PromptNote();

// The button bits of the mouse driver.
constexpr uint8_t kLeft = 1, kRight = 2;

}  // namespace iconops_test
