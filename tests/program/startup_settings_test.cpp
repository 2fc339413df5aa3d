// The start-up as a user meets it: the title, then the main screen in the colour the
// settings file holds; an empty settings file ends the run with the failure screen.
#include <gtest/gtest.h>

#include <string>

#include "morvante/morvante.h"
#include "platform/platform.h"
#include "state/program.h"
#include "tests/program/scripted_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pc.h"

namespace {

using program_tests::PixelOf;
using program_tests::Rgb;
using program_tests::ScriptedHost;

struct Pc {
  explicit Pc(const testing_support::TempDir& dir) : machine(host, Config(dir)), pf(machine) {}
  static pc::MachineConfig Config(const testing_support::TempDir& dir) {
    pc::MachineConfig config;
    config.dos.drives.push_back(pc::DriveMapping{'C', dir.path(), false, false});
    return config;
  }
  ScriptedHost host;
  pc::Machine machine;
  platform::Platform pf;
};

TEST(StartUpSettings, TheTitleShowsThenTheMainScreenInTheSavedColour) {
  testing_support::TempDir dir;
  dir.Write("MORVINFO.DAT", " 4 \r\n");
  Pc p(dir);
  p.host.ShotAt(1.0);
  morvante::Program program(p.pf);
  morvante::StartUp(program);
  EXPECT_EQ(program.backgroundColour, 4);
  // During the title: its grey (colour 15 of the title palette, 37 a component).
  EXPECT_EQ(PixelOf(p.host.Shot(1.0), 5, 5), (Rgb{150, 150, 150}));
  // The icon areas of both panes in colour 4, under the main screen's palette.
  EXPECT_EQ(p.machine.display.Pixel(100, 300), 4);
  EXPECT_EQ(p.machine.display.Pixel(500, 300), 4);
  EXPECT_EQ(p.machine.display.dac()[4], (pc::DacEntry{40, 0, 0}));
  EXPECT_GT(p.host.Elapsed(), 2.5);
}

TEST(StartUpSettings, AnEmptyFileEndsWithTheFailureScreenAndStatusOne) {
  testing_support::TempDir dir;
  dir.Write("MORVINFO.DAT", "");
  Pc p(dir);
  p.host.CloseAt(30);
  // A key long after the title: the screen waits for it.
  p.host.ShotAt(8.0);
  int status = -1;
  ::testing::internal::CaptureStderr();
  try {
    morvante::RunMorvante(p.pf);
  } catch (const pc::PowerOff& off) {
    status = off.status;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Input past end of file\nHit any key to return to system\n");
  // The script ended while the screen waited: still the failure's status.
  EXPECT_EQ(status, 1);
  EXPECT_GE(p.host.Elapsed(), 30.0);
  const auto& shot = p.host.Shot(8.0);
  EXPECT_EQ(PixelOf(shot, 1, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelOf(shot, 320, 240), (Rgb{0, 0, 0}));
}

}  // namespace
