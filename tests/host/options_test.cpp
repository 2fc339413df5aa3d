/*
 * Runs the command-line parser on argument lists and checks what comes back: the outcome, the
 * options with their drives, or a message with its status. Small files in a temporary directory
 * stand for the user's start directory, and a helper puts the program name in front and hands the
 * words over as argc and argv. A second fixture, derived from the first, adds a home and sample
 * icons of its own, so the library tests also check the folders made on disk. Tables of cases
 * drive most of the refusals and drive lists. The last tests call the word wrapping and
 * time-of-day helpers directly.
 */
#include "host/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <sstream>

#include "host/help_format.h"
#include "tests/support/temp_dir.h"

namespace {

using host::ParsedOptions;
using Outcome = ParsedOptions::Outcome;

// googletest builds a new fixture for each test, so what one test adds to the directory, such as a
// link or a folder named "-dash", is not there for the next.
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
    // The raw escape byte reaches the parser from inside a file here, so the message that quotes
    // the command must escape it just as one that quotes an argument does.
    dir_.Write("esc.txt", "wait 1\n\x1b[2J\n");
  }

  // Takes its arguments without the program name. The pointers are collected after the insert,
  // because that can move the strings, and they point into args, so they are good until this call
  // returns. No null pointer closes the array: the count alone marks its end.
  ParsedOptions Parse(std::vector<std::string> args) const {
    args.insert(args.begin(), "morvante");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    // The temporary directory is passed as the start directory, so relative names such as "icons"
    // resolve there without a change of the process's working directory.
    return host::ParseOptions(static_cast<int>(argv.size()), argv.data(), dir_.path());
  }

  testing_support::TempDir dir_;
};

TEST_F(OptionsTest, DefaultsMapCToTheStartDirectory) {
  const ParsedOptions p = Parse({});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  const host::Options& o = p.options;
  // An ASSERT and not an EXPECT, since the next lines index the list and must not run on an empty
  // one.
  ASSERT_EQ(o.machine.dos.drives.size(), 1u);
  EXPECT_EQ(o.machine.dos.drives[0].letter, 'C');
  EXPECT_EQ(o.machine.dos.drives[0].directory, dir_.path());
  EXPECT_FALSE(o.machine.dos.drives[0].read_only);
  EXPECT_TRUE(o.machine.mouse);
  EXPECT_EQ(o.scale, 0);
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.has_script);
  // Noon, 43200 seconds after midnight, is the clock's start when no --clock is given.
  EXPECT_DOUBLE_EQ(o.clock_s, 12 * 3600.0);
  EXPECT_TRUE(o.screenshot.empty());
  EXPECT_TRUE(o.tones.empty());
}

TEST_F(OptionsTest, EveryOptionIsTaken) {
  // Letters are given in both cases on purpose: "d=icons" must come out as 'D', and "--read-only
  // z" must find the drive mapped as "Z=disk". "--floppy A" has no directory and stands for an
  // empty drive.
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
  // The click makes three actions, a move, a press and a release, so the shot is the fourth, at
  // index 3.
  ASSERT_EQ(o.script.actions.size(), 4u);
  EXPECT_EQ(o.script.actions[3].path, dir_.path() / "out.png");
  EXPECT_EQ(o.screenshot, dir_.path() / "s.png");
  EXPECT_EQ(o.tones, dir_.path() / "t.txt");
  // 23 x 3600 + 59 x 60 + 58 = 86398.
  EXPECT_DOUBLE_EQ(o.clock_s, 86398.0);
}

// The screen is 640 pixels wide: 25 x 640 = 16000 stays within the 16384 pixels the refusal
// message names, while 26 x 640 = 16640 does not.
TEST_F(OptionsTest, TheLargestScaleIsTheWidestWindowSDLOpens) {
  const ParsedOptions p = Parse({"--scale", "25"});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  EXPECT_EQ(p.options.scale, 25);
}

TEST_F(OptionsTest, FloppiesAloneStillMapCToTheStartDirectory) {
  // C is named read-only though no argument maps it, so the check for unmapped letters has to come
  // after the default C: has been added.
  const ParsedOptions p = Parse({"--floppy", "A", "--read-only", "C"});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  ASSERT_EQ(p.options.machine.dos.drives.size(), 2u);
  // The empty diskette drive A sorts first, which puts C at index 1.
  EXPECT_EQ(p.options.machine.dos.drives[1].letter, 'C');
  EXPECT_TRUE(p.options.machine.dos.drives[1].read_only);
}

