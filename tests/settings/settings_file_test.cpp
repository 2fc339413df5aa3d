// The settings file on the virtual DOS: the exact bytes SAVE writes, what the
// start-up reads back, and the failure screen for a file that cannot be read or
// written.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/failure.h"
#include "tests/settings/settings_fixture.h"

namespace {

using morvante::LoadBackgroundColour;
using morvante::SaveBackgroundColour;
using settings_test::EndStatus;
using settings_test::FileBytes;
using settings_test::OnDrive;
using settings_test::SettingsPc;

struct Line {
  int16_t colour;
  std::string bytes;
};

TEST(SettingsLine, IsThePrintedNumberAndALineEnd) {
  const std::vector<Line> lines = {{0, " 0 \r\n"},   {7, " 7 \r\n"},   {9, "\x20\x39\x20\x0D\x0A"},
                                   {10, " 10 \r\n"}, {15, " 15 \r\n"}, {-3, "-3 \r\n"}};
  for (const Line& l : lines) EXPECT_EQ(morvante::SettingsLine(l.colour), l.bytes) << l.colour;
}

TEST(SettingsFile, SaveWritesExactlyTheLineInTheRootAndTruncates) {
  testing_support::TempDir dir;
  dir.Write("MORVINFO.DAT", "a much longer file than the line that replaces it\r\n");
  SettingsPc p(OnDrive(dir.path()));
  SaveBackgroundColour(p.t.pf, 9);
  EXPECT_EQ(FileBytes(dir.path() / "MORVINFO.DAT"), std::string("\x20\x39\x20\x0D\x0A"));
  SaveBackgroundColour(p.t.pf, 10);
  EXPECT_EQ(FileBytes(dir.path() / "MORVINFO.DAT"), std::string("\x20\x31\x30\x20\x0D\x0A"));
}

TEST(SettingsFile, EveryColourSavedIsReadBack) {
  testing_support::TempDir dir;
  SettingsPc p(OnDrive(dir.path()));
  for (int16_t colour = 0; colour <= 15; ++colour) {
    SaveBackgroundColour(p.t.pf, colour);
    EXPECT_EQ(LoadBackgroundColour(p.toolbox, p.t.pf), colour);
  }
}

TEST(SettingsFile, NoFileReadsAsFifteenAndCreatesNone) {
  testing_support::TempDir dir;
  SettingsPc p(OnDrive(dir.path()));
  EXPECT_EQ(LoadBackgroundColour(p.toolbox, p.t.pf), 15);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "MORVINFO.DAT"));
}

TEST(SettingsFile, AFileLongerThanABlockIsReadOnlyAsFarAsItsItem) {
  testing_support::TempDir dir;
  dir.Write("MORVINFO.DAT", std::string(1500, ' ') + "4 " + std::string(1 << 20, 'x'));
  SettingsPc p(OnDrive(dir.path()));
  EXPECT_EQ(LoadBackgroundColour(p.toolbox, p.t.pf), 4);
}

// The failure screen's lines at the top left in white on black, as a frame shows them.
void ExpectFailureScreen(SettingsPc& p) {
  std::vector<uint8_t> rgb(640 * 480 * 3);
  p.t.machine.Compose(rgb.data());
  auto at = [&](int x, int y) { return rgb[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3]; };
  // The letters are drawn twice their height: the glyph row 0 of the message's first
  // letter ("I" 78h, "P" FCh) covers the screen rows 0 and 1, that of "H" (CCh) the
  // rows 32 and 33.
  EXPECT_EQ(at(1, 0), 255);
  EXPECT_EQ(at(4, 1), 255);
  EXPECT_EQ(at(7, 0), 0);
  EXPECT_EQ(at(0, 32), 255);
  EXPECT_EQ(at(1, 33), 255);
  EXPECT_EQ(at(2, 32), 0);
  EXPECT_EQ(at(320, 240), 0);
}

struct Failure {
  const char* what;
  bool read_only;
  bool empty_file;  // an empty MORVINFO.DAT, read at start-up
  bool directory;   // MORVINFO.DAT is a directory, saved over
  const char* message;
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.what; }

