// Where the panes hide and show the pointer and pause: the redraws that the main loop
// calls after a scroll or a page hide the pointer around their drawing, show it again,
// pause and wait for the buttons; the reads and the pick of a drive leave the pointer
// and the clock to their callers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "makescrn/makescrn.h"
#include "panes/dirlist.h"
#include "panes/drives.h"
#include "panes/iconlist.h"
#include "tests/browse/browse_support.h"

namespace {

using browse_test::Browser;
using browse_test::SolidIcon;
using testing_support::TempDir;

// Records the function number of every mouse driver call, then lets the driver answer.
std::shared_ptr<std::vector<int>> RecordMouseCalls(Browser& b) {
  auto calls = std::make_shared<std::vector<int>>();
  auto& table = b.t.machine.interrupts;
  const pc::FarPtr driver = table.GetVector(0x33);
  auto self = std::make_shared<pc::FarPtr>();
  *self = table.AddHandler([&table, driver, self, calls](pc::Regs& r) {
    calls->push_back(r.ax);
    table.SetVector(0x33, driver);
    table.Issue(0x33, r);
    table.SetVector(0x33, *self);
  });
  table.SetVector(0x33, *self);
  return calls;
}

struct Step {
  const char* what;
  std::function<void(Browser&)> run;
  std::vector<int> hidesAndShows;  // the calls 1 and 2, in order; polls (3) left out
  double leastPause;               // seconds of program time at least
  double mostPause;                // and at most
};

TEST(PointerAndPauses, OnlyTheRedrawsHideShowAndPause) {
  TempDir dir;
  for (int i = 1; i <= 40; ++i) dir.Write("I" + std::to_string(100 + i) + ".ICO", SolidIcon(3));
  for (int i = 1; i <= 15; ++i) dir.MakeDir("D" + std::to_string(10 + i));
  const std::vector<Step> steps = {
      {"BuildDriveList", [](Browser& b) { morvante::BuildDriveList(b.program); }, {}, 0, 0},
      {"DrawDriveList", [](Browser& b) { morvante::DrawDriveList(b.program, 2); }, {2, 1}, 0.1, 0.2},
      {"PickDrive",
       [](Browser& b) {
         b.program.mouse.mouseY = 27;
         ASSERT_EQ(morvante::PickDrive(b.program, 1), 1);
       },
       {}, 0, 0},
      {"ReadDirList", [](Browser& b) { morvante::ReadDirList(b.program, 1); }, {}, 0, 0},
      {"DrawDirList", [](Browser& b) { morvante::DrawDirList(b.program, 1); }, {2, 1}, 0.1, 0.2},
      {"PickDirectory",
       [](Browser& b) {
         b.program.mouse.mouseX = 100;
         b.program.mouse.mouseY = 28;
         ASSERT_EQ(morvante::PickDirectory(b.program, 1), 0);
       },
       {}, 0, 0},
      {"ReadIconList", [](Browser& b) { morvante::ReadIconList(b.program, 1); }, {}, 0, 0},
      {"DrawIconGrid", [](Browser& b) { morvante::DrawIconGrid(b.program, 1); }, {2, 1}, 0.3, 0.4},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    Browser b({{'C', dir.path()}});
    b.pane(1).path = b.pane(2).path = "C:\\";
    morvante::BuildDriveList(b.program);
    morvante::ReadDirList(b.program, 1);
    morvante::ReadIconList(b.program, 1);
    const auto calls = RecordMouseCalls(b);
    const double before = b.t.host.Now();
    step.run(b);
    const double paused = b.t.host.Now() - before;
    std::vector<int> hidesAndShows;
    for (int f : *calls)
      if (f != 3) hidesAndShows.push_back(f);
    EXPECT_EQ(hidesAndShows, step.hidesAndShows);
    if (step.hidesAndShows.empty()) {
      EXPECT_TRUE(calls->empty()) << "a poll of the mouse";
    } else {
      // The polls of the wait for the buttons come after the pointer shows again.
      EXPECT_EQ(calls->front(), 2);
    }
    EXPECT_GE(paused, step.leastPause);
    EXPECT_LE(paused, step.mostPause);
  }
}

}  // namespace
