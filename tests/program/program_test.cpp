// The whole program in-process on a scripted host: the missing-mouse screen, the exit
// area, and the main loop's region tables against a recording set of handlers.
#include "state/program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mice/mouse.h"
#include "morvante/handlers.h"
#include "morvante/morvante.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "tests/program/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace morvante;
using program_tests::PixelOf;
using program_tests::Rgb;
using program_tests::ScriptedHost;

constexpr uint8_t kLeft = 1, kRight = 2, kBoth = 3;
using V = std::vector<std::string>;

struct Pc {
  explicit Pc(pc::MachineConfig config) : machine(host, std::move(config)), pf(machine) {}
  ScriptedHost host;
  pc::Machine machine;
  platform::Platform pf;
};

pc::MachineConfig OnDirectory(const testing_support::TempDir& dir, bool mouse = true) {
  pc::MachineConfig config;
  config.dos.drives.push_back(pc::DriveMapping{'C', dir.path(), false, false});
  config.mouse = mouse;
  return config;
}

int RunProgram(Pc& p) {
  try {
    RunMorvante(p.pf);
  } catch (const pc::PowerOff& off) {
    return off.status;
  }
}

TEST(MissingMouse, ShowsItsScreenPlaysTheCueTwiceAndEndsWithZero) {
  testing_support::TempDir dir;
  Pc p(OnDirectory(dir, /*mouse=*/false));
  p.host.ShotAfterFirstTone(0.3);
  p.host.ShotAfterFirstTone(2.0);
  p.host.EndAt(60);
  EXPECT_EQ(RunProgram(p), 0);

  const std::vector<pc::Tone> cue = {{208, 11}, {0, 1}, {0, 24}, {208, 11}, {0, 1}};
  std::vector<pc::Tone> twice = cue;
  twice.insert(twice.end(), cue.begin(), cue.end());
  EXPECT_EQ(p.host.tones(), twice);
  // Cue, 0.6 s, cue, 3 s: about four seconds from the first tone to the end.
  ASSERT_TRUE(p.host.first_tone_at());
  const double shown_s = p.host.Elapsed() - *p.host.first_tone_at();
  EXPECT_GT(shown_s, 3.75);
  EXPECT_LT(shown_s, 4.0);
  EXPECT_EQ(p.machine.display.mode(), 0);

  // Default palette: 7 light grey, 1 dark blue, 0 black.
  const Rgb grey{170, 170, 170}, blue{0, 0, 170}, black{0, 0, 0};
  const auto& early = p.host.ShotAfterTone(0.3);
  const auto& late = p.host.ShotAfterTone(2.0);
  for (const auto* frame : {&early, &late}) {
    EXPECT_EQ(PixelOf(*frame, 0, 0), grey);
    EXPECT_EQ(PixelOf(*frame, 639, 479), grey);
    EXPECT_EQ(PixelOf(*frame, 100, 300), grey);
    // "MOUSE NOT INSTALLED!" at (235, 190), two lines per glyph row, its shadow 3 lower.
    // M's rows 0 and 6 are C6h: columns 0, 1, 5 and 6.
    EXPECT_EQ(PixelOf(*frame, 235, 190), blue);
    EXPECT_EQ(PixelOf(*frame, 236, 191), blue);
    EXPECT_EQ(PixelOf(*frame, 237, 190), grey);
    EXPECT_EQ(PixelOf(*frame, 235, 206), black);  // the shadow's row 6 below the face
    EXPECT_EQ(PixelOf(*frame, 237, 206), grey);
    EXPECT_EQ(PixelOf(*frame, 235, 189), grey);
  }
  // "A mouse is required!" at (235, 230) comes with the second cue. A's row 0 is 30h.
  EXPECT_EQ(PixelOf(early, 237, 230), grey);
  EXPECT_EQ(PixelOf(late, 237, 230), blue);
  EXPECT_EQ(PixelOf(late, 238, 231), blue);
  EXPECT_EQ(PixelOf(late, 235, 230), grey);
  // The screen that shows once the program has gone back to text mode is the last one.
  std::vector<uint8_t> last(ScriptedHost::kFrameBytes);
  p.machine.Compose(last.data());
  EXPECT_EQ(last, late);
}