TEST_F(OptionsTest, HelpAndVersionEndWithStatusZero) {
  const ParsedOptions help = Parse({"--help"});
  EXPECT_EQ(help.outcome, Outcome::kExit);
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"FOLDER", "--drive", "--floppy", "--read-only", "--library", "--trash", "--right",
                             "--no-mouse", "--scale", "--fullscreen", "--mute", "--headless", "--script",
                             "--screenshot", "--tones", "--clock", "--version"}) {
    // Finds the name anywhere in the text; it does not check that the option has an entry of its
    // own.
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  const ParsedOptions version = Parse({"--version"});
  EXPECT_EQ(version.outcome, Outcome::kExit);
  EXPECT_EQ(version.status, 0);
  // The version text ends with a newline, unlike the error messages, which tests below compare
  // whole and without one.
  EXPECT_EQ(version.output, "morvante 1.00\n");
}

// One refused command line, without the program name. In the first table message_part may be any
// piece of the message; the later tables that reuse this type compare it with the whole output.
struct BadCase {
  std::vector<std::string> args;
  const char* message_part;
};

TEST_F(OptionsTest, BadCommandLinesGiveOneLineAndStatusTwo) {
  // Some command lines stand twice so that two pieces of one long message are checked. The
  // twenty-digit scale is too large for a 64-bit integer and must still get the range message, not
  // the one for a value that is no number.
  const BadCase cases[] = {
      {{"--bogus"}, "morvante: --bogus: not an option of morvante"},
      {{"extra"}, "morvante: extra: no such directory"},
      {{"--scale", "0"}, "morvante: --scale 0: the scale is from 1 to 25"},
      {{"--scale", "-2"}, "--scale -2: the scale is from 1 to 25"},
      {{"--scale", "big"}, "--scale"},
      {{"--scale", "26"}, "--scale 26: the scale is from 1 to 25 (a larger one makes the window wider than 16384 pixels"},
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
      {{"--drive", "A=icons"}, "not a drive letter from C to Z (A: is a diskette drive: --floppy A=DIR)"},
      {{"--drive", "b=icons"}, "(B: is a diskette drive: --floppy B=DIR)"},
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
      {{"--scale", "99999999999999999999"}, "--scale 99999999999999999999: the scale is from 1 to 25"},
      {{"--mute=xx"}, "morvante: --mute: \"xx\" is not a value it takes"},
      // Control characters from outside show escaped, never raw.
      {{"--drive", "C=\x1b[31mred"}, "--drive: \\x1b[31mred: no such directory"},
      {{"\x1b]0;title\x07"}, "\\x1b]0;title\\x07: no such directory"},
      {{"--\x1b[2J"}, "\\x1b[2J: not an option of morvante"},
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
    // This inner c hides the case of the same name until the loop ends; message_part below is
    // again the case's. As a newline is below 0x20, the loop also proves that the message is a
    // single line.
    for (const char c : p.output) {
      // Plain char may be signed, and 0x9B would then be negative and compare wrongly. Other bytes
      // from 0x80 up are let through, since they occur in UTF-8 names.
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F && byte != 0x9B) << args << ": a control character in " << p.output;
    }
    // rfind with position 0 can match only at the start, so this tests the prefix.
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
    // Compared whole: both paths get the same wording, with the name as it was typed and no
    // newline at the end.
    EXPECT_EQ(p.output, std::string("morvante: --script: ") + script + ": cannot be read");
  }
}

// A script from a pipe, as the shell's <(...) gives one, is read to its end.
TEST_F(OptionsTest, AScriptFromAPipeIsReadToItsEnd) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text = "wait 1\nclick 300 30\n";
  // Written before anything reads: the 20 bytes fit in the pipe's buffer, so the write does not
  // block.
  ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // The reader sees the end of the script only once the write end is closed; left open, the parse
  // below would wait for more forever.
  close(ends[1]);
  // The path opens the same pipe by name. A pipe has no size to ask for beforehand, so the parser
  // must read until the end and not by length.
  const ParsedOptions p = Parse({"--headless", "--script", "/proc/self/fd/" + std::to_string(ends[0])});
  // Closed ahead of the ASSERT, which leaves the test on failure and would leak the descriptor.
  close(ends[0]);
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  // The wait adds no action of its own, so all three belong to the click.
  EXPECT_EQ(p.options.script.actions.size(), 3u);  // the click's press and release, and the move before
}

