// The whole program on the headless runner, in-process and as the real binary: the
// missing-mouse screen with its cue, the exit area, and byte-identical reruns.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/headless.h"
#include "host/outputs.h"
#include "host/png.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Each pair is a frequency and a length; frequency 0 is silence. The two silences in a row, {0, 1}
// and {0, 24}, stay separate entries, so a merged {0, 25} would fail the comparisons.
const std::vector<pc::Tone> kCue4 = {{208, 11}, {0, 1}, {0, 24}, {208, 11}, {0, 1}};
// The same cue played twice as the tones file holds it, one line per tone. It has to change
// together with kCue4.
const char* const kCue4Twice = "208 11\n0 1\n0 24\n208 11\n0 1\n208 11\n0 1\n0 24\n208 11\n0 1\n";

// Long enough for the title screen and the rest of the start-up.
const char* const kStartUp = "wait 20\n";

// A file that cannot be opened gives an empty string, not an error, so callers that need the file
// must check for emptiness themselves.
std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

pc::MachineConfig DriveC(const std::filesystem::path& dir, bool mouse = true) {
  pc::MachineConfig config;
  config.mouse = mouse;
  config.dos.drives.push_back(pc::DriveMapping{'C', dir, false, false});
  return config;
}

struct Rgb {
  uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Rows of 640 pixels, three bytes each, from the top left: (639, 479) starts at (479 * 640 + 639)
// * 3 = 921597, the last triple of 921600 bytes. x and y must lie on the screen.
Rgb At(const std::vector<uint8_t>& screen, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
  return {screen[i], screen[i + 1], screen[i + 2]};
}

// Both corners belong to the box: 235..400 by 190..206 is 166 * 17 = 2822 pixels.
int CountIn(const std::vector<uint8_t>& screen, int x1, int y1, int x2, int y2, Rgb colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += At(screen, x, y) == colour ? 1 : 0;
  return n;
}

// Default palette through the DAC: colour 7 (42, 42, 42), 1 (0, 0, 42), 0 black.
constexpr Rgb kLightGrey{170, 170, 170};
// A DAC level runs from 0 to 63, so 42 becomes 42 * 255 / 63 = 170.
constexpr Rgb kBlue{0, 0, 170};
constexpr Rgb kBlack{0, 0, 0};

TEST(EndToEnd, WithoutAMouseTheMissingMouseScreenShowsAndCueFourPlaysTwice) {
  TempDir dir;
  // The clock starts at noon, and with no script the run has to come to its end without any input.
  const host::HeadlessResult r = host::RunHeadlessMachine(DriveC(dir.path(), false), 12 * 3600.0, nullptr);
  EXPECT_EQ(r.status, 0);
  std::vector<pc::Tone> twice = kCue4;
  twice.insert(twice.end(), kCue4.begin(), kCue4.end());
  EXPECT_EQ(r.tones, twice);
  // The display went back to text on the way out; what shows is the last graphics screen.
  const std::vector<uint8_t> screen = r.screen.Rgb();
  // Fatal on a mismatch, because At indexes the buffer by these dimensions.
  ASSERT_EQ(screen.size(), 640u * 480 * 3);
  EXPECT_EQ(At(screen, 0, 0), kLightGrey);
  EXPECT_EQ(At(screen, 639, 479), kLightGrey);
  EXPECT_EQ(At(screen, 100, 300), kLightGrey);
  // "MOUSE NOT INSTALLED!" and "A mouse is required!" in colour 1 over their shadows.
  EXPECT_GT(CountIn(screen, 235, 190, 400, 206, kBlue), 50);
  EXPECT_GT(CountIn(screen, 235, 190, 400, 209, kBlack), 20);
  EXPECT_GT(CountIn(screen, 235, 230, 400, 246, kBlue), 50);
  EXPECT_EQ(CountIn(screen, 0, 0, 639, 180, kBlue), 0);
}

TEST(EndToEnd, AClickOnTheExitAreaEndsTheProgramWithStatusZero) {
  TempDir dir;
  // The click comes at 20 s and takes 0.65 s of program time, so the script alone would run to
  // 30.65 s. An end before 25 s can therefore only be the program's own.
  const std::string script = std::string(kStartUp) + "click 300 30\nwait 10\n";
  const host::HeadlessResult r = host::RunScriptText(script, dir.path(), DriveC(dir.path()));
  EXPECT_EQ(r.status, 0);
  // The program ended itself, well before the script's last wait was over.
  EXPECT_LT(r.program_time_us, 25'000'000);
  // Not before the click either: the start-up did not end the program.
  EXPECT_GE(r.program_time_us, 20'000'000);
}

TEST(EndToEnd, AClickOutsideEveryRegionLeavesTheRunToTheScriptsEnd) {
  TempDir dir;
  const std::string script = std::string(kStartUp) + "click 300 100\nclick 300 42\nwait 1\n";
  const host::HeadlessResult r = host::RunScriptText(script, dir.path(), DriveC(dir.path()));
  EXPECT_EQ(r.status, 0);
  // Status 0 also comes from the exit area, so the time tells the two apart: 20 + 0.65 + 0.65 + 1
  // = 22.3 s is the whole script.
  EXPECT_GE(r.program_time_us, 22'300'000);
}

TEST(EndToEnd, TheSameScriptGivesByteIdenticalShotsAndTones) {
  // Both runs share this drive, while each gets a fresh output directory, so a shot left by the
  // first run cannot stand in for the second's.
  TempDir files;
  files.MakeDir("ICONS");
  std::string first_a, first_b, first_tones;
  for (int run = 0; run < 2; ++run) {
    TempDir out;
    const std::string script = std::string(kStartUp) +
                               "shot a.png\nmove 450 300\nclick 15 30\nclick 225 80\nshot b.png\n";
    const host::HeadlessResult r = host::RunScriptText(script, out.path(), DriveC(files.path()));
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    const std::string a = Bytes(out.path() / "a.png"), b = Bytes(out.path() / "b.png");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    if (run == 0) {
      first_a = a;
      first_b = b;
      first_tones = host::TonesText(r.tones);
    } else {
      EXPECT_EQ(a, first_a);
      EXPECT_EQ(b, first_b);
      EXPECT_EQ(host::TonesText(r.tones), first_tones);
    }
  }
  // Without this, a screen that never changed would pass the comparisons above.
  EXPECT_NE(first_a, first_b);  // the pointer moved between the shots
}

// Runs the binary through the shell inside cwd, so relative names in args and stderr.txt land
// there. Returns its exit status, or -1 if it did not exit normally, which no test expects.
int RunBinary(const std::filesystem::path& cwd, const std::string& args) {
  const std::string command = "cd '" + cwd.string() + "' && '" MORVANTE_BINARY "' " + args + " 2>stderr.txt";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(EndToEnd, TheBinaryWritesToneAndScreenshotFilesOfTheMissingMouseScreen) {
  TempDir dir;
  EXPECT_EQ(RunBinary(dir.path(), "--headless --no-mouse --tones t.txt --screenshot s.png"), 0)
      << Bytes(dir.path() / "stderr.txt");
  EXPECT_EQ(Bytes(dir.path() / "t.txt"), kCue4Twice);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(host::ReadPng((dir.path() / "s.png").string(), rgb, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(At(rgb, 0, 0), kLightGrey);
  EXPECT_GT(CountIn(rgb, 235, 190, 400, 206, kBlue), 50);
}

TEST(EndToEnd, TheBinaryEndsWithStatusZeroAfterAScriptedClickOnTheExitArea) {
  TempDir dir;
  dir.Write("exit.txt", std::string("# start-up, then the exit area\n") + kStartUp + "click 300 30\n");
  EXPECT_EQ(RunBinary(dir.path(), "--headless --script exit.txt --screenshot s.png"), 0)
      << Bytes(dir.path() / "stderr.txt");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "s.png"));
}

TEST(EndToEnd, TheBinaryRefusesABadScriptLineBeforeAnythingStarts) {
  TempDir dir;
  dir.Write("bad.txt", "wait 1\nclick 300\n");
  EXPECT_EQ(RunBinary(dir.path(), "--headless --script bad.txt --screenshot s.png --tones t.txt"), 2);
  EXPECT_EQ(Bytes(dir.path() / "stderr.txt"), "morvante: --script: bad.txt line 2: expected \"click X Y [left|right]\"\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "s.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "t.txt"));
}

}  // namespace
