// CopyFile through the virtual DOS: block sizes, date and time, overwrite, failures,
// a copy onto itself, a write-protected destination and a full disk.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "tests/toolbox/toolbox_fixture.h"

namespace toolbox_test {
namespace {

// 15 June 2003, 10:20:30 local time: even seconds, far from any clock change.
time_t KnownTime() {
  std::tm t{};
  t.tm_year = 103;
  t.tm_mon = 5;
  t.tm_mday = 15;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 30;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

void SetHostTime(const fs::path& p, time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

time_t HostTime(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mtime;
}

// The file can be opened for reading and writing with deny-all: no handle holds it.
bool NotHeld(morvante::Toolbox& tb, const std::string& name) {
  int16_t handle = 0, err = 0;
  tb.OpenFile(name, 2, 1, handle, err);
  if (err != 0) return false;
  tb.CloseFile(handle);
  return true;
}

struct SizeCase {
  size_t size;
  int reads;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size << " bytes"; }

class CopySizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CopySizes, CopiesBytesDateAndTimeInBlocksOf16384) {
  OneDrive d;
  const std::string data = Pattern(GetParam().size);
  const auto src = d.dir.Write("A.ICO", data);
  SetHostTime(src, KnownTime());
  d.rig.Count();
  int16_t err = -5;
  d.tb.CopyFile("C:\\A.ICO", "C:\\B.ICO", err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(ReadFile(d.dir.path() / "B.ICO"), data);
  EXPECT_EQ(HostTime(d.dir.path() / "B.ICO"), KnownTime());
  // A block shorter than 16384 bytes is the last one: no read follows it.
  EXPECT_EQ(d.rig.calls[0x3F], GetParam().reads);
  const auto records = d.rig.List("C:\\*.ICO", 0);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].time, records[1].time);
  EXPECT_EQ(records[0].date, records[1].date);
  EXPECT_EQ(records[0].size, records[1].size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CopySizes,
                         ::testing::Values(SizeCase{0, 1}, SizeCase{1, 1}, SizeCase{16383, 1}, SizeCase{16384, 2},
                                           SizeCase{32768, 3}, SizeCase{40000, 3}));

TEST(CopyFile, OverwritesAnExistingDestinationAndGivesTheCopyTheNormalAttribute) {
  OneDrive d;
  const auto src = d.dir.Write("A.ICO", "short");
  d.dir.Write("B.ICO", std::string(50000, 'z'));
  fs::permissions(src, fs::perms::owner_read | fs::perms::group_read);
  int16_t err = -5;
  d.tb.CopyFile("c:\\a.ico", "C:\\B.ICO", err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(ReadFile(d.dir.path() / "B.ICO"), "short");
  for (const auto& r : d.rig.List("C:\\B.ICO", 0)) EXPECT_EQ(r.attribute & 0x01, 0);
}

struct FailCase {
  const char* source;
  const char* destination;
  int16_t err;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << '"' << c.source << "\" -> \"" << c.destination << '"'; }

class CopyFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(CopyFailures, GiveDosErrorAndHoldNoFileOpen) {
  OneDrive d;
  d.dir.Write("A.ICO", "icon");
  const auto ro = d.dir.Write("R.ICO", "kept");
  fs::permissions(ro, fs::perms::owner_read);
  d.dir.MakeDir("SUB");
  const auto before = HostNames(d.dir.path());
  int16_t err = 0;
  d.tb.CopyFile(GetParam().source, GetParam().destination, err);
  EXPECT_EQ(err, GetParam().err);
  EXPECT_EQ(HostNames(d.dir.path()), before);
  EXPECT_EQ(ReadFile(d.dir.path() / "A.ICO"), "icon");
  EXPECT_EQ(ReadFile(ro), "kept");
  EXPECT_TRUE(NotHeld(d.tb, "C:\\A.ICO"));
}

INSTANTIATE_TEST_SUITE_P(Table, CopyFailures,
                         ::testing::Values(FailCase{"", "C:\\B.ICO", 2}, FailCase{"C:\\A.ICO", "", 2},
                                           FailCase{"C:\\NONE.ICO", "C:\\B.ICO", 2},
                                           FailCase{"C:\\NODIR\\A.ICO", "C:\\B.ICO", 3},
                                           FailCase{"C:\\A.ICO", "C:\\NODIR\\B.ICO", 3},
                                           FailCase{"C:\\A.ICO\\X.ICO", "C:\\B.ICO", 3},
                                           FailCase{"C:\\A.ICO", "C:\\R.ICO", 5},
                                           FailCase{"C:\\A.ICO", "C:\\SUB", 5},
                                           FailCase{"C:\\A.ICO", "C:\\*.ICO", 3},
                                           FailCase{"C:\\A.ICO", "Q:\\B.ICO", 3}));

TEST(CopyFile, EmptyNameMakesNoDosCall) {
  OneDrive d;
  d.rig.Count();
  int16_t err = 0;
  d.tb.CopyFile("", "C:\\B.ICO", err);
  EXPECT_EQ(err, 2);
  d.tb.CopyFile("C:\\A.ICO", "", err);
  EXPECT_EQ(err, 2);
  EXPECT_EQ(d.rig.total_calls, 0);
}

// The same host file through two drive letters, and through two spellings on one
// drive: the source is held deny-write, so creating the destination fails with 32
// before anything is written.
TEST(CopyFile, OntoItselfFailsWithSharingViolationAndKeepsTheFile) {
  testing_support::TempDir dir;
  const std::string data = Pattern(20000);
  const auto file = dir.Write("A.ICO", data);
  Rig rig({pc::DriveMapping{'C', dir.path()}, pc::DriveMapping{'D', dir.path()}});
  dir.MakeDir("SUB");
  for (const char* destination : {"D:\\A.ICO", "C:\\A.ICO", "c:\\sub\\..\\a.ico"}) {
    SCOPED_TRACE(destination);
    int16_t err = 0;
    rig.toolbox.CopyFile("C:\\A.ICO", destination, err);
    EXPECT_EQ(err, 32);
    EXPECT_EQ(ReadFile(file), data);
    EXPECT_TRUE(NotHeld(rig.toolbox, "C:\\A.ICO"));
  }
}

TEST(CopyFile, WriteProtectedDestinationGives19AndLeavesNothing) {
  testing_support::TempDir src, dst;
  src.Write("A.ICO", "icon");
  Rig rig({pc::DriveMapping{'C', src.path()}, pc::DriveMapping{'D', dst.path(), false, true}});
  int16_t err = 0;
  rig.toolbox.CopyFile("C:\\A.ICO", "D:\\A.ICO", err);
  EXPECT_EQ(err, 19);
  EXPECT_TRUE(HostNames(dst.path()).empty());
  EXPECT_EQ(ReadFile(src.path() / "A.ICO"), "icon");
  EXPECT_TRUE(NotHeld(rig.toolbox, "C:\\A.ICO"));
}

// A full disk shows as a write that stores fewer bytes than asked: the copy stops,
// closes both files and reports what the last write stored, or 39 when it stored none.
TEST(CopyFile, ShortWriteStopsWithTheBytesStored) {
  for (const uint16_t stored : {uint16_t{8192}, uint16_t{0}}) {
    SCOPED_TRACE(stored);
    OneDrive d;
    d.dir.Write("A.ICO", Pattern(40000));
    d.rig.Spy(nullptr, [stored](uint8_t function, pc::Regs& r) {
      if (function == 0x40 && !r.carry()) r.ax = stored;
    });
    int16_t err = 0;
    d.tb.CopyFile("C:\\A.ICO", "C:\\B.ICO", err);
    EXPECT_EQ(err, stored == 0 ? morvante::Toolbox::kDiskFull : int16_t{8192});
    EXPECT_EQ(d.rig.calls[0x3F], 1);
    EXPECT_EQ(d.rig.calls[0x3E], 2);
    EXPECT_TRUE(NotHeld(d.tb, "C:\\A.ICO"));
    // Nothing of the copy is left, under its name or any other.
    EXPECT_EQ(HostNames(d.dir.path()), std::vector<std::string>{"A.ICO"});
  }
}

// A critical error makes the call fail with 19 + its code even when DOS, told to
// ignore it, reports success; and every later check of the same call says the same.
TEST(CopyFile, CriticalErrorDuringWriteCountsAsFailure) {
  OneDrive d;
  d.dir.Write("A.ICO", Pattern(40000));
  uint8_t answer = 0xFF;
  auto& machine = d.rig.pc.machine;
  d.rig.Spy([&](pc::Regs& r) {
    if (r.ah() != 0x40) return false;
    pc::Regs critical;
    critical.ax = 0x1A00;
    critical.di = 12;  // general failure
    machine.interrupts.Issue(0x24, critical);
    answer = critical.al();
    return false;  // DOS then does the write and reports success
  });
  int16_t err = 0;
  d.tb.CopyFile("C:\\A.ICO", "C:\\B.ICO", err);
  EXPECT_EQ(answer, 0);  // ignore
  EXPECT_EQ(err, 31);
  EXPECT_EQ(d.rig.calls[0x40], 1);
  EXPECT_EQ(d.rig.calls[0x57], 1);  // the kept stamp is not applied to a failed copy
}

}  // namespace
}  // namespace toolbox_test
