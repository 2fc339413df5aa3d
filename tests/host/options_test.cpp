#include "host/options.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using host::ParsedOptions;
using Outcome = ParsedOptions::Outcome;

class OptionsTest : public ::testing::Test {
 protected:
  OptionsTest() {
    dir_.MakeDir("icons");
    dir_.MakeDir("disk");
    dir_.Write("file.txt", "not a directory");
    dir_.Write("good.txt", "# a script\nclick 300 30\nshot out.png\n");
    dir_.Write("bad.txt", "move 1 2\n\nwiggle\n");
    dir_.Write("badshot.txt", "wait 1\nshot nowhere/x.png\n");
    dir_.Write("dirshot.txt", "shot icons\n");
    dir_.Write("esc.txt", "wait 1\n\x1b[2J\n");
  }

  ParsedOptions Parse(std::vector<std::string> args) const {
    args.insert(args.begin(), "morvante");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return host::ParseOptions(static_cast<int>(argv.size()), argv.data(), dir_.path());
  }

  testing_support::TempDir dir_;
};

TEST_F(OptionsTest, DefaultsMapCToTheStartDirectory) {
  const ParsedOptions p = Parse({});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  const host::Options& o = p.options;
  ASSERT_EQ(o.machine.dos.drives.size(), 1u);
  EXPECT_EQ(o.machine.dos.drives[0].letter, 'C');
  EXPECT_EQ(o.machine.dos.drives[0].directory, dir_.path());
  EXPECT_FALSE(o.machine.dos.drives[0].read_only);
  EXPECT_TRUE(o.machine.mouse);
  EXPECT_EQ(o.scale, 0);
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.has_script);
  EXPECT_DOUBLE_EQ(o.clock_s, 12 * 3600.0);
  EXPECT_TRUE(o.screenshot.empty());
  EXPECT_TRUE(o.tones.empty());
}

TEST_F(OptionsTest, EveryOptionIsTaken) {
  const ParsedOptions p = Parse({"--drive", "d=icons", "--drive", "Z=disk", "--floppy", "A", "--floppy", "b=icons",
                                 "--read-only", "z", "--read-only", "B", "--no-mouse", "--scale", "3", "--fullscreen",
                                 "--mute", "--headless", "--script", "good.txt", "--screenshot", "s.png", "--tones",
                                 "t.txt", "--clock", "23:59:58"});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  const host::Options& o = p.options;
  // No --drive C: the start directory is not mapped; the drives come in letter order.
  ASSERT_EQ(o.machine.dos.drives.size(), 4u);
  const auto& d = o.machine.dos.drives;
  EXPECT_EQ(d[0].letter, 'A');
  EXPECT_TRUE(d[0].floppy);
  EXPECT_TRUE(d[0].directory.empty());
  EXPECT_EQ(d[1].letter, 'B');
  EXPECT_TRUE(d[1].floppy);
  EXPECT_TRUE(d[1].read_only);
  EXPECT_EQ(d[1].directory, dir_.path() / "icons");
  EXPECT_EQ(d[2].letter, 'D');
  EXPECT_FALSE(d[2].read_only);
  EXPECT_EQ(d[3].letter, 'Z');
  EXPECT_TRUE(d[3].read_only);
  EXPECT_EQ(d[3].directory, dir_.path() / "disk");
  EXPECT_FALSE(o.machine.mouse);
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_TRUE(o.mute);
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.has_script);
  ASSERT_EQ(o.script.actions.size(), 4u);
  EXPECT_EQ(o.script.actions[3].path, dir_.path() / "out.png");
  EXPECT_EQ(o.screenshot, dir_.path() / "s.png");
  EXPECT_EQ(o.tones, dir_.path() / "t.txt");
  EXPECT_DOUBLE_EQ(o.clock_s, 86398.0);
}

TEST_F(OptionsTest, TheLargestScaleIsTheWidestWindowSDLOpens) {
  const ParsedOptions p = Parse({"--scale", "25"});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  EXPECT_EQ(p.options.scale, 25);
}

TEST_F(OptionsTest, FloppiesAloneStillMapCToTheStartDirectory) {
  const ParsedOptions p = Parse({"--floppy", "A", "--read-only", "C"});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  ASSERT_EQ(p.options.machine.dos.drives.size(), 2u);
  EXPECT_EQ(p.options.machine.dos.drives[1].letter, 'C');
  EXPECT_TRUE(p.options.machine.dos.drives[1].read_only);
}

TEST_F(OptionsTest, HelpAndVersionEndWithStatusZero) {
  const ParsedOptions help = Parse({"--help"});
  EXPECT_EQ(help.outcome, Outcome::kExit);
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--drive", "--floppy", "--read-only", "--no-mouse", "--scale", "--fullscreen", "--mute",
                             "--headless", "--script", "--screenshot", "--tones", "--clock", "--version"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  const ParsedOptions version = Parse({"--version"});
  EXPECT_EQ(version.outcome, Outcome::kExit);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "morvante 1.00\n");
}

struct BadCase {
  std::vector<std::string> args;
  const char* message_part;
};

