// A directory read again: after DOS's own create, delete and rename the listing is the
// one a fresh PC reads of the same directory, and a read that finds the same names as
// the last one still shows what changed in their kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "pc/dos/host_drive.h"

#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Found;
using dos_test::Hd;
namespace fs = std::filesystem;

// What a listing shows of each entry, "." and ".." aside (a root has none).
std::vector<std::string> Shown(DosCalls& dos) {
  std::vector<std::string> shown;
  for (const Found& f : dos.FindAll("*.*", 0x16))
    shown.push_back(f.name + " " + std::to_string(f.attribute) + " " + std::to_string(f.size));
  return shown;
}

struct Action {
  const char* what;
  std::function<void(DosCalls&)> make;
};

void PrintTo(const Action& action, std::ostream* os) { *os << action.what; }

const Action kActions[] = {
    {"create",
     [](DosCalls& dos) {
       const pc::Regs r = dos.Create("C:\\NEW.ICO");
       ASSERT_EQ(DosCalls::Err(r), 0);
       dos.Write(r.ax, "new");
       dos.Close(r.ax);
     }},
    {"delete", [](DosCalls& dos) { ASSERT_EQ(DosCalls::Err(dos.Delete("C:\\A.ICO")), 0); }},
    {"rename", [](DosCalls& dos) { ASSERT_EQ(DosCalls::Err(dos.Rename("C:\\B.ICO", "C:\\D.ICO")), 0); }},
    {"rename_into_a_subdirectory",
     [](DosCalls& dos) { ASSERT_EQ(DosCalls::Err(dos.Rename("C:\\B.ICO", "C:\\SUB\\B.ICO")), 0); }},
    {"rename_of_an_alias", [](DosCalls& dos) { ASSERT_EQ(DosCalls::Err(dos.Rename("C:\\LONGNA~1.ICO", "C:\\E.ICO")), 0); }},
    {"create_over_a_file",
     [](DosCalls& dos) {
       const pc::Regs r = dos.Create("C:\\A.ICO");
       ASSERT_EQ(DosCalls::Err(r), 0);
       dos.Write(r.ax, "again");
       dos.Close(r.ax);
     }},
    {"delete_then_create_again",
     [](DosCalls& dos) {
       ASSERT_EQ(DosCalls::Err(dos.Delete("C:\\B.ICO")), 0);
       const pc::Regs r = dos.Create("C:\\B.ICO");
       ASSERT_EQ(DosCalls::Err(r), 0);
       dos.Close(r.ax);
     }},
};

class DosReread : public testing::TestWithParam<Action> {};

// The folder every action starts on: two icons, one with a long name, a subdirectory.
void Fill(const testing_support::TempDir& dir) {
  dir.Write("A.ICO", "a");
  dir.Write("B.ICO", "bb");
  dir.Write("Long Name.ico", "ccc");
  dir.MakeDir("SUB");
}

TEST_P(DosReread, AfterAChangeWithinDosTheListingIsAFreshOnes) {
  testing_support::TempDir dir;
  Fill(dir);
  DosCalls dos(Config({Hd('C', dir.path())}));
  ASSERT_EQ(Shown(dos).size(), 4u);

  GetParam().make(dos);
  const std::vector<std::string> after = Shown(dos);
  DosCalls fresh(Config({Hd('C', dir.path())}));
  EXPECT_EQ(after, Shown(fresh));
  // And again, once the view has been read twice.
  EXPECT_EQ(Shown(dos), after);
}

// DOS brings its own change into the view instead of reading the directory again:
// the view is read again only once the change's times lie beyond the host clock's
// tick, and a change another program made meanwhile shows then.
TEST_P(DosReread, AnOwnChangeIsReadAgainOnlyOnceTheClockHasTicked) {
  testing_support::TempDir dir;
  Fill(dir);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const auto drive = std::make_shared<pc::dos::HostDrive>(dir.path());
  pc::MachineConfig config = Config({Hd('C', dir.path())});
  config.dos.own_drives['C'] = drive;
  DosCalls dos(std::move(config));
  ASSERT_EQ(Shown(dos).size(), 4u);

  const auto start = std::chrono::steady_clock::now();
  GetParam().make(dos);
  const uint64_t generation = drive->Peek("")->generation();
  const std::vector<std::string> after = Shown(dos);
  // Within the tick (here: 15 ms, well inside it) the view goes by what DOS did.
  if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(15)) {
    EXPECT_EQ(drive->Peek("")->generation(), generation) << "the directory was read again at once";
  }

  dir.Write("LATE.ICO", "late");  // another program, maybe within the same tick
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const std::vector<std::string> later = Shown(dos);
  DosCalls fresh(Config({Hd('C', dir.path())}));
  EXPECT_EQ(later, Shown(fresh));
  EXPECT_NE(std::find(later.begin(), later.end(), "LATE.ICO 32 4"), later.end());
  std::vector<std::string> expected = after;
  expected.push_back("LATE.ICO 32 4");
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> sorted = later;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, expected);
}

INSTANTIATE_TEST_SUITE_P(Actions, DosReread, testing::ValuesIn(kActions),
                         [](const testing::TestParamInfo<Action>& info) { return std::string(info.param.what); });

TEST(DosRereadSameNames, AFileThatBecameADirectoryOfTheSameNameShowsAsADirectory) {
  testing_support::TempDir dir;
  dir.Write("A.ICO", "a");
  dir.Write("X", "file");
  DosCalls dos(Config({Hd('C', dir.path())}));
  EXPECT_EQ(Shown(dos), (std::vector<std::string>{"A.ICO 32 1", "X 32 4"}));

  // Another program puts a directory where the file was: the same names in a new read.
  fs::remove(dir.path() / "X");
  fs::create_directory(dir.path() / "X");
  EXPECT_EQ(Shown(dos), (std::vector<std::string>{"A.ICO 32 1", "X 16 0"}));
}

}  // namespace
