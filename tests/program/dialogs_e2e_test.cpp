// The real binary, headless, as a user starts it: the saved colour at start-up, the
// colour chooser's SAVE, the help's topic and CLOSE, and the failure screen's status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/program/dialog_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the binary in work with C: on drive and the script; its exit status.
int RunBinary(const TempDir& work, const TempDir& drive, const std::string& script, const std::string& more = "") {
  std::ofstream(work.path() / "script.txt") << script;
  const std::string command = "cd '" + work.path().string() + "' && '" MORVANTE_BINARY "' --headless --drive C='" +
                              drive.path().string() + "' " + more +
                              " --script script.txt --screenshot end.png 2>stderr.txt";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}


TEST(DialogsEndToEnd, TheSavedColourShowsAndSaveAndHelpWork) {
  TempDir work, drive;
  drive.Write("MORVINFO.DAT", " 4 \r\n");
  drive.Write("A.ICO", dialog_tests::SolidIcon(2));
  const std::string script =
      "wait 4\nmove 630 300\nshot start.png\n"
      "click 300 60\nwait 0.5\nclick 290 80\nwait 1.5\nclick 315 40\nwait 1\n"       // BKGRD COLOR, UP, SAVE
      "click 300 96\nwait 0.5\nclick 320 50\nwait 1\nmove 630 300\nshot help.png\n"  // HELP ME! below COPY ICON, RENAME
                                                                                     // ICON
      "click 320 106\nwait 1\nmove 630 300\n";                                       // CLOSE
  ASSERT_EQ(RunBinary(work, drive, script), 0) << Bytes(work.path() / "stderr.txt");
  EXPECT_EQ(Bytes(drive.path() / "MORVINFO.DAT"), " 5 \r\n");
  // Colour 4 (40, 0, 0), then 5 (50, 10, 57), in 8 bits.
  const testing_support::Screenshot start = testing_support::LoadScreenshot(work.path() / "start.png");
  EXPECT_EQ(start.R(200, 300), 162);
  EXPECT_EQ(start.B(200, 300), 0);
  const testing_support::Screenshot help = testing_support::LoadScreenshot(work.path() / "help.png");
  EXPECT_EQ(help.R(200, 300), 202);
  EXPECT_EQ(help.G(200, 300), 40);
  EXPECT_EQ(help.B(200, 300), 231);
  // "TO RENAME AN ICON" at (244, 19) in colour 15 (50, 50, 50): the T's top row.
  EXPECT_EQ(help.R(244, 19), 202);
  EXPECT_EQ(help.G(244, 19), 202);
  // The CLOSE button's white face.
  EXPECT_EQ(help.R(291, 110), 202);
  const testing_support::Screenshot end = testing_support::LoadScreenshot(work.path() / "end.png");
  EXPECT_EQ(end.R(200, 300), 202);
  // The button column is back: the frame of BKGRD COLOR's button at (267, 57) is black,
  // inside its grey line (30, 30, 30) its face (37, 37, 37).
  EXPECT_EQ(end.R(267, 57), 0);
  EXPECT_EQ(end.R(300, 59), 150);
}

TEST(DialogsEndToEnd, SaveOnAWriteProtectedDriveEndsWithStatusOneAfterTheKey) {
  TempDir work, drive;
  const std::string script = "wait 4\nclick 300 60\nwait 0.5\nclick 315 40\nwait 1\nkey space\nwait 1\n";
  EXPECT_EQ(RunBinary(work, drive, script, "--read-only C"), 1);
  EXPECT_EQ(Bytes(work.path() / "stderr.txt"), "Permission denied\nHit any key to return to system\n");
  EXPECT_FALSE(std::filesystem::exists(drive.path() / "MORVINFO.DAT"));
  const testing_support::Screenshot end = testing_support::LoadScreenshot(work.path() / "end.png");
  EXPECT_EQ(end.R(0, 0), 255);
  EXPECT_EQ(end.R(320, 240), 0);
}

TEST(DialogsEndToEnd, AnEmptySettingsFileEndsWithStatusOneWhenTheScriptEndsFirst) {
  TempDir work, drive;
  drive.Write("MORVINFO.DAT", "");
  EXPECT_EQ(RunBinary(work, drive, "wait 10\n"), 1);
  EXPECT_EQ(Bytes(work.path() / "stderr.txt"), "Input past end of file\nHit any key to return to system\n");
}

}  // namespace
