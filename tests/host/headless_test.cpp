#include "host/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/outputs.h"
#include "host/png.h"
#include "tests/support/temp_dir.h"

namespace {

using host::HeadlessHost;
using pc::WaitKind;

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A stand-in for the PC: it records the input it gets, with the host's time, and shows
// a white 3 x 3 mark at the pointer on a screen whose colour is the button bits.
class FakePc : public pc::InputSink, public pc::FrameSource {
 public:
  explicit FakePc(HeadlessHost& host) : host_(host) {}
  void MouseMoved(int x, int y) override {
    x_ = x;
    y_ = y;
    Log("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseButtons(uint8_t bits) override {
    buttons_ = bits;
    Log("buttons " + std::to_string(bits));
  }
  void KeyPressed(uint8_t c, uint8_t scan) override { Log("key " + std::to_string(c) + "/" + std::to_string(scan)); }
  uint64_t FrameVersion() const override { return version_; }
  void Compose(uint8_t* rgb) const override {
    for (int i = 0; i < 640 * 480; ++i) rgb[i * 3 + 2] = static_cast<uint8_t>(buttons_ * 80);
    for (int y = y_ - 1; y <= y_ + 1; ++y)
      for (int x = x_ - 1; x <= x_ + 1; ++x)
        if (x >= 0 && x < 640 && y >= 0 && y < 480) std::fill_n(rgb + (y * 640 + x) * 3, 3, 255);
  }
  // The same picture: colour 0 the screen, colour 15 the mark.
  void ComposeIndexed(uint8_t* indices, pc::Colours& colours) const override {
    colours = {};
    colours[0] = {0, 0, static_cast<uint8_t>(buttons_ * 80)};
    colours[15] = {255, 255, 255};
    std::fill_n(indices, 640 * 480, 0);
    for (int y = y_ - 1; y <= y_ + 1; ++y)
      for (int x = x_ - 1; x <= x_ + 1; ++x)
        if (x >= 0 && x < 640 && y >= 0 && y < 480) indices[y * 640 + x] = 15;
  }
  bool PointerVisible() const override { return pointer_; }

  std::string log;
  bool pointer_ = false;

 private:
  void Log(const std::string& what) {
    ++version_;
    log += std::to_string(host_.elapsed_us() / 1000) + ":" + what + "; ";
  }
  HeadlessHost& host_;
  int x_ = 0, y_ = 0;
  uint8_t buttons_ = 0;
  uint64_t version_ = 1;
};

host::Script Parse(const std::string& text, const std::filesystem::path& base = "/tmp") {
  host::ScriptParse p = host::ParseScript(text, base);
  EXPECT_TRUE(p.ok()) << p.error;
  return p.script;
}

// Polls the mouse until the host ends the run; returns the status.
int PollUntilPowerOff(HeadlessHost& host, FakePc& fake, WaitKind kind = WaitKind::kMouse, int limit = 10'000'000) {
  try {
    for (int i = 0; i < limit; ++i) host.Waiting(kind, 0.0, fake, fake);
  } catch (const pc::PowerOff& off) {
    return off.status;
  }
  return -1;
}

TEST(HeadlessHost, InputArrivesWhenProgramTimeReachesIt) {
  HeadlessHost host(12 * 3600.0, Parse("move 10 20\nwait 0.5\nclick 300 30 right\nkey f1\ntype a"));
  FakePc fake(host);
  EXPECT_EQ(PollUntilPowerOff(host, fake), 0);
  EXPECT_EQ(fake.log,
            "0:move 10,20; 500:move 300,30; 500:buttons 2; 550:buttons 0; 1150:key 0/59; 1200:key 97/30; ");
  // The run ends at the first wait after the last action and the final 0.05 s.
  EXPECT_EQ(host.elapsed_us(), 1250000);
}

// A poll moves time on by a whole step, but input due within the step comes at its
// moment, and the script's end within a step ends the run there, for polls of every
// kind.
TEST(HeadlessHost, PollsStopAtMomentsBetweenTheirSteps) {
  for (const WaitKind kind : {WaitKind::kMouse, WaitKind::kClock, WaitKind::kKeyboard}) {
    // A move due at the end of the second step, one within the fourth, the end after it.
    HeadlessHost host(0, Parse("wait 0.002\nmove 1 1\nwait 0.0016\nmove 2 2\nwait 0.0004"));
    FakePc fake(host);
    std::vector<int64_t> times;
    std::vector<size_t> moves;  // how many moves came by the end of each poll
    try {
      for (int i = 0; i < 10; ++i) {
        host.Waiting(kind, 0.0, fake, fake);
        times.push_back(host.elapsed_us());
        moves.push_back(static_cast<size_t>(std::count(fake.log.begin(), fake.log.end(), ';')));
      }
    } catch (const pc::PowerOff& off) {
      EXPECT_EQ(off.status, 0);
    }
    EXPECT_EQ(times, (std::vector<int64_t>{1000, 2000, 3000})) << static_cast<int>(kind);
    EXPECT_EQ(moves, (std::vector<size_t>{0, 1, 1})) << static_cast<int>(kind);
    EXPECT_EQ(host.elapsed_us(), 4000) << static_cast<int>(kind);
    EXPECT_EQ(fake.log, "2:move 1,1; 3:move 2,2; ") << static_cast<int>(kind);
  }
}

TEST(HeadlessHost, ButtonsAddUpAndUpWithoutNameReleasesAll) {
  HeadlessHost host(0, Parse("down left\ndown right\nup left\ndown left\nup"));
  FakePc fake(host);
  EXPECT_EQ(PollUntilPowerOff(host, fake), 0);
  EXPECT_EQ(fake.log, "0:buttons 1; 0:buttons 3; 0:buttons 2; 0:buttons 3; 0:buttons 0; ");
}

// A long delay is cut at each scripted moment, so the input lands on time.
TEST(HeadlessHost, DelaysStopAtScriptedMoments) {
  HeadlessHost host(0, Parse("wait 0.3\nmove 1 1\nwait 0.3\nmove 2 2\nwait 2"));
  FakePc fake(host);
  host.Waiting(WaitKind::kDelay, 2.0, fake, fake);
  EXPECT_EQ(fake.log, "300:move 1,1; 600:move 2,2; ");
  EXPECT_EQ(host.elapsed_us(), 2000000);
  EXPECT_NEAR(host.Now(), 2.0, 1e-9);
  // The script's end comes in the middle of the next delay and ends the run there.
  EXPECT_THROW(host.Waiting(WaitKind::kDelay, 1.0, fake, fake), pc::PowerOff);
  EXPECT_EQ(host.elapsed_us(), 2600000);
}

TEST(HeadlessHost, TimeMovesByPollStepsDelaysAndTones) {
  HeadlessHost host(86399.9, std::nullopt);
  FakePc fake(host);
  host.Waiting(WaitKind::kClock, 0, fake, fake);
  host.Waiting(WaitKind::kKeyboard, 0, fake, fake);
  host.Waiting(WaitKind::kDelay, 0, fake, fake);  // a delay of no length is one poll step
  EXPECT_EQ(host.elapsed_us(), 3000);
  host.Waiting(WaitKind::kDelay, 0.25, fake, fake);
  host.Sound(208, 11);
  host.Sound(0, 1);
  EXPECT_EQ(host.elapsed_us(), 3000 + 250000 + 30000);
  // The time of day passed midnight and started again from 0.
  EXPECT_NEAR(host.Now(), 0.183, 1e-6);
}

TEST(HeadlessHost, WithoutScriptTheRunEndsOnceThePointerShowsInAMousePoll) {
  HeadlessHost host(0, std::nullopt);
  FakePc fake(host);
  for (int i = 0; i < 100; ++i) host.Waiting(WaitKind::kMouse, 0, fake, fake);
  fake.pointer_ = true;
  // Pauses with the pointer shown are not the main loop's poll.
  host.Waiting(WaitKind::kClock, 0, fake, fake);
  EXPECT_EQ(PollUntilPowerOff(host, fake), 0);
  EXPECT_EQ(host.elapsed_us(), 101000);
}

TEST(HeadlessHost, WithoutScriptARunThatNeverGetsReadyEndsAfterAMinute) {
  HeadlessHost host(0, std::nullopt);
  FakePc fake(host);
  EXPECT_EQ(PollUntilPowerOff(host, fake, WaitKind::kKeyboard), 0);
  EXPECT_EQ(host.elapsed_us(), HeadlessHost::kNoScriptLimit_us);
}

TEST(HeadlessHost, EmptyScriptEndsAtTheFirstWait) {
  HeadlessHost host(0, Parse("# nothing\n"));
  FakePc fake(host);
  EXPECT_EQ(PollUntilPowerOff(host, fake), 0);
  EXPECT_EQ(host.elapsed_us(), 0);
}

TEST(HeadlessHost, ShotsShowAMoveAtOnceAndAreByteIdenticalRunToRun) {
  testing_support::TempDir dir;
  const std::string text = "move 100 200\nshot a.png\nwait 0.1\ndown left\nmove 5 6\nshot b.png\n";
  std::string first_a, first_b;
  for (int run = 0; run < 2; ++run) {
    HeadlessHost host(0, Parse(text, dir.path()));
    FakePc fake(host);
    EXPECT_EQ(PollUntilPowerOff(host, fake), 0);
    EXPECT_TRUE(host.errors().empty());
    if (run == 0) {
      first_a = Bytes(dir.path() / "a.png");
      first_b = Bytes(dir.path() / "b.png");
    } else {
      EXPECT_EQ(Bytes(dir.path() / "a.png"), first_a);
      EXPECT_EQ(Bytes(dir.path() / "b.png"), first_b);
    }
  }
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(host::ReadPng((dir.path() / "a.png").string(), rgb, w, h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  EXPECT_EQ(rgb[(200 * 640 + 100) * 3], 255);
  EXPECT_EQ(rgb[(6 * 640 + 5) * 3], 0);
  ASSERT_TRUE(host::ReadPng((dir.path() / "b.png").string(), rgb, w, h));
  EXPECT_EQ(rgb[(6 * 640 + 5) * 3], 255);
  EXPECT_EQ(rgb[(200 * 640 + 100) * 3 + 2], 80);  // button 1 down: the fake's blue
}

TEST(HeadlessHost, AShotThatCannotBeWrittenIsReportedWithItsLine) {
  testing_support::TempDir dir;
  HeadlessHost host(0, Parse("wait 0.01\nshot gone/x.png", dir.path()));
  FakePc fake(host);
  EXPECT_EQ(PollUntilPowerOff(host, fake), 0);
  ASSERT_EQ(host.errors().size(), 1u);
  EXPECT_NE(host.errors()[0].find("line 2"), std::string::npos) << host.errors()[0];
}

TEST(TonesFile, OneLinePerToneNeverMerged) {
  testing_support::TempDir dir;
  const std::vector<pc::Tone> cue = {{208, 11}, {0, 1}, {0, 24}, {208, 11}, {0, 1}};
  const auto path = dir.path() / "t.txt";
  EXPECT_EQ(host::WriteTones(path, cue), "");
  EXPECT_EQ(Bytes(path), "208 11\n0 1\n0 24\n208 11\n0 1\n");
  EXPECT_EQ(host::WriteTones(path, {}), "");
  EXPECT_EQ(Bytes(path), "");
  EXPECT_NE(host::WriteTones(dir.path() / "no" / "t.txt", cue), "");
}

// The runner through a program stand-in: what the program plays and draws comes back,
// and the end of the script ends the program as a closed window does.
TEST(RunScriptText, RunsAProgramUntilTheScriptEnds) {
  testing_support::TempDir dir;
  int polls = 0;
  const host::HeadlessResult r = host::RunScriptText("wait 1\n", dir.path(), {}, 12 * 3600.0, [&](platform::Platform& pf) {
    pf.sound.PlayNotes("O1L59G+P33A-");
    for (;;) {
      pf.clock.Delay(0.01);
      ++polls;
    }
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.tones, (std::vector<pc::Tone>{{208, 11}, {0, 1}, {0, 24}, {208, 11}, {0, 1}}));
  EXPECT_EQ(r.screen.Rgb().size(), 640u * 480 * 3);
  EXPECT_GE(r.program_time_us, 1000000);
  EXPECT_GT(polls, 80);
  const host::HeadlessResult bad = host::RunScriptText("wait 1\nfly\n", dir.path(), {});
  EXPECT_EQ(bad.status, 2);
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_EQ(bad.errors[0], "line 2: unknown command \"fly\"");
}

// The end of the script ends the run at that moment of program time, as a window
// closed then would, even while the program sits in a pause that began earlier: what
// the program draws after the pause never shows.
TEST(RunScriptText, TheScriptsEndCutsAPauseShort) {
  testing_support::TempDir dir;
  bool drew_after_pause = false;
  const host::HeadlessResult r = host::RunScriptText("wait 1\n", dir.path(), {}, 12 * 3600.0,
                                                     [&](platform::Platform& pf) {
                                                       pf.screen.SetScreenMode(12);
                                                       pf.screen.FillBox(0, 0, 639, 479, 1);
                                                       pf.clock.Delay(2.0);
                                                       drew_after_pause = true;
                                                       pf.screen.FillBox(0, 0, 639, 479, 4);
                                                       for (;;) pf.clock.Delay(0.01);
                                                     });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.program_time_us, 1000000);
  EXPECT_FALSE(drew_after_pause);
  const std::vector<uint8_t> rgb = r.screen.Rgb();
  ASSERT_EQ(rgb.size(), 640u * 480 * 3);
  EXPECT_EQ(rgb[0], 0);  // colour 1 of the default palette: (0, 0, 170)
  EXPECT_EQ(rgb[2], 170);
}

TEST(RunScriptText, TheProgramsOwnEndComesFirstAndKeepsItsStatus) {
  testing_support::TempDir dir;
  const host::HeadlessResult r = host::RunScriptText("wait 5\nshot never.png\n", dir.path(), {}, 0,
                                                     [](platform::Platform& pf) {
                                                       pf.clock.Delay(1.0);
                                                       platform::EndProgram(1);
                                                     });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.program_time_us, 1000000);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "never.png"));
}

// A screen that waits for a key before the program ends with status 1 sets 1 as the
// status of a close first: a run that ends while it waits then ends with 1, whatever
// ends it, and the program's own end still gives its own status.
TEST(RunHeadlessMachine, ARunEndedWhileTheProgramWaitsEndsWithTheCloseStatusItSet) {
  struct Case {
    const char* what;
    const char* script;  // nullptr: no script
    bool own_end;        // the program ends by itself after 0.5 s, with status 0
    int status;
  };
  const Case cases[] = {
      {"the script ends in a pause", "wait 1\n", false, 1},
      {"an empty script ends at the first wait", "# nothing\n", false, 1},
      {"without a script, a minute of waiting for a key", nullptr, false, 1},
      {"the program's own end", "wait 2\n", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<host::Script> script;
    if (c.script != nullptr) script = Parse(c.script);
    const host::HeadlessResult r =
        host::RunHeadlessMachine({}, 0, script ? &*script : nullptr, [&](platform::Platform& pf) {
          pf.end.SetCloseStatus(1);
          for (int i = 0; !c.own_end || i < 50; ++i) {
            pf.keyboard.ReadKey();
            pf.clock.Delay(0.01);
          }
          platform::EndProgram(0);
        });
    EXPECT_EQ(r.status, c.status);
  }
  // Unset, a close ends with 0.
  const host::HeadlessResult plain = host::RunScriptText("wait 1\n", "/tmp", {}, 0, [](platform::Platform& pf) {
    for (;;) pf.keyboard.ReadKey();
  });
  EXPECT_EQ(plain.status, 0);
}

}  // namespace

namespace {

// The end of a command-line run: the screenshot and tones files are written; one that
// cannot be written turns the program's own status into 2, and the other is still written.
TEST(RunHeadless, WritesScreenshotAndTonesAndAFailureToWriteGivesStatusTwo) {
  testing_support::TempDir dir;
  const host::ProgramEntry program = [](platform::Platform& pf) {
    pf.screen.SetScreenMode(12);
    pf.sound.PlayNotes("O1L59G+P33A-");
    platform::EndProgram(1);
  };
  host::Options options;
  options.headless = true;
  options.screenshot = dir.path() / "s.png";
  options.tones = dir.path() / "t.txt";
  EXPECT_EQ(host::RunHeadless(options, program), 1);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  EXPECT_TRUE(host::ReadPng(options.screenshot.string(), rgb, w, h));
  EXPECT_FALSE(Bytes(options.tones).empty());

  std::filesystem::remove(options.tones);
  options.screenshot = dir.path() / "gone" / "s.png";
  EXPECT_EQ(host::RunHeadless(options, program), 2);
  EXPECT_FALSE(Bytes(options.tones).empty());
}

// SIGHUP, SIGTERM and Ctrl+C in a run of the command line end it at the program's next
// wait with the status of a close; afterwards each signal has the action it had before.
TEST(RunHeadless, AStopSignalEndsTheRunAtTheNextWaitAndLeavesTheActionsAsTheyWere) {
  // A hangup ignored when the run starts (nohup) stays ignored: the run goes on to the
  // end of its script.
  struct Case {
    int signal_number;
    void (*before)(int);
    bool ends;
  };
  for (const Case c : {Case{SIGHUP, SIG_DFL, true}, Case{SIGTERM, SIG_DFL, true}, Case{SIGINT, SIG_DFL, true},
                       Case{SIGTERM, SIG_IGN, true}, Case{SIGHUP, SIG_IGN, false}}) {
    SCOPED_TRACE(std::string(strsignal(c.signal_number)) + (c.before == SIG_IGN ? ", ignored before" : ""));
    struct sigaction before {};
    struct sigaction original {};
    struct sigaction after {};
    before.sa_handler = c.before;
    sigemptyset(&before.sa_mask);
    sigaction(c.signal_number, &before, &original);
    int waits_after_the_signal = 0;
    const host::ProgramEntry program = [&](platform::Platform& pf) {
      pf.end.SetCloseStatus(1);
      std::raise(c.signal_number);
      for (;;) {
        pf.clock.Delay(0.01);
        ++waits_after_the_signal;
      }
    };
    host::Options options;
    options.headless = true;
    options.has_script = true;
    options.script = Parse("wait 3600\n");
    EXPECT_EQ(host::RunHeadless(options, program), 1);
    if (c.ends) {
      EXPECT_EQ(waits_after_the_signal, 0);
    } else {
      EXPECT_GT(waits_after_the_signal, 300000);
    }
    sigaction(c.signal_number, &original, &after);
    EXPECT_EQ(after.sa_handler, c.before);
  }
}

}  // namespace
