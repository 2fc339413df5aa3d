// Handles on host directories: the hidden file a create is made in, beside the other
// entries, until its close puts it in place (through a link on disk, keeping the
// replaced file's host permissions) or drops it, and a host that refuses bytes.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Hd;

using testing_support::ReadFile;

class DosFilesOnHost : public ::testing::Test {
 protected:
  DosFilesOnHost() : dos(Config({Hd('C', dir.path()), Hd('D', dir.path())})) {}
  testing_support::TempDir dir;
  DosCalls dos;
};

// The host names in the directory, hidden files of creates among them.
std::vector<std::string> HostNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DosFilesOnHost, ACreatedFileTakesItsNameWholeAtTheClose) {
  dir.Write("A.ICO", "old");
  std::filesystem::permissions(dir.path() / "A.ICO", std::filesystem::perms(0640));
  ASSERT_EQ(symlink("A.ICO", (dir.path() / "L.ICO").c_str()), 0);
  for (const char* name : {"C:\\A.ICO", "C:\\L.ICO", "C:\\NEW.ICO"}) {
    SCOPED_TRACE(name);
    const std::string before = ReadFile(dir.path() / "A.ICO");
    pc::Regs r = dos.Create(name);
    ASSERT_FALSE(r.carry());
    const uint16_t h = r.ax;
    dos.Write(h, std::string("new ") + name);
    // Until the close, the name shows what it showed, and another handle reads that.
    EXPECT_EQ(ReadFile(dir.path() / "A.ICO"), before);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "NEW.ICO"));
    EXPECT_EQ(dos.Names("*.ICO", 0), (std::vector<std::string>{"A.ICO", "L.ICO"}));
    EXPECT_EQ(HostNames(dir.path()).size(), 3u);  // the hidden file beside A.ICO and L.ICO
    EXPECT_EQ(DosCalls::Err(dos.Close(h)), 0);
  }
  // The link stays a link, and its target took the bytes; a replacement keeps the
  // permissions of the file it replaced.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "L.ICO"));
  EXPECT_EQ(ReadFile(dir.path() / "A.ICO"), "new C:\\L.ICO");
  EXPECT_EQ(std::filesystem::status(dir.path() / "A.ICO").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(ReadFile(dir.path() / "NEW.ICO"), "new C:\\NEW.ICO");
  const auto found = dos.FindAll("L.ICO", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].size, std::string("new C:\\L.ICO").size());
  EXPECT_EQ(HostNames(dir.path()), (std::vector<std::string>{"A.ICO", "L.ICO", "NEW.ICO"}));
}

TEST_F(DosFilesOnHost, CreateNewRefusesATakenNameAndACloseThatDropsKeepsTheOldFile) {
  dir.Write("A.ICO", "old");
  pc::Regs r = dos.WithName(0x5B00, "C:\\A.ICO");
  EXPECT_EQ(DosCalls::Err(r), 80);
  r = dos.WithName(0x5B00, "C:\\B.ICO");
  ASSERT_FALSE(r.carry());
  dos.Close(r.ax);
  EXPECT_EQ(ReadFile(dir.path() / "B.ICO"), "");
  // AL = FFh: the file is dropped, the name keeps what it held.
  for (const char* name : {"C:\\A.ICO", "C:\\C.ICO"}) {
    r = dos.Create(name);
    ASSERT_FALSE(r.carry());
    dos.Write(r.ax, "half");
    pc::Regs close;
    close.ax = 0x3EFF;
    close.bx = r.ax;
    EXPECT_FALSE(dos.Call(close).carry());
  }
  EXPECT_EQ(ReadFile(dir.path() / "A.ICO"), "old");
  EXPECT_EQ(HostNames(dir.path()), (std::vector<std::string>{"A.ICO", "B.ICO"}));
}

// A full disk: the host refuses bytes beyond a limit, and DOS reports the short
// write as DOS does, fewer bytes in AX and no error.
TEST(DosDiskFull, AFullDiskIsAShortWriteWithoutCarry) {
  testing_support::TempDir dir;
  DosCalls dos(Config({Hd('C', dir.path())}));
  const uint16_t h = dos.Create("FULL.ICO").ax;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const pc::Regs first = dos.Write(h, std::string(1500, 'x'));
  const pc::Regs second = dos.Write(h, std::string(10, 'y'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(first.carry());
  EXPECT_EQ(first.ax, 1000);
  EXPECT_FALSE(second.carry());
  EXPECT_EQ(second.ax, 0);
  dos.Close(h);
}

}  // namespace