TEST(ExitArea, ClickEndsTheProgramWithZero) {
  testing_support::TempDir dir;
  Pc p(OnDirectory(dir));
  // Well after the start-up, whatever the title takes.
  p.host.ClickAt(20.0, 300, 30);
  p.host.EndAt(60);
  EXPECT_EQ(RunProgram(p), 0);
  EXPECT_LT(p.host.Elapsed(), 21.0);
  EXPECT_FALSE(p.machine.PointerVisible());
  // The palette is black and the screen cleared on the way out.
  std::vector<uint8_t> last(ScriptedHost::kFrameBytes);
  p.machine.Compose(last.data());
  EXPECT_EQ(PixelOf(last, 320, 240), (Rgb{0, 0, 0}));
}

TEST(StartUp, EndsWithThePointerShownParkedAndConfined) {
  testing_support::TempDir dir;
  Pc p(OnDirectory(dir));
  Program program(p.pf);
  StartUp(program);
  EXPECT_TRUE(p.machine.PointerVisible());
  EXPECT_EQ(p.machine.display.mode(), 0x12);
  EXPECT_EQ(program.pane(1).path, program.pane(2).path);
  EXPECT_EQ(program.pane(1).path.size(), 3u);
  p.machine.MouseMoved(0, 0);
  MouseCall(program.mouse, 3);
  MouseCall(program.mouse, 3);
  EXPECT_EQ(program.mouse.mouseX, 14);
  EXPECT_EQ(program.mouse.mouseY, 25);
  const pc::PointerImage pointer = p.machine.mouse->Pointer();
  EXPECT_EQ(pointer.hot_x, 5);
  EXPECT_EQ(pointer.hot_y, 0);
  EXPECT_EQ(pointer.screen_mask[0], 0xFEFF);
}

// Handlers that write down each call, with results the test chooses.
class Recorder : public Handlers {
 public:
  Recorder(Program& program, Pc& pc) : program_(program), pc_(pc) {}

  V calls;
  std::vector<double> call_times;
  int16_t scroll_result = 0;       // ScrollDriveList, ScrollDirList: unchanged
  int16_t pick_drive_result = 1;   // PickDrive: picked
  int16_t picked_drive = 2;        // the pickedDrive that PickDrive leaves
  int16_t pick_dir_result = 0;     // PickDirectory: unchanged
  int16_t page_result = 0;         // PageIcons: unchanged
  V pane_seen;                     // the pane's state as the list readers see it
  std::vector<bool> pointer_seen;  // whether the pointer showed during each pick

  // Like the real one, it does not return: the run ends with status 0.
  void ExitProgram() override {
    Note("ExitProgram()");
    throw pc::PowerOff{0};
  }
  void DeleteMode() override { Note("DeleteMode()"); }
  void ChooseBackground() override { Note("ChooseBackground()"); }
  void RenameMode() override { Note("RenameMode()"); }
  void ShowHelp() override { Note("ShowHelp()"); }
  void DragIcon(int16_t side, int16_t x, int16_t y, int16_t button) override {
    Note("DragIcon(" + Args({side, x, y, button}) + ")");
  }
  int16_t ScrollDriveList(int16_t side, int16_t direction) override {
    Note("ScrollDriveList(" + Args({side, direction}) + ")");
    return scroll_result;
  }
  void DrawDriveList(int16_t side) override { Note("DrawDriveList(" + Args({side}) + ")"); }
  int16_t PickDrive(int16_t side) override {
    Note("PickDrive(" + Args({side}) + ")");
    pointer_seen.push_back(pc_.machine.PointerVisible());
    program_.pane(side).pickedDrive = picked_drive;
    return pick_drive_result;
  }
  int16_t PickDirectory(int16_t side) override {
    Note("PickDirectory(" + Args({side}) + ")");
    pointer_seen.push_back(pc_.machine.PointerVisible());
    return pick_dir_result;
  }
  int16_t ScrollDirList(int16_t side, int16_t direction) override {
    Note("ScrollDirList(" + Args({side, direction}) + ")");
    return scroll_result;
  }
  void DrawDirList(int16_t side) override { Note("DrawDirList(" + Args({side}) + ")"); }
  void ReadDirList(int16_t side) override {
    Note("ReadDirList(" + Args({side}) + ")");
    const Pane& pane = program_.pane(side);
    pane_seen.push_back(pane.path + " dirScroll " + std::to_string(pane.dirScroll));
  }
  int16_t PageIcons(int16_t side, int16_t direction) override {
    Note("PageIcons(" + Args({side, direction}) + ")");
    return page_result;
  }
  void ReadIconList(int16_t side) override {
    Note("ReadIconList(" + Args({side}) + ")");
    const Pane& pane = program_.pane(side);
    pane_seen.push_back(pane.path + " iconPage " + std::to_string(pane.iconPage));
  }
  void DrawIconGrid(int16_t side) override { Note("DrawIconGrid(" + Args({side}) + ")"); }