TEST_F(OptionsTest, BadCommandLinesGiveOneLineAndStatusTwo) {
  const BadCase cases[] = {
      {{"--bogus"}, "morvante: --bogus: not an option of morvante"},
      {{"extra"}, "morvante: extra: not an option"},
      {{"--scale", "0"}, "--scale: 0 is below 1"},
      {{"--scale", "-2"}, "below 1"},
      {{"--scale", "big"}, "--scale"},
      {{"--scale", "26"}, "--scale: 26 makes the window wider than 16384 pixels"},
      {{"--scale", "2147483647"}, "wider than 16384 pixels"},
      {{"--scale"}, "--scale: the value N is missing"},
      {{"--headless", "--clock", "24:00:00"}, "not a time of day"},
      {{"--headless", "--clock", "12:60:00"}, "not a time of day"},
      {{"--headless", "--clock", "12:00:60"}, "not a time of day"},
      {{"--headless", "--clock", "1:00:00"}, "not a time of day"},
      {{"--headless", "--clock", "noon"}, "not a time of day"},
      {{"--clock", "10:00:00"}, "--clock requires --headless"},
      {{"--script", "good.txt"}, "--script requires --headless"},
      {{"--drive", "C=missing"}, "--drive: missing: no such directory"},
      {{"--drive", "C=file.txt"}, "--drive: file.txt: not a directory"},
      {{"--drive", "C="}, "--drive: the directory is missing"},
      {{"--drive", "icons"}, "is not L=DIR"},
      {{"--drive", "A=icons"}, "not a drive letter from C to Z"},
      {{"--drive", "CD=icons"}, "not a drive letter"},
      {{"--drive", "C=icons", "--drive", "c=disk"}, "C: is given twice"},
      {{"--floppy", "C"}, "not a drive letter from A to B"},
      {{"--floppy", "A=missing"}, "--floppy: missing: no such directory"},
      {{"--floppy", "A", "--floppy", "A=icons"}, "A: is given twice"},
      {{"--read-only", "D"}, "drive D: is not mapped"},
      {{"--read-only", "1"}, "not a drive letter"},
      {{"--headless", "--script", "none.txt"}, "--script: none.txt: cannot be read"},
      {{"--headless", "--script", "icons"}, "--script: icons: is a directory"},
      {{"--headless", "--script", "bad.txt"}, "--script: bad.txt line 3: unknown command \"wiggle\""},
      {{"--headless", "--script", "badshot.txt"}, "badshot.txt line 2: shot"},
      {{"--headless", "--script", "badshot.txt"}, "x.png: its directory does not exist"},
      {{"--headless", "--script", "dirshot.txt"}, "dirshot.txt line 1: shot"},
      {{"--headless", "--script", "dirshot.txt"}, "icons: is a directory"},
      {{"--screenshot", "nowhere/s.png"}, "--screenshot: nowhere/s.png: its directory does not exist"},
      {{"--screenshot", "icons"}, "is a directory"},
      {{"--tones", "nowhere/t.txt"}, "--tones: nowhere/t.txt: its directory does not exist"},
      {{"--headless", "--script", ""}, "--script: the file name is empty"},
      {{"--screenshot", ""}, "--screenshot: the file name is empty"},
      {{"--scale", "0x10"}, "--scale: \"0x10\" is not a whole number in decimal digits"},
      {{"--scale", "1e3"}, "not a whole number"},
      {{"--scale", " 5"}, "not a whole number"},
      {{"--scale", "5 "}, "not a whole number"},
      {{"--scale", "+5"}, "not a whole number"},
      {{"--scale", ""}, "not a whole number"},
      {{"--scale", "99999999999999999999"}, "--scale: 99999999999999999999 makes the window wider"},
      {{"--mute=xx"}, "morvante: --mute: \"xx\" is not a value it takes"},
      // Control characters from outside show escaped, never raw.
      {{"--drive", "C=\x1b[31mred"}, "--drive: \\x1b[31mred: no such directory"},
      {{"\x1b]0;title\x07"}, "\\x1b]0;title\\x07: not an option"},
      {{"--headless", "--script", "esc.txt"}, "esc.txt line 2: unknown command \"\\x1b[2J\""},
      {{"--headless", "--script", "new\nline.txt"}, "--script: new\\x0aline.txt: cannot be read"},
      {{"--screenshot", "a\x9b/b.png"}, "--screenshot: a\\x9b/b.png: its directory"},
  };
  for (const BadCase& c : cases) {
    const ParsedOptions p = Parse(c.args);
    std::string args;
    for (const std::string& a : c.args) args += a + " ";
    EXPECT_EQ(p.outcome, Outcome::kExit) << args;
    EXPECT_EQ(p.status, 2) << args;
    for (const char c : p.output) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F && byte != 0x9B) << args << ": a control character in " << p.output;
    }
    EXPECT_EQ(p.output.rfind("morvante: ", 0), 0u) << args << ": " << p.output;
    EXPECT_NE(p.output.find(c.message_part), std::string::npos) << args << ": " << p.output;
  }
}

// Paths that no one can read, root included: a dangling link, a name under a file.
TEST_F(OptionsTest, UnreadableScriptIsBadInput) {
  std::filesystem::create_symlink(dir_.path() / "gone.txt", dir_.path() / "dangling.txt");
  for (const char* script : {"dangling.txt", "file.txt/inner.txt"}) {
    const ParsedOptions p = Parse({"--headless", "--script", script});
    EXPECT_EQ(p.status, 2) << script;
    EXPECT_EQ(p.output, std::string("morvante: --script: ") + script + ": cannot be read");
  }
}

TEST(TimeOfDay, Table) {
  const std::pair<const char*, int> cases[] = {{"00:00:00", 0},  {"12:00:00", 43200}, {"23:59:59", 86399},
                                               {"24:00:00", -1}, {"9:00:00", -1},     {"09:00", -1},
                                               {"09-00-00", -1}, {"0a:00:00", -1},    {"09:00:00 ", -1}};
  for (const auto& [text, seconds] : cases) EXPECT_EQ(host::TimeOfDay(text), seconds) << text;
}

}  // namespace
