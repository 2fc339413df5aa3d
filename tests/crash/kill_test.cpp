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

// Both drives and, with --trash, the files in the trash.
struct Drives {
  Files c, d, trash;
  friend bool operator==(const Drives&, const Drives&) = default;
};

void PrintTo(const Drives& drives, std::ostream* os) {
  for (const auto* files : {&drives.c, &drives.d, &drives.trash}) {
    *os << (files == &drives.c ? "C:" : files == &drives.d ? " D:" : " trash:");
    for (const auto& [name, bytes] : *files) *os << " " << name << "(" << bytes.size() << ")";
  }
}

Drives ReadDrives(const TwoDrives& t) {
  return {Read(t.c.path()), Read(t.d.path()), t.home ? ReadTrash(t.home->trash()) : Files{}};
}

struct Operation {
  const char* what;
  const std::string* script;
  bool move = false;       // the copy may be whole with the source still there
  std::string name = {};   // the moved file's host name in C: and in D:
  std::string copied = {};
  bool trash = false;      // with --trash
  bool linked = false;     // the replaced file may stand under its name and in the trash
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
    {"delete to the trash", &kDeleteA, false, "", "", true},
    {"copy over a present name, Y, the old file to the trash", &kCopyAppleYes, false, "", "", true, true},
    {"move over a present name, Y, the old file to the trash", &kMoveAppleYes, true, "APPLE.ICO", "apple.ico", true,
     true},
};

class KilledOperation : public testing::TestWithParam<Operation> {};

TEST_P(KilledOperation, LeavesEveryNameOldOrWholeAndTheNextRunClean) {
  const Operation& op = GetParam();
  // The whole operation first, to know its host calls and what it leaves.
  Drives before, after;
  int calls = 0;
  {
    TwoDrives t(op.trash);
    before = ReadDrives(t);
    Hook count;
    ASSERT_EQ(t.Run(*op.script, &count).status, 0);
    after = ReadDrives(t);
    calls = count.calls;
    ASSERT_NE(after, before) << "the operation changed nothing";
    if (op.trash) {
      ASSERT_FALSE(after.trash.empty()) << "nothing went to the trash";
    }
    ASSERT_GT(calls, 0);
  }
  std::vector<Drives> allowed = {before, after};
  if (op.move) {
    Drives copied = after;
    copied.c[op.name] = before.c.at(op.name);
    copied.trash.erase(op.name);  // with --trash the source goes there once the copy is whole
    allowed.push_back(copied);
  }
  if (op.linked) {
    Drives both = before;
    both.trash = after.trash;
    if (op.move) both.trash.erase(op.name);
    allowed.push_back(both);
  }

  for (int k = 1; k <= calls; ++k) {
    SCOPED_TRACE("killed at host call " + std::to_string(k) + " of " + std::to_string(calls));
    TwoDrives t(op.trash);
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