 private:
  static std::string Args(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
  }
  void Note(const std::string& call) {
    calls.push_back(call);
    call_times.push_back(pc_.host.Elapsed());
  }

  Program& program_;
  Pc& pc_;
};

// The main loop on its own: the pointer set up as the start-up leaves it, but free to
// reach every pixel, so that the table's outer edges can be pressed too. Input is
// scheduled in program time from the moment the loop is set up.
class LoopHarness {
 public:
  LoopHarness() : p(OnDirectory(dir)) {
    BuildPointerShapes(program.mouse);
    CheckMouse(program.mouse);
    SetPointerShape(program.mouse, program.mouse.standardPointer);
    SetPointerLimits(program.mouse, 0, 0, 639, 479);
    MouseCall(program.mouse, 1);
    start_ = p.host.Elapsed();
  }

  // Runs the loop until end_s; the status of the PowerOff that stopped it.
  int RunLoop(double end_s) {
    p.host.EndAt(start_ + end_s);
    try {
      MainLoop(program, recorder);
    } catch (const pc::PowerOff& off) {
      return off.status;
    }
  }
  void Click(double t, int x, int y, uint8_t bits = kLeft, double hold_s = 0.05) {
    p.host.ClickAt(start_ + t, x, y, bits, hold_s);
  }
  void Buttons(double t, uint8_t bits) { p.host.ButtonsAt(start_ + t, bits); }
  // The first and last clock readings after t: the span of the pauses made then.
  int ClockReadingsAfter(double t) const {
    int n = 0;
    for (const auto& w : p.host.waits())
      if (w.kind == pc::WaitKind::kClock && w.at_s > start_ + t) ++n;
    return n;
  }
  double PauseLengthAfter(double t) const {
    double first = -1, last = -1;
    for (const auto& w : p.host.waits()) {
      if (w.kind != pc::WaitKind::kClock || w.at_s <= start_ + t) continue;
      if (first < 0) first = w.at_s;
      last = w.at_s;
    }
    return first < 0 ? 0 : last - first;
  }
  double CallTime(size_t i) const { return recorder.call_times.at(i) - start_; }

  testing_support::TempDir dir;
  Pc p;
  Program program{p.pf};
  Recorder recorder{program, p};

 private:
  double start_ = 0;
};

struct Press {
  int x, y;
  uint8_t bits;
  V calls;
};

std::string Describe(const Press& press) {
  return "(" + std::to_string(press.x) + "," + std::to_string(press.y) + ") bits " + std::to_string(press.bits);
}
void PrintTo(const Press& press, std::ostream* os) { *os << Describe(press); }

class RegionTable : public ::testing::TestWithParam<Press> {};

TEST_P(RegionTable, PressReachesItsHandler) {
  const Press& press = GetParam();
  LoopHarness h;
  h.Click(0.01, press.x, press.y, press.bits);
  const bool exits = press.calls == V{"ExitProgram()"};
  EXPECT_EQ(h.RunLoop(1.5), exits ? 0 : ScriptedHost::kScriptEnded);
  EXPECT_EQ(h.recorder.calls, press.calls) << Describe(press);
}

INSTANTIATE_TEST_SUITE_P(
    ButtonColumn, RegionTable,
    ::testing::Values(Press{300, 30, kLeft, V{"ExitProgram()"}}, Press{267, 9, kLeft, V{"ExitProgram()"}},
                      Press{367, 40, kRight, V{"ExitProgram()"}}, Press{300, 44, kLeft, V{"DeleteMode()"}},
                      Press{367, 55, kRight, V{"DeleteMode()"}}, Press{267, 57, kLeft, V{"ChooseBackground()"}},
                      Press{300, 68, kLeft, V{"ChooseBackground()"}}, Press{300, 72, kLeft, V{"RenameMode()"}},
                      Press{300, 83, kLeft, V{"RenameMode()"}}, Press{300, 86, kLeft, V{"ShowHelp()"}},
                      Press{300, 97, kRight, V{"ShowHelp()"}}, Press{300, 41, kLeft, V{}}, Press{300, 43, kRight, V{}},
                      Press{300, 56, kLeft, V{}}, Press{300, 70, kLeft, V{}}, Press{300, 85, kLeft, V{}},
                      Press{300, 8, kLeft, V{}}, Press{266, 20, kLeft, V{}}, Press{368, 50, kLeft, V{}}));

