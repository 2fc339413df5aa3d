// Find first / find next on host directories: what other programs change in a
// directory between searches and during one, and a directory the host refuses to
// list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Hd;
using Names = std::vector<std::string>;

// The host lists a large directory in an order of its own; a search gives byte order
// of the names, among them names that share their first eight bytes and names shorter
// than that.
TEST(DosFindNames, ALargeDirectoryListsInByteOrderOfTheNames) {
  testing_support::TempDir dir;
  Names names = {"A", "AB", "ABCDEFG", "ABCDEFGH", "B.1", "~"};
  char name[16];
  for (int i = 0; i < 600; ++i) {
    std::snprintf(name, sizeof name, "ABCDEFGH.%03d", (i * 7919) % 1000);
    names.push_back(name);
  }
  for (int i = 0; i < 300; ++i) {
    std::snprintf(name, sizeof name, "X%04d", (i * 389) % 10000);
    names.push_back(name);
  }
  // Names that differ from each other in one place only, for each of the eight.
  for (const std::string base : {"QWERTYUI", "POIUYTRE", "ASDFGHJK", "ZXCVBNML"})
    for (size_t at = 0; at < 8; ++at)
      for (const char c : {'0', '5', '9'}) {
        std::string one = base;
        one[at] = c;
        names.push_back(one);
      }
  // And names of 1 to 8 characters that differ anywhere.
  uint32_t seed = 12345;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  while (names.size() < 1200) {
    std::string random(1 + next() % 8, ' ');
    for (char& c : random) c = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[next() % 36];
    if (std::find(names.begin(), names.end(), random) == names.end()) names.push_back(random);
  }
  for (const std::string& n : names) dir.Write(n, "x");
  std::sort(names.begin(), names.end());
  DosCalls dos(Config({Hd('C', dir.path())}));
  EXPECT_EQ(dos.Names("*.*", 0), names);
}

// A search shows each file's size as DOS holds it (a file past 4 GiB as the most 32 bits
// hold) and its time packed, both when it reads the statuses and when the next search
// goes by the ones it read.
TEST(DosFindRecords, SizeAndTimeAsDosShowsThemReadOrKept) {
  testing_support::TempDir dir;
  const auto big = dir.Write("BIG.ICO", "");
  std::filesystem::resize_file(big, (uint64_t{5} << 30) + 7);  // sparse
  const auto dated = dir.Write("DATED.ICO", std::string(766, 'x'));
  std::tm when{};
  when.tm_year = 2001 - 1900, when.tm_mon = 1, when.tm_mday = 3, when.tm_hour = 4, when.tm_min = 5, when.tm_sec = 6;
  when.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dated.c_str(), times, 0), 0);
  DosCalls dos(Config({Hd('C', dir.path())}));
  for (const char* pass : {"read", "kept"}) {
    const auto found = dos.FindAll("*.ICO", 0);
    ASSERT_EQ(found.size(), 2u) << pass;
    EXPECT_EQ(found[0].name, "BIG.ICO") << pass;
    EXPECT_EQ(found[0].size, 0xFFFFFFFFu) << pass;
    EXPECT_EQ(found[1].size, 766u) << pass;
    EXPECT_EQ(found[1].date, ((2001 - 1980) << 9) | (2 << 5) | 3) << pass;
    EXPECT_EQ(found[1].time, (4 << 11) | (5 << 5) | 3) << pass;
  }
}