class FailureScreen : public ::testing::TestWithParam<Failure> {};

TEST_P(FailureScreen, ShowsTheMessageWaitsForAKeyAndEndsWithOne) {
  const Failure& f = GetParam();
  testing_support::TempDir dir;
  if (f.empty_file) dir.Write("MORVINFO.DAT", "");
  if (f.directory) dir.MakeDir("MORVINFO.DAT");
  SettingsPc p(OnDrive(dir.path(), f.read_only));
  p.t.pf.screen.SetScreenMode(12);
  p.t.pf.screen.FillBox(0, 0, 639, 479, 7);
  p.t.machine.KeyPressed('x', 0x2D);
  ::testing::internal::CaptureStderr();
  const int status = EndStatus([&] {
    if (f.empty_file)
      LoadBackgroundColour(p.toolbox, p.t.pf);
    else
      SaveBackgroundColour(p.t.pf, 9);
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, std::string(f.message) + "\nHit any key to return to system\n");
  EXPECT_EQ(p.t.machine.display.mode(), 0);
  EXPECT_EQ(p.t.machine.keyboard.ReadChar(), std::nullopt);
  ExpectFailureScreen(p);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FailureScreen,
    ::testing::Values(Failure{"empty_file_at_start_up", false, true, false, "Input past end of file"},
                      Failure{"save_on_write_protected_drive", true, false, false, "Permission denied"},
                      Failure{"save_over_a_directory", false, false, true, "Permission denied"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.what); });

TEST(FailureScreenOnDisketteDrive, AnEmptyDriveIsNotReady) {
  pc::MachineConfig config;
  config.dos.drives.push_back(pc::DriveMapping{'A', {}, true, false});
  SettingsPc p(std::move(config));
  // No file can be found on an empty drive: the colour is 15 until SAVE.
  EXPECT_EQ(LoadBackgroundColour(p.toolbox, p.t.pf), 15);
  p.t.machine.KeyPressed(' ', 0x39);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(EndStatus([&] { SaveBackgroundColour(p.t.pf, 3); }), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Disk not ready\nHit any key to return to system\n");
}

// A host that ends the run, as a window closed or a script's end does, after a while.
class ClosingHost : public pc::NullHost {
 public:
  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override {
    pc::NullHost::Waiting(kind, delay_s, input, frame);
    if (elapsed_s() > 2.0) throw pc::PowerOff::Closed();
  }
};

TEST(FailureScreenClosed, ARunEndedWhileItWaitsEndsWithOne) {
  testing_support::TempDir dir;
  dir.Write("MORVINFO.DAT", "   ");
  ClosingHost host;
  pc::Machine machine(host, OnDrive(dir.path()));
  platform::Platform pf(machine);
  morvante::Toolbox toolbox(pf);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(EndStatus([&] { LoadBackgroundColour(toolbox, pf); }), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Input past end of file\nHit any key to return to system\n");
}

struct Code {
  uint16_t dos;
  platform::FileError error;
};

TEST(ErrorOfDosCode, PicksTheRuntimeErrorFromDosAnswer) {
  using platform::FileError;
  const std::vector<Code> codes = {
      {2, FileError::kPathFileAccess},    {3, FileError::kPathFileAccess}, {5, FileError::kPermissionDenied},
      {32, FileError::kPermissionDenied}, {4, FileError::kDeviceIo},       {19, FileError::kPermissionDenied},
      {20, FileError::kDeviceIo},         {21, FileError::kDiskNotReady},  {31, FileError::kDeviceIo},
  };
  for (const Code& c : codes) EXPECT_EQ(platform::ErrorOfDosCode(c.dos), c.error) << c.dos;
  EXPECT_EQ(platform::ErrorMessage(FileError::kDiskFull), "Disk full");
  EXPECT_EQ(platform::ErrorMessage(FileError::kDeviceIo), "Device I/O error");
  EXPECT_EQ(platform::ErrorMessage(FileError::kPathFileAccess), "Path/File access error");
}

}  // namespace