INSTANTIATE_TEST_SUITE_P(IconAreas, RegionTable,
                         ::testing::Values(Press{100, 200, kLeft, V{"DragIcon(1,100,200,1)"}},
                                           Press{12, 118, kRight, V{"DragIcon(1,12,118,2)"}},
                                           Press{311, 449, kLeft, V{"DragIcon(1,311,449,1)"}},
                                           Press{327, 118, kLeft, V{"DragIcon(2,327,118,1)"}},
                                           Press{627, 449, kRight, V{"DragIcon(2,627,449,2)"}},
                                           Press{312, 200, kLeft, V{}}, Press{326, 300, kRight, V{}},
                                           Press{11, 200, kLeft, V{}}, Press{628, 200, kLeft, V{}}));

INSTANTIATE_TEST_SUITE_P(
    TopRow, RegionTable,
    ::testing::Values(Press{15, 30, kLeft, V{"ScrollDriveList(1,1)", "DrawDriveList(1)"}},
                      Press{9, 53, kLeft, V{"ScrollDriveList(1,1)", "DrawDriveList(1)"}},
                      Press{23, 54, kRight, V{"ScrollDriveList(1,2)", "DrawDriveList(1)"}},
                      Press{40, 60, kLeft, V{"PickDrive(1)", "ReadDirList(1)", "ReadIconList(1)", "DrawIconGrid(1)"}},
                      Press{34, 25, kLeft, V{"PickDrive(1)", "ReadDirList(1)", "ReadIconList(1)", "DrawIconGrid(1)"}},
                      Press{72, 94, kLeft, V{"PickDirectory(1)", "ReadIconList(1)", "DrawIconGrid(1)"}},
                      Press{209, 40, kRight, V{"PickDirectory(1)", "ReadIconList(1)", "DrawIconGrid(1)"}},
                      Press{218, 25, kLeft, V{"ScrollDirList(1,1)", "DrawDirList(1)"}},
                      Press{234, 94, kLeft, V{"ScrollDirList(1,2)", "DrawDirList(1)"}},
                      Press{404, 53, kLeft, V{"ScrollDirList(2,1)", "DrawDirList(2)"}},
                      Press{420, 54, kLeft, V{"ScrollDirList(2,2)", "DrawDirList(2)"}},
                      Press{430, 30, kLeft, V{"PickDirectory(2)", "ReadIconList(2)", "DrawIconGrid(2)"}},
                      Press{568, 90, kLeft, V{"PickDirectory(2)", "ReadIconList(2)", "DrawIconGrid(2)"}},
                      Press{581, 30, kLeft, V{"PickDrive(2)", "ReadDirList(2)", "ReadIconList(2)", "DrawIconGrid(2)"}},
                      Press{607, 94, kRight, V{"PickDrive(2)", "ReadDirList(2)", "ReadIconList(2)", "DrawIconGrid(2)"}},
                      Press{617, 40, kLeft, V{"ScrollDriveList(2,1)", "DrawDriveList(2)"}},
                      Press{632, 80, kLeft, V{"ScrollDriveList(2,2)", "DrawDriveList(2)"}},
                      // Between and beside the columns, and above and below the row: nothing.
                      Press{8, 30, kLeft, V{}}, Press{24, 30, kLeft, V{}}, Press{33, 30, kLeft, V{}},
                      Press{59, 30, kLeft, V{}}, Press{71, 30, kLeft, V{}}, Press{210, 30, kLeft, V{}},
                      Press{235, 30, kLeft, V{}}, Press{250, 60, kLeft, V{}}, Press{380, 60, kLeft, V{}},
                      Press{403, 30, kLeft, V{}}, Press{421, 30, kLeft, V{}}, Press{429, 30, kLeft, V{}},
                      Press{569, 30, kLeft, V{}}, Press{580, 30, kLeft, V{}}, Press{608, 30, kLeft, V{}},
                      Press{616, 30, kLeft, V{}}, Press{633, 30, kLeft, V{}}, Press{15, 24, kLeft, V{}},
                      Press{15, 95, kLeft, V{}}, Press{100, 96, kLeft, V{}}, Press{500, 97, kLeft, V{}}));