// What a drive list holds, as "C=icons" with the directory relative to the start
// directory ("." for itself), "A=" for an empty diskette drive and "!" after a
// write-protected one, in letter order.
std::vector<std::string> DriveList(const host::Options& o, const std::filesystem::path& base) {
  std::vector<std::string> list;
  for (const pc::DriveMapping& m : o.machine.dos.drives) {
    std::string text = std::string(1, m.letter) + "=";
    // Works on the text of the paths, without looking at the disk: with base /t, /t/icons gives
    // "icons" and /t itself gives ".".
    if (!m.directory.empty()) text += m.directory.lexically_relative(base).string();
    if (m.read_only) text += "!";
    list.push_back(text);
  }
  return list;
}

// A command line that is accepted, and the drives it must give in the form DriveList writes.
struct DrivesCase {
  std::vector<std::string> args;
  std::vector<std::string> drives;
};

TEST_F(OptionsTest, FoldersAreDrivesFromCInOrderPastTheLettersOfDrive) {
  // A name that begins like an option; it is taken as a folder because "--" stands before it on
  // the command line.
  dir_.MakeDir("-dash");
  // Each folder takes the first letter from C on that no --drive has, wherever that --drive
  // stands. In "icons --drive D=disk ." the first folder gets C, D is taken, and "." gets E.
  // --read-only may likewise name a letter before the folder that fills it.
  const DrivesCase cases[] = {
      {{"icons"}, {"C=icons"}},
      {{"icons", "disk", "."}, {"C=icons", "D=disk", "E=."}},
      {{"icons", "icons"}, {"C=icons", "D=icons"}},
      {{"--drive", "C=disk", "icons"}, {"C=disk", "D=icons"}},
      {{"icons", "--drive", "D=disk", "."}, {"C=icons", "D=disk", "E=."}},
      {{"--drive", "c=disk", "--drive", "E=disk", "icons", "."}, {"C=disk", "D=icons", "E=disk", "F=."}},
      // More values after one --drive, as they were always taken; the first word that
      // is no L=DIR is a folder.
      {{"--drive", "C=icons", "D=disk", "."}, {"C=icons", "D=disk", "E=."}},
      {{"--read-only", "C", "icons"}, {"C=icons!"}},
      {{"--read-only", "c", "d", "icons", "disk"}, {"C=icons!", "D=disk!"}},
      {{"--floppy", "A", "b=disk", "icons"}, {"A=", "B=disk", "C=icons"}},
      {{"--headless", "--screenshot", "s.png", "icons"}, {"C=icons"}},
      {{"--mute", "--", "-dash"}, {"C=-dash"}},
      // With a folder, --library changes nothing.
      {{"--library", "icons"}, {"C=icons"}},
  };
  for (const DrivesCase& c : cases) {
    const ParsedOptions p = Parse(c.args);
    std::string args;
    for (const std::string& a : c.args) args += a + " ";
    // The drives of a refused command line mean nothing, so the test stops here and shows the
    // message.
    ASSERT_EQ(p.outcome, Outcome::kRun) << args << ": " << p.output;
    EXPECT_EQ(DriveList(p.options, dir_.path()), c.drives) << args;
  }
}

TEST_F(OptionsTest, BadFoldersAreToldAsForDrive) {
  // C to Z are 24 letters, so the 25th folder is the first that finds none left.
  std::vector<std::string> too_many(25, "icons");
  const BadCase cases[] = {
      {{"missing"}, "morvante: missing: no such directory"},
      {{"file.txt"}, "morvante: file.txt: not a directory"},
      {{"icons", ""}, "morvante: a folder argument is empty"},
      {{"--drive", "C=icons", "file.txt"}, "morvante: file.txt: not a directory"},
      {too_many, "morvante: icons: no drive letter is left for it (C to Z are all taken)"},
      {{"--drive", "Z=disk", "--drive", "Y=disk", "icons", "--library"}, ""},
  };
  for (const BadCase& c : cases) {
    const ParsedOptions p = Parse(c.args);
    // An empty message marks a line that must be accepted: with Y and Z taken by --drive, the
    // folder still finds C free.
    if (*c.message_part == '\0') {
      EXPECT_EQ(p.outcome, Outcome::kRun) << p.output;
      continue;
    }
    EXPECT_EQ(p.outcome, Outcome::kExit) << c.message_part;
    EXPECT_EQ(p.status, 2) << c.message_part;
    EXPECT_EQ(p.output, c.message_part);
  }
  // 24 folders take C to Z.
  too_many.pop_back();
  // The table holds its own copy of the 25 names, so dropping one afterwards leaves exactly the 24
  // that fit.
  const ParsedOptions p = Parse(too_many);
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  EXPECT_EQ(p.options.machine.dos.drives.back().letter, 'Z');
}

