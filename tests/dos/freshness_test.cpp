// When a drive reads a directory again: a directory whose modification time lies in
// the future is read once like any other, and the changes another program makes
// still show at the next look.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "pc/dos/host_drive.h"
#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Hd;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Dates `dir` a year ahead (its change time becomes now), then waits until that
// change time lies more than a clock tick back, so that only the future date could
// make a read untrustworthy.
void DateAYearAhead(const fs::path& dir) {
  const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 365 * 86400, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

TEST(DosFreshness, ADirectoryDatedInTheFutureIsReadOnceNotAtEveryLook) {
  testing_support::TempDir dir;
  for (const char* n : {"A.ICO", "B.ICO", "C.ICO"}) dir.Write(n, "x");
  DateAYearAhead(dir.path());
  pc::dos::HostDrive drive(dir.path());
  int error = 0;
  const pc::dos::Directory* first = drive.Listing("", error);
  ASSERT_NE(first, nullptr);
  const uint64_t generation = first->generation();
  for (int look = 0; look < 3; ++look) {
    const pc::dos::Directory* again = drive.Listing("", error);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->generation(), generation) << "look " << look;
  }
}

TEST(DosFreshness, ChangesToADirectoryDatedInTheFutureShowAtTheNextLook) {
  testing_support::TempDir dir;
  dir.Write("A.ICO", "a");
  dir.Write("B.ICO", "b");
  DateAYearAhead(dir.path());
  DosCalls dos(Config({Hd('C', dir.path())}));
  EXPECT_EQ(dos.Names("*.ICO", 0), (Names{"A.ICO", "B.ICO"}));

  dir.Write("C.ICO", "c");
  EXPECT_EQ(dos.Names("*.ICO", 0), (Names{"A.ICO", "B.ICO", "C.ICO"}));
  DateAYearAhead(dir.path());
  EXPECT_EQ(dos.Names("*.ICO", 0), (Names{"A.ICO", "B.ICO", "C.ICO"}));

  fs::remove(dir.path() / "B.ICO");
  EXPECT_EQ(dos.Names("*.ICO", 0), (Names{"A.ICO", "C.ICO"}));
  DateAYearAhead(dir.path());

  fs::rename(dir.path() / "A.ICO", dir.path() / "Z.ICO");
  EXPECT_EQ(dos.Names("*.ICO", 0), (Names{"C.ICO", "Z.ICO"}));
  DateAYearAhead(dir.path());

  // A file rewritten in place leaves the directory's times alone: its new size shows
  // once the statuses read by the last look have aged.
  EXPECT_EQ(dos.FindAll("C.ICO", 0).at(0).size, 1u);
  dir.Write("C.ICO", "longer");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(dos.FindAll("C.ICO", 0).at(0).size, 6u);
}

// Statuses serve while searches follow one another, however long one took: a count
// that a slow machine stretched past the statuses' life does not make the list that
// follows it read every file's status again. A file rewritten in place meanwhile
// shows its new size once no search has looked for a while.
TEST(DosFreshness, AListRightAfterASlowCountGoesByTheStatusesTheCountRead) {
  testing_support::TempDir dir;
  for (const char* n : {"A.ICO", "B.ICO", "C.ICO", "D.ICO"}) dir.Write(n, "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // past the clock's tick
  DosCalls dos(Config({Hd('C', dir.path())}));
  ASSERT_FALSE(dos.FindFirst("*.ICO", 0).carry());
  ASSERT_EQ(dos.Dta().name, "A.ICO");
  // The count is slow: 120 ms a step, well over a quarter of a second in all.
  int counted = 1;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    if (dos.Call(0x4F00).carry()) break;
    ++counted;
  }
  EXPECT_EQ(counted, 4);

  dir.Write("A.ICO", "longer");  // in place: the directory's times stay
  const auto listed = dos.FindAll("*.ICO", 0);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0].size, 1u) << "the list read A.ICO's status again";

  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(dos.FindAll("*.ICO", 0).at(0).size, 6u);
}

}  // namespace