INSTANTIATE_TEST_SUITE_P(PageButtons, RegionTable,
                         ::testing::Values(Press{6, 458, kLeft, V{"PageIcons(1,1)", "DrawIconGrid(1)"}},
                                           Press{38, 470, kLeft, V{"PageIcons(1,1)", "DrawIconGrid(1)"}},
                                           Press{39, 460, kRight, V{"PageIcons(1,2)", "DrawIconGrid(1)"}},
                                           Press{70, 465, kLeft, V{"PageIcons(1,2)", "DrawIconGrid(1)"}},
                                           Press{571, 458, kLeft, V{"PageIcons(2,1)", "DrawIconGrid(2)"}},
                                           Press{599, 470, kLeft, V{"PageIcons(2,1)", "DrawIconGrid(2)"}},
                                           Press{600, 458, kLeft, V{"PageIcons(2,2)", "DrawIconGrid(2)"}},
                                           Press{630, 470, kRight, V{"PageIcons(2,2)", "DrawIconGrid(2)"}},
                                           Press{5, 460, kLeft, V{}}, Press{71, 460, kLeft, V{}},
                                           Press{320, 464, kLeft, V{}}, Press{570, 470, kLeft, V{}},
                                           Press{631, 460, kLeft, V{}}, Press{100, 457, kLeft, V{}},
                                           Press{100, 471, kLeft, V{}}));

INSTANTIATE_TEST_SUITE_P(DeadBands, RegionTable,
                         ::testing::Values(Press{300, 98, kLeft, V{}}, Press{100, 117, kLeft, V{}},
                                           Press{500, 110, kRight, V{}}, Press{100, 450, kLeft, V{}},
                                           Press{300, 455, kLeft, V{}}, Press{600, 457, kRight, V{}},
                                           Press{0, 0, kLeft, V{}}, Press{639, 479, kRight, V{}},
                                           Press{300, 30, kBoth, V{}}, Press{100, 200, kBoth, V{}}));

struct Unchanged {
  Press press;
  int16_t Recorder::*result;
  int16_t value;
};

// When the scroll, pick or page reports that nothing moved, nothing is redrawn.
TEST(Loop, NothingIsRedrawnWhenNothingMoved) {
  const std::vector<Unchanged> cases = {
      {{15, 30, kLeft, V{"ScrollDriveList(1,1)"}}, &Recorder::scroll_result, 1},
      {{620, 80, kLeft, V{"ScrollDriveList(2,2)"}}, &Recorder::scroll_result, 1},
      {{220, 30, kLeft, V{"ScrollDirList(1,1)"}}, &Recorder::scroll_result, 1},
      {{410, 90, kLeft, V{"ScrollDirList(2,2)"}}, &Recorder::scroll_result, 1},
      {{40, 60, kLeft, V{"PickDrive(1)"}}, &Recorder::pick_drive_result, 0},
      {{590, 60, kLeft, V{"PickDrive(2)"}}, &Recorder::pick_drive_result, 0},
      {{100, 60, kLeft, V{"PickDirectory(1)"}}, &Recorder::pick_dir_result, 1},
      {{500, 60, kLeft, V{"PickDirectory(2)"}}, &Recorder::pick_dir_result, 1},
      {{20, 460, kLeft, V{"PageIcons(1,1)"}}, &Recorder::page_result, 1},
      {{610, 460, kLeft, V{"PageIcons(2,2)"}}, &Recorder::page_result, 1},
  };
  for (const Unchanged& c : cases) {
    LoopHarness h;
    h.recorder.*(c.result) = c.value;
    h.Click(0.01, c.press.x, c.press.y, c.press.bits);
    h.RunLoop(1.5);
    EXPECT_EQ(h.recorder.calls, c.press.calls) << Describe(c.press);
  }
}