TEST_F(OptionsTest, TrashAndRightAreTaken) {
  EXPECT_FALSE(Parse({}).options.machine.dos.trash);
  // --trash takes no value, so "icons" and "disk" after it are folders and become C and D. That is
  // what makes the "d" of --right a mapped letter.
  const ParsedOptions p = Parse({"--trash", "icons", "disk", "--right", "d"});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  EXPECT_TRUE(p.options.machine.dos.trash);
  EXPECT_EQ(p.options.right_drive, 'D');
  // Zero stands for no --right on the command line.
  EXPECT_EQ(Parse({}).options.right_drive, 0);
  const BadCase cases[] = {
      {{"icons", "--right", "E"}, "morvante: --right: drive E: is not mapped"},
      {{"--floppy", "A", "--right", "A"}, "morvante: --right: drive A: is an empty diskette drive"},
      {{"--right", "CD"}, "morvante: --right: \"CD\" is not a drive letter from A to Z"},
  };
  // A letter that is mapped can still be refused: an empty diskette drive has no directory to
  // show.
  for (const BadCase& c : cases) EXPECT_EQ(Parse(c.args).output, c.message_part);
}

// --library against a home folder of its own: the samples it is made with, XDG_DATA_HOME
// set, unset and relative.
class LibraryTest : public OptionsTest {
 protected:
  // The base constructor has already filled the start directory. Home and samples are separate
  // temporary directories, so a library made by a test lands there and not in the home of whoever
  // runs it. One sample lies in a subfolder, to show that the copy goes down into folders.
  LibraryTest() {
    samples_.Write("HOUSE.ICO", "house");
    samples_.Write("MORE/SUN.ICO", "sun");
    env_.home = home_.path();
    env_.samples = samples_.path();
  }

  // As Parse, but with env_ as it stands at the call: a test changes env_ first and then parses.
  ParsedOptions ParseIn(std::vector<std::string> args) const {
    args.insert(args.begin(), "morvante");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return host::ParseOptions(static_cast<int>(argv.size()), argv.data(), dir_.path(), env_);
  }

  testing_support::TempDir home_, samples_;
  host::Environment env_;
};

TEST_F(LibraryTest, CIsTheLibraryMadeWithTheSamplesAndDTheHome) {
  const std::filesystem::path default_place = home_.path() / ".local/share/morvante/icons";
  // Each value of XDG_DATA_HOME with the library it must lead to. An empty or relative value falls
  // back to .local/share under the home.
  const std::pair<std::string, std::filesystem::path> places[] = {
      {"", default_place},
      {(home_.path() / "data").string(), home_.path() / "data/morvante/icons"},
      {"relative/data", default_place},
  };
  for (const auto& [data_home, library] : places) {
    env_.data_home = data_home;
    // The first and third cases share the default place. Without this the third would find the
    // library of the first, which is left as it is, and would prove nothing about making one.
    std::filesystem::remove_all(home_.path() / ".local");
    const ParsedOptions p = ParseIn({"--library", "--trash"});
    ASSERT_EQ(p.outcome, Outcome::kRun) << data_home << ": " << p.output;
    const auto& d = p.options.machine.dos.drives;
    ASSERT_EQ(d.size(), 2u) << data_home;
    EXPECT_EQ(d[0].letter, 'C');
    EXPECT_EQ(d[0].directory, library);
    EXPECT_EQ(d[1].letter, 'D');
    EXPECT_EQ(d[1].directory, home_.path());
    EXPECT_EQ(testing_support::ReadFile(library / "HOUSE.ICO"), "house") << data_home;
    EXPECT_EQ(testing_support::ReadFile(library / "MORE/SUN.ICO"), "sun") << data_home;
    EXPECT_TRUE(p.options.machine.dos.trash);
    // Nothing is left beside the library but the library.
    size_t beside = 0;
    // Adds 1 for each neighbour that is not the library, so a temporary folder left over from the
    // copying would show.
    for (const auto& entry : std::filesystem::directory_iterator(library.parent_path())) beside += entry.path() != library;
    EXPECT_EQ(beside, 0u) << data_home;
  }
}

