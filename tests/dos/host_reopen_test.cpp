// Opening a file again on a host directory: the changes another program makes
// between two opens, within the moment a view or a closed file serves without a look
// and after it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Hd;
namespace fs = std::filesystem;

class DosReopenOnHost : public ::testing::Test {
 protected:
  DosReopenOnHost() : dos(Config({Hd('C', dir.path())})) {}

  std::string Contents(const std::string& name) { return dos.Contents(name); }
  // Past the moment in which a view or a closed file serves again without a look.
  static void LetAMomentPass() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

  testing_support::TempDir dir;
  DosCalls dos;
};

TEST_F(DosReopenOnHost, AnotherProgramsChangesShowAtTheNextOpen) {
  dir.Write("A.ICO", "a");
  dir.Write("B.ICO", "b");
  EXPECT_EQ(Contents("A.ICO"), "a");
  // A name the view of a moment ago lacks is looked up afresh.
  dir.Write("NEW.ICO", "new");
  EXPECT_EQ(Contents("NEW.ICO"), "new");
  // An entry that the view shows but is gone, or is now a directory, answers as a
  // fresh look does.
  fs::remove(dir.path() / "B.ICO");
  EXPECT_EQ(Contents("B.ICO"), "error 2");
  fs::remove(dir.path() / "NEW.ICO");
  dir.MakeDir("NEW.ICO");
  EXPECT_EQ(Contents("NEW.ICO"), "error 5");
  // A file replaced or removed a while after its last close is found as it is now.
  LetAMomentPass();
  dir.Write("A.ICO.tmp", "replaced");
  fs::rename(dir.path() / "A.ICO.tmp", dir.path() / "A.ICO");
  EXPECT_EQ(Contents("A.ICO"), "replaced");
  LetAMomentPass();
  fs::remove(dir.path() / "A.ICO");
  EXPECT_EQ(Contents("A.ICO"), "error 2");
}

}  // namespace