// The pane goes to the root of the drive picked, with its lists read from the top,
// the column emptied and its divider drawn again.
TEST(Loop, ChangeOfDriveResetsThePaneToTheDrivesRoot) {
  struct Case {
    int16_t side;
    int x;
    int divider;
  };
  for (const Case& c : {Case{1, 40, 140}, Case{2, 590, 499}}) {
    LoopHarness h;
    h.program.drives.driveLetters = {"A", "C", "D"};
    h.program.drives.driveCount = 3;
    h.recorder.picked_drive = 3;
    Pane& pane = h.program.pane(c.side);
    pane.path = "C:\\ICONS";
    pane.dirScroll = 14;
    pane.iconPage = 64;
    h.Click(0.01, c.x, 60);
    h.RunLoop(1.5);
    EXPECT_EQ(pane.path, "D:\\");
    EXPECT_EQ(h.recorder.pane_seen, (V{"D:\\ dirScroll 0", "D:\\ iconPage 0"}));
    EXPECT_EQ(h.p.pf.screen.GetPixel(c.divider, 24), 8);
    EXPECT_EQ(h.p.pf.screen.GetPixel(c.divider, 94), 8);
    EXPECT_EQ(h.recorder.pointer_seen, std::vector<bool>{false});  // hidden while the pane changes
    EXPECT_TRUE(h.p.machine.PointerVisible());
    EXPECT_GT(h.PauseLengthAfter(0.01), 0.24);
  }
}

// A refused pick leaves the pane alone but still shows the pointer again and pauses
// 0.3 second.
TEST(Loop, RefusedDrivePickStillShowsThePointerAndPauses) {
  LoopHarness h;
  h.recorder.pick_drive_result = 0;
  h.program.pane(1).path = "C:\\";
  h.Click(0.01, 40, 60);
  h.RunLoop(1.5);
  EXPECT_EQ(h.recorder.calls, V{"PickDrive(1)"});
  EXPECT_EQ(h.program.pane(1).path, "C:\\");
  EXPECT_EQ(h.recorder.pointer_seen, std::vector<bool>{false});
  EXPECT_TRUE(h.p.machine.PointerVisible());
  EXPECT_GT(h.PauseLengthAfter(0.01), 0.24);
  EXPECT_LT(h.PauseLengthAfter(0.01), 0.36);
}

// A directory picked puts the icon grid back on its first page before it is read.
TEST(Loop, PickedDirectoryShowsItsFirstIconPage) {
  LoopHarness h;
  h.program.pane(2).path = "C:\\ICONS";
  h.program.pane(2).iconPage = 32;
  h.Click(0.01, 500, 60);
  h.RunLoop(1.5);
  EXPECT_EQ(h.recorder.pane_seen, V{"C:\\ICONS iconPage 0"});
  EXPECT_EQ(h.recorder.pointer_seen, std::vector<bool>{false});
  EXPECT_TRUE(h.p.machine.PointerVisible());
  EXPECT_LT(h.PauseLengthAfter(0.01), 0.2);
}

TEST(Loop, PressBetweenExitAndDeleteNeitherActsNorPauses) {
  for (const int y : {41, 42, 43}) {
    LoopHarness h;
    h.Click(0.01, 300, y);
    h.RunLoop(1.0);
    EXPECT_TRUE(h.recorder.calls.empty());
    EXPECT_EQ(h.ClockReadingsAfter(0), 0) << y;
  }
}

// The gap between the icon areas starts no drag, but pauses 0.1 second, puts the
// standard pointer back and waits for the release.
TEST(Loop, GapBetweenIconAreasPausesAndSetsTheStandardPointer) {
  LoopHarness h;
  SetPointerShape(h.program.mouse, h.program.mouse.folderPointer);
  h.Click(0.01, 320, 300, kLeft, /*hold_s=*/0.5);
  h.RunLoop(1.5);
  EXPECT_TRUE(h.recorder.calls.empty());
  EXPECT_GT(h.ClockReadingsAfter(0), 0);
  EXPECT_GT(h.PauseLengthAfter(0), 0.04);
  EXPECT_LT(h.PauseLengthAfter(0), 0.2);
  EXPECT_EQ(h.p.machine.mouse->Pointer().screen_mask[0], 0xFEFF);
}

TEST(Loop, StripBetweenThePageButtonsOnlyPausesAndWaits) {
  LoopHarness h;
  h.Click(0.01, 320, 464);
  h.RunLoop(1.0);
  EXPECT_TRUE(h.recorder.calls.empty());
  EXPECT_GT(h.PauseLengthAfter(0), 0.04);
  EXPECT_LT(h.PauseLengthAfter(0), 0.2);
}

