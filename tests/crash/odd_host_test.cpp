// A file system that answers oddly, and another program that takes the dragged name
// at the wrong instant: a copy either is made whole or fails with the warning, and
// never leaves a part of a file under a user's name, nor overwrites a file that the
// prompt did not show.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "tests/crash/crash_fixture.h"

namespace crash_test {
namespace {

using pc::dos::HostChange;
using pc::dos::HostFaults;

struct OddAnswer {
  const char* what;
  HostChange call;
  int answer;  // HostFaults::kStoreNothing or an errno
  int times;   // how many of those calls give it, then they go to the host
  bool made;   // the copy is made all the same
};

void PrintTo(const OddAnswer& a, std::ostream* os) { *os << a.what; }

constexpr int kAlways = 1 << 20;

const OddAnswer kAnswers[] = {
    {"a write that stores nothing", HostChange::kWrite, HostFaults::kStoreNothing, kAlways, false},
    {"a write that stores nothing twice", HostChange::kWrite, HostFaults::kStoreNothing, 2, true},
    {"a write interrupted three times", HostChange::kWrite, EINTR, 3, true},
    {"a write refused for now, always", HostChange::kWrite, EAGAIN, kAlways, false},
    {"a write that fails", HostChange::kWrite, EIO, 1, false},
    {"a full disk", HostChange::kWrite, ENOSPC, kAlways, false},
    {"a time that cannot be set", HostChange::kSetTime, EIO, 1, false},
    {"a flush that the file system refuses", HostChange::kSync, EINVAL, kAlways, true},
    {"a flush that fails", HostChange::kSync, EIO, 1, false},
    {"no room for the hidden file", HostChange::kCreate, ENOSPC, 1, false},
};

class OddHost : public testing::TestWithParam<OddAnswer> {};

TEST_P(OddHost, MakesTheCopyWholeOrFailsWithTheWarning) {
  const OddAnswer& a = GetParam();
  for (const std::string* script : {&kCopyA, &kCopyAppleYes}) {
    SCOPED_TRACE(*script);
    TwoDrives t;
    const Files before = Read(t.d.path());
    Hook hook;
    int given = 0;
    hook.at = [&](int, HostChange call) {
      if (call != a.call || given >= a.times) return HostFaults::kProceed;
      ++given;
      return a.answer;
    };
    const host::HeadlessResult r = t.Run(*script, &hook);
    // The run goes on to the end of its script: no hang.
    EXPECT_EQ(r.status, 0);
    EXPECT_GT(given, 0);
    const Files after = Read(t.d.path());
    const bool replace = script == &kCopyAppleYes;
    const std::string name = replace ? "apple.ico" : "A.ICO";
    const std::string source = replace ? "APPLE.ICO" : "A.ICO";
    if (a.made) {
      EXPECT_EQ(after.at(name), Read(t.c.path()).at(source));
      EXPECT_FALSE(HasCue4(r.tones));
    } else {
      EXPECT_EQ(after, before);
      EXPECT_TRUE(HasCue4(r.tones));
    }
    EXPECT_EQ(after.size(), before.size() + (a.made && !replace ? 1 : 0));
    EXPECT_TRUE(HiddenFiles(t.d.path()).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, OddHost, testing::ValuesIn(kAnswers));

// Another program writes a file under the dragged name after the panes were read: at
// the moment the copy is made (a free name), or as the copy takes the place of the
// file that the prompt showed. Its file stays, and the copy fails with the warning.
TEST(Racer, KeepsTheFileThatAnotherProgramPutUnderTheName) {
  struct Race {
    const std::string* script;
    HostChange when;
    std::string name;
  };
  for (const Race& race : {Race{&kCopyA, HostChange::kCreate, "A.ICO"},
                           Race{&kCopyA, HostChange::kPutInPlace, "A.ICO"},
                           Race{&kMoveA, HostChange::kPutInPlace, "A.ICO"},
                           Race{&kCopyAppleYes, HostChange::kPutInPlace, "apple.ico"},
                           Race{&kMoveAppleYes, HostChange::kPutInPlace, "apple.ico"}}) {
    SCOPED_TRACE(*race.script);
    TwoDrives t;
    const Files sources = Read(t.c.path());
    const std::string theirs = "another program's file";
    Hook hook;
    bool raced = false;
    hook.at = [&](int, HostChange call) {
      if (call == race.when && !raced) {
        raced = true;
        // Written whole and renamed over the name, as a careful program does.
        std::ofstream(t.d.path() / "theirs.tmp") << theirs;
        std::filesystem::rename(t.d.path() / "theirs.tmp", t.d.path() / race.name);
      }
      return HostFaults::kProceed;
    };
    const host::HeadlessResult r = t.Run(*race.script, &hook);
    EXPECT_EQ(r.status, 0);
    ASSERT_TRUE(raced);
    EXPECT_EQ(Read(t.d.path()).at(race.name), theirs);
    EXPECT_TRUE(HasCue4(r.tones));
    // A move whose copy failed keeps its source.
    EXPECT_EQ(Read(t.c.path()), sources);
    EXPECT_TRUE(HiddenFiles(t.d.path()).empty());
  }
}

}  // namespace
}  // namespace crash_test