TEST(DosFindNames, AliasesStayForTheRunAndLookupsReachTheListedEntry) {
  testing_support::TempDir dir;
  dir.Write("twin.ico", "lower");
  DosCalls dos(Config({Hd('C', dir.path())}));
  EXPECT_EQ(dos.Names("*.ICO", 0), Names{"TWIN.ICO"});
  // Another program adds a twin that sorts first: the names already shown stay.
  dir.Write("TWIN.ICO", "upper");
  dir.Write("Long name.ico", "long");
  EXPECT_EQ(dos.Names("*.ICO", 0), (Names{"LONGNA~1.ICO", "TWIN~1.ICO", "TWIN.ICO"}));
  std::string got;
  const struct {
    const char* name;
    const char* content;
  } cases[] = {{"twin.ico", "lower"}, {"TWIN~1.ICO", "upper"}, {"longna~1.ico", "long"}};
  for (const auto& c : cases) {
    const pc::Regs r = dos.Open(c.name, 0x40);
    ASSERT_FALSE(r.carry()) << c.name;
    dos.Read(r.ax, 100, &got);
    EXPECT_EQ(got, c.content) << c.name;
    dos.Close(r.ax);
  }
  // A removed entry leaves the listing; the others keep their names.
  std::filesystem::remove(dir.path() / "Long name.ico");
  EXPECT_EQ(dos.Names("*.ICO", 0), (Names{"TWIN~1.ICO", "TWIN.ICO"}));
}

TEST(DosFindNames, ASearchSkipsWhatWentMeanwhileAndTheNextListingShowsWhatCame) {
  testing_support::TempDir dir;
  for (const char* n : {"a.ico", "b.ico", "c.ico", "d.ico"}) dir.Write(n, "x");
  DosCalls dos(Config({Hd('C', dir.path())}));
  pc::Regs r = dos.FindFirst("*.ICO", 0);
  EXPECT_EQ(dos.Dta().name, "A.ICO");
  r = dos.Call(0x4F00);
  EXPECT_EQ(dos.Dta().name, "B.ICO");
  std::filesystem::remove(dir.path() / "c.ico");
  dir.Write("bb.ico", "x");
  Names rest;
  for (r = dos.Call(0x4F00); !r.carry(); r = dos.Call(0x4F00)) rest.push_back(dos.Dta().name);
  EXPECT_EQ(rest, (Names{"D.ICO"}));
  EXPECT_EQ(r.ax, 18);
  EXPECT_EQ(dos.Names("*.ICO", 0), (Names{"A.ICO", "B.ICO", "BB.ICO", "D.ICO"}));
}

TEST(DosFindNames, ADirectoryRemovedWhileListedEndsTheSearch) {
  testing_support::TempDir dir;
  dir.Write("SUB/a.ico", "x");
  dir.Write("SUB/b.ico", "x");
  DosCalls dos(Config({Hd('C', dir.path())}));
  ASSERT_FALSE(dos.FindFirst("SUB\\*.ICO", 0).carry());
  std::filesystem::remove_all(dir.path() / "SUB");
  EXPECT_EQ(DosCalls::Err(dos.Call(0x4F00)), 18);
}

// A directory that cannot be read (no permission) is still one a search can enter:
// it lists "." and "..", so a user who went in can come out again; once it can be
// read, its entries show.
TEST(DosFindUnreadable, ADirectoryThatCannotBeReadStillListsDotAndDotDot) {
  testing_support::TempDir dir;
  dir.Write("LOCKED/X.ICO", "x");
  dir.Write("LOCKED/DEEP/Y.ICO", "y");
  DosCalls dos(Config({Hd('C', dir.path())}));
  std::filesystem::permissions(dir.path() / "LOCKED", std::filesystem::perms::none);
  Names names;
  uint16_t error = 0;
  dos_test::WithoutOverridingPermissions([&] {
    names = dos.Names("LOCKED\\*.*", 0x10);
    dos.FindAll("LOCKED\\*.ICO", 0x10, &error);
  });
  std::filesystem::permissions(dir.path() / "LOCKED", std::filesystem::perms::owner_all);
  EXPECT_EQ(names, (Names{".", ".."}));
  EXPECT_EQ(error, 18);
  EXPECT_EQ(dos.Names("LOCKED\\*.*", 0x10), (Names{".", "..", "DEEP", "X.ICO"}));
}

}  // namespace