// Every row's follow-up: the pause after the action (none where the table says so)
// and the wait for the release, so that a press held for a second acts once.
TEST(Loop, EachRowHasItsFollowUp) {
  struct Case {
    Press press;
    double pause_s;  // 0: no pause, no clock reading at all
  };
  const std::vector<Case> cases = {
      {{300, 50, kLeft, V{"DeleteMode()"}}, 0.1},
      {{300, 60, kRight, V{"ChooseBackground()"}}, 0.1},
      {{300, 75, kLeft, V{"RenameMode()"}}, 0.1},
      {{300, 90, kLeft, V{"ShowHelp()"}}, 0.1},
      {{100, 200, kLeft, V{"DragIcon(1,100,200,1)"}}, 0.1},
      {{500, 300, kRight, V{"DragIcon(2,500,300,2)"}}, 0.1},
      {{320, 300, kLeft, V{}}, 0.1},
      {{15, 30, kLeft, V{"ScrollDriveList(1,1)", "DrawDriveList(1)"}}, 0.1},
      {{40, 60, kLeft, V{"PickDrive(1)", "ReadDirList(1)", "ReadIconList(1)", "DrawIconGrid(1)"}}, 0.3},
      {{100, 60, kLeft, V{"PickDirectory(1)", "ReadIconList(1)", "DrawIconGrid(1)"}}, 0.1},
      {{225, 80, kLeft, V{"ScrollDirList(1,2)", "DrawDirList(1)"}}, 0.1},
      {{410, 30, kLeft, V{"ScrollDirList(2,1)", "DrawDirList(2)"}}, 0.1},
      {{500, 60, kLeft, V{"PickDirectory(2)", "ReadIconList(2)", "DrawIconGrid(2)"}}, 0.1},
      {{590, 60, kLeft, V{"PickDrive(2)", "ReadDirList(2)", "ReadIconList(2)", "DrawIconGrid(2)"}}, 0.3},
      {{625, 80, kLeft, V{"ScrollDriveList(2,2)", "DrawDriveList(2)"}}, 0.1},
      {{250, 60, kLeft, V{}}, 0},
      {{20, 460, kLeft, V{"PageIcons(1,1)", "DrawIconGrid(1)"}}, 0.1},
      {{50, 460, kLeft, V{"PageIcons(1,2)", "DrawIconGrid(1)"}}, 0.1},
      {{580, 460, kLeft, V{"PageIcons(2,1)", "DrawIconGrid(2)"}}, 0.1},
      {{610, 460, kLeft, V{"PageIcons(2,2)", "DrawIconGrid(2)"}}, 0.1},
      {{320, 464, kLeft, V{}}, 0.1},
      {{300, 42, kLeft, V{}}, 0},
      {{100, 110, kLeft, V{}}, 0},
  };
  constexpr double kTick = pc::Clock::kSecondsPerTick;
  for (const Case& c : cases) {
    LoopHarness h;
    h.recorder.picked_drive = 1;
    h.program.drives.driveLetters = {"C"};
    h.Click(0.01, c.press.x, c.press.y, c.press.bits, /*hold_s=*/1.0);
    h.RunLoop(1.5);
    EXPECT_EQ(h.recorder.calls, c.press.calls) << Describe(c.press);
    if (c.pause_s == 0) {
      EXPECT_EQ(h.ClockReadingsAfter(0), 0) << Describe(c.press);
    } else {
      EXPECT_GT(h.PauseLengthAfter(0), c.pause_s - kTick) << Describe(c.press);
      EXPECT_LT(h.PauseLengthAfter(0), c.pause_s + kTick) << Describe(c.press);
    }
    EXPECT_TRUE(h.p.machine.PointerVisible()) << Describe(c.press);
  }
}

// Both buttons are ignored until one is let go; the one still held then counts.
TEST(Loop, BothButtonsCountOnceOneIsLetGo) {
  LoopHarness h;
  h.Click(0.01, 300, 50, kBoth, /*hold_s=*/0.5);
  h.Buttons(0.3, kRight);
  h.RunLoop(1.5);
  EXPECT_EQ(h.recorder.calls, V{"DeleteMode()"});
  EXPECT_GE(h.CallTime(0), 0.3);
}

// Holding a button on a scroll arrow scrolls once; a second press scrolls again.
TEST(Loop, EachPressCountsOnce) {
  LoopHarness h;
  h.Click(0.01, 15, 30, kLeft, /*hold_s=*/1.0);
  h.Click(1.5, 15, 80, kLeft);
  h.RunLoop(2.5);
  EXPECT_EQ(h.recorder.calls,
            (V{"ScrollDriveList(1,1)", "DrawDriveList(1)", "ScrollDriveList(1,2)", "DrawDriveList(1)"}));
}

}  // namespace