TEST_F(LibraryTest, AnExistingLibraryIsLeftAsItIs) {
  const std::filesystem::path library = home_.MakeDir(".local/share/morvante/icons");
  home_.Write(".local/share/morvante/icons/MINE.ICO", "mine");
  const ParsedOptions p = ParseIn({"--library", "--read-only", "C"});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  EXPECT_TRUE(p.options.machine.dos.drives[0].read_only);
  // A missing sample is not added either: the samples go in only when the library is first made.
  EXPECT_FALSE(std::filesystem::exists(library / "HOUSE.ICO"));
  EXPECT_EQ(home_.Read(".local/share/morvante/icons/MINE.ICO"), "mine");
}

TEST_F(LibraryTest, WithAFolderADriveOrWithoutLibraryNoLibraryIsMade) {
  // A folder or a --drive, even one for another letter than C, keeps --library from acting:
  // "--library --drive E=disk" gives E alone.
  const DrivesCase cases[] = {
      {{}, {"C=."}},
      {{"--floppy", "A"}, {"A=", "C=."}},
      {{"--library", "icons"}, {"C=icons"}},
      {{"--library", "--drive", "E=disk"}, {"E=disk"}},
      {{"--drive", "D=disk", "--library", "icons"}, {"C=icons", "D=disk"}},
  };
  for (const DrivesCase& c : cases) {
    const ParsedOptions p = ParseIn(c.args);
    ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
    EXPECT_EQ(DriveList(p.options, dir_.path()), c.drives);
    // XDG_DATA_HOME is empty in this fixture, so a library would have appeared below .local; its
    // absence shows that nothing was made.
    EXPECT_FALSE(std::filesystem::exists(home_.path() / ".local"));
  }
  // A diskette drive does not stand in the way of the library.
  const ParsedOptions p = ParseIn({"--library", "--floppy", "B"});
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.output;
  // Relative to the home this time, not to the start directory, so D, the home itself, reads ".".
  EXPECT_EQ(DriveList(p.options, home_.path()),
            (std::vector<std::string>{"B=", "C=.local/share/morvante/icons", "D=."}));
}

TEST_F(LibraryTest, WithoutAHomeOrWithABadPlaceLibraryIsBadInput) {
  home_.Write("file", "not a directory");
  const std::filesystem::path home = home_.path();
  // The environments list the home, the data home and the samples in that order. The third case
  // fails because its data home is a plain file, under which no folder can be made; the fourth has
  // a usable data home but no home folder for D. Its message is given only up to the path.
  const std::pair<host::Environment, std::string> cases[] = {
      {{"", "", {}, 0}, "morvante: --library: HOME is not set to an absolute path"},
      {{"relative", "", {}, 0}, "morvante: --library: HOME is not set to an absolute path"},
      {{home, home / "file", {}, 0}, "morvante: --library: " + (home / "file").string() + "/morvante: cannot be made"},
      {{home / "missing", home / "data", {}, 0}, "morvante: --library: the home folder "},
  };
  for (const auto& [env, message] : cases) {
    env_ = env;
    const ParsedOptions p = ParseIn({"--library"});
    EXPECT_EQ(p.status, 2) << message;
    EXPECT_NE(p.output.find(message), std::string::npos) << p.output;
  }
  // Without samples the library is made empty.
  env_ = {home, "", {}, 0};
  // The home is valid again and the default place is still unused, so the library is really made
  // here, with nothing to copy into it.
  ASSERT_EQ(ParseIn({"--library"}).outcome, Outcome::kRun);
  EXPECT_TRUE(std::filesystem::is_empty(home / ".local/share/morvante/icons"));
}

