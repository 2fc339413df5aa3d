// Every file operation stopped at each host call by which it changes a file, as a kill
// at that instant stops it: afterwards the drives hold the files as they were before
// the operation, as it leaves them, or (a move) with the copy whole and the source
// still there, never a part of a file under a user's name; the next run starts
// normally and removes the hidden file that the stopped one left.
#include <gtest/gtest.h>

#include <vector>

#include "tests/crash/crash_fixture.h"

namespace crash_test {
namespace {

struct Drives {
  Files c, d;
  friend bool operator==(const Drives&, const Drives&) = default;
};

void PrintTo(const Drives& drives, std::ostream* os) {
  for (const auto* files : {&drives.c, &drives.d}) {
    *os << (files == &drives.c ? "C:" : " D:");
    for (const auto& [name, bytes] : *files) *os << " " << name << "(" << bytes.size() << ")";
  }
}

Drives ReadDrives(const TwoDrives& t) { return {Read(t.c.path()), Read(t.d.path())}; }

struct Operation {
  const char* what;
  const std::string* script;
  bool move = false;       // the copy may be whole with the source still there
  std::string name = {};   // the moved file's host name in C: and in D:
  std::string copied = {};
};

void PrintTo(const Operation& op, std::ostream* os) { *os << op.what; }

const Operation kOperations[] = {
    {"copy onto a free name", &kCopyA},
    {"move onto a free name", &kMoveA, true, "A.ICO", "A.ICO"},
    {"copy over a present name, Y", &kCopyAppleYes},
    {"move over a present name, Y", &kMoveAppleYes, true, "APPLE.ICO", "apple.ico"},
    {"rename", &kRenameA},
    {"delete", &kDeleteA},
    {"SAVE of the colour", &kSaveColour},
};

class KilledOperation : public testing::TestWithParam<Operation> {};

TEST_P(KilledOperation, LeavesEveryNameOldOrWholeAndTheNextRunClean) {
  const Operation& op = GetParam();
  // The whole operation first, to know its host calls and what it leaves.
  Drives before, after;
  int calls = 0;
  {
    TwoDrives t;
    before = ReadDrives(t);
    Hook count;
    ASSERT_EQ(t.Run(*op.script, &count).status, 0);
    after = ReadDrives(t);
    calls = count.calls;
    ASSERT_NE(after, before) << "the operation changed nothing";
    ASSERT_GT(calls, 0);
  }
  std::vector<Drives> allowed = {before, after};
  if (op.move) {
    Drives copied = after;
    copied.c[op.name] = before.c.at(op.name);
    allowed.push_back(copied);
  }

  for (int k = 1; k <= calls; ++k) {
    SCOPED_TRACE("killed at host call " + std::to_string(k) + " of " + std::to_string(calls));
    TwoDrives t;
    Hook kill;
    kill.at = [k](int call, pc::dos::HostChange) {
      if (call == k) throw Killed{};
      return pc::dos::HostFaults::kProceed;
    };
    EXPECT_THROW(t.Run(*op.script, &kill), Killed);
    const Drives found = ReadDrives(t);
    EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), found) != allowed.end()) << testing::PrintToString(found);

    // The next run starts normally, shows both drives and takes away what was left.
    EXPECT_EQ(t.RunAgain().status, 0);
    EXPECT_EQ(ReadDrives(t), found);
    EXPECT_TRUE(HiddenFiles(t.c.path()).empty());
    EXPECT_TRUE(HiddenFiles(t.d.path()).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, KilledOperation, testing::ValuesIn(kOperations));

}  // namespace
}  // namespace crash_test