TEST_F(OptionsTest, HelpIsWrappedToTheTerminalWithWhatAnOptionNeedsOnItsOwnLine) {
  for (const int columns : {0, 50, 100}) {
    host::Environment env;
    env.columns = columns;
    const char* argv[] = {"morvante", "--help"};
    const ParsedOptions p = host::ParseOptions(2, argv, dir_.path(), env);
    ASSERT_EQ(p.status, 0);
    // Zero columns means the width is not known, and the help is then wrapped at 80.
    const size_t width = columns == 0 ? 80 : columns;
    std::istringstream lines(p.output);
    std::string line, option;
    bool script_needs = false;
    while (std::getline(lines, line)) {
      EXPECT_LE(line.size(), width) << columns << ": " << line;
      EXPECT_TRUE(line.empty() || line.back() != ' ') << columns << ": " << line;
      // Remembers which option the following lines belong to. The search starts at 3, past the two
      // leading spaces and the first dash, and the spaces stay in the result, hence "  --script"
      // below. On a line with nothing after the name, find gives npos and the whole line is taken.
      if (line.rfind("  -", 0) == 0) option = line.substr(0, line.find(' ', 3));
      // The needed option must stand alone on its line, indented by exactly 24 spaces, at each of
      // the three widths.
      if (option == "  --script" && line == std::string(24, ' ') + "needs --headless") script_needs = true;
    }
    EXPECT_TRUE(script_needs) << p.output;
    EXPECT_EQ(p.output.find("Needs:"), std::string::npos);
  }
}

// The process's own environment looks the terminal's width up only when the help is
// asked for: off a terminal, from COLUMNS.
TEST_F(OptionsTest, TheProcesssHelpTakesItsWidthFromColumnsOffATerminal) {
  // On a terminal the width would not come from COLUMNS, and the expected 60 would not hold.
  if (isatty(STDOUT_FILENO)) GTEST_SKIP() << "stdout is a terminal";
  const char* before = std::getenv("COLUMNS");
  // Copied, because the pointer from getenv may no longer be good once setenv has changed the
  // variable.
  const std::string kept = before != nullptr ? before : "";
  setenv("COLUMNS", "60", 1);
  const host::Environment env = host::ProcessEnvironment();
  EXPECT_EQ(host::ColumnsOf(env), 60);
  const char* argv[] = {"morvante", "--help"};
  const ParsedOptions p = host::ParseOptions(2, argv, dir_.path(), env);
  // Put back before the ASSERT, which could leave the test early with the process's environment
  // still changed. A variable that was unset is unset again, not left empty.
  if (before != nullptr) setenv("COLUMNS", kept.c_str(), 1); else unsetenv("COLUMNS");
  ASSERT_EQ(p.status, 0);
  std::istringstream lines(p.output);
  size_t widest = 0;
  for (std::string line; std::getline(lines, line);) widest = std::max(widest, line.size());
  // Exactly 60, not just at most: a narrower wrap would fail too. This relies on some help line
  // filling the width completely, so new wording in the help can break it.
  EXPECT_EQ(widest, 60u) << p.output;
}

TEST(Wrap, Table) {
  struct Case {
    const char* text;
    size_t width, indent;
    const char* wrapped;
  };
  // The width includes the indent: "  one two" is 9 characters and just fits in 9. A word too long
  // for its line is kept whole and overruns, as "one" does with indent 4 and width 6. Line breaks
  // in the text stay, each new line is indented, and an empty text gets no indent.
  const Case cases[] = {
      {"one two three", 80, 0, "one two three"},
      {"one two three", 7, 0, "one two\nthree"},
      {"one two three", 9, 2, "  one two\n  three"},
      {"one two", 6, 4, "    one\n    two"},
      {"a verylongword b", 6, 0, "a\nverylongword\nb"},
      {"one\ntwo three", 80, 1, " one\n two three"},
      {"", 80, 4, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(host::Wrap(c.text, c.width, c.indent), c.wrapped) << c.text;
}

TEST(TimeOfDay, Table) {
  // Seconds since midnight, or -1 for what is refused: 23 x 3600 + 59 x 60 + 59 = 86399 is the
  // largest. Both digits of each field and the colons are required, and a trailing space is
  // refused as well.
  const std::pair<const char*, int> cases[] = {{"00:00:00", 0},  {"12:00:00", 43200}, {"23:59:59", 86399},
                                               {"24:00:00", -1}, {"9:00:00", -1},     {"09:00", -1},
                                               {"09-00-00", -1}, {"0a:00:00", -1},    {"09:00:00 ", -1}};
  for (const auto& [text, seconds] : cases) EXPECT_EQ(host::TimeOfDay(text), seconds) << text;
}

}  // namespace
