// Find first / find next: DOS matching by fields, the inclusive attribute rule, the
// mapping of host names onto 8.3 names and aliases, the find order.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "tests/dos/dos_calls.h"

namespace {

using dos_test::DosCalls;
using dos_test::Hd;
using dos_test::InMemory;
using dos_test::MemoryDir;
using Names = std::vector<std::string>;

// Makes the entries: a trailing '/' makes a directory, a leading '!' a file without
// the owner write bit.
void MakeEntries(const MemoryDir& dir, const Names& entries) {
  for (std::string e : entries) {
    if (!e.empty() && e.back() == '/') {
      dir.MakeDir(e);
      continue;
    }
    const bool read_only = !e.empty() && e[0] == '!';
    if (read_only) e.erase(0, 1);
    dir.Write(e, "data", read_only ? 0444 : 0644);
  }
}

struct FindCase {
  const char* pattern;
  uint16_t attribute;
  Names entries;   // in the drive's root; "SUB/" is listed from a subdirectory
  Names expected;  // in find order
};

class DosFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(DosFind, SelectsByDosRules) {
  const FindCase& c = GetParam();
  MemoryDir dir;
  MakeEntries(dir, c.entries);
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  EXPECT_EQ(dos.Names(c.pattern, c.attribute), c.expected) << c.pattern << " attribute " << c.attribute;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DosFind,
    ::testing::Values(
        // "*.ICO": the names whose extension is ICO, whatever the host case, in byte
        // order of the host names ("c.icon" is no DOS name: its alias ends in ICO).
        FindCase{"C:\\*.ICO", 0, {"a.ico", "B.ICO", "c.icon", "d.ic", "e", "ICO", "f.txt"}, {"B.ICO", "A.ICO", "C~1.ICO"}},
        // "*": names without an extension; in a root there is no "." or "..".
        FindCase{"C:\\*", 0x11, {"a.ico", "DIR/", "plain", "x.y/"}, {"DIR", "PLAIN"}},
        // Outside a root, "." and ".." come first.
        FindCase{"C:\\SUB\\*", 0x11, {"SUB/", "SUB/inner/", "SUB/f.ico", "SUB/g"}, {".", "..", "G", "INNER"}},
        FindCase{"C:\\SUB\\*.*", 0x10, {"SUB/", "SUB/f.ico"}, {".", "..", "F.ICO"}},
        FindCase{"C:\\SUB\\*.ICO", 0x10, {"SUB/", "SUB/f.ico"}, {"F.ICO"}},
        // Directories only when asked for; normal and read-only files always.
        FindCase{"*.*", 0, {"DIR/", "a.ico", "!ro.ico"}, {"A.ICO", "RO.ICO"}},
        FindCase{"*.*", 0x10, {"DIR/", "a.ico", "!ro.ico"}, {"DIR", "A.ICO", "RO.ICO"}},
        // Dot-names are hidden: listed only with 02h.
        FindCase{"*.*", 0x10, {".hidden", ".hdir/", "seen"}, {"SEEN"}},
        FindCase{"*.*", 0x12, {".hidden", ".hdir/", "seen"}, {"~1.HDI", "~1.HID", "SEEN"}},
        // The volume label alone: there is none.
        FindCase{"*.*", 0x08, {"a.ico"}, {}},
        // '?' per character, '*' fills its field.
        FindCase{"A?.ICO", 0, {"a.ico", "ab.ico", "abc.ico"}, {"A.ICO", "AB.ICO"}},
        FindCase{"AB*.IC?", 0, {"ab.ico", "abc.icx", "abc.txt", "a.ico"}, {"AB.ICO", "ABC.ICX"}},
        FindCase{"*.?", 0, {"a", "b.c", "d.ef"}, {"A", "B.C"}},
        FindCase{"ONE.ICO", 0, {"one.ico", "two.ico"}, {"ONE.ICO"}},
        // A name without wildcards finds the one entry it names, by the same rules: a
        // directory or a hidden entry only when asked for, an alias by its alias, none
        // outside a root among "." and "..", and nothing when no entry shows under it.
        FindCase{"SUB", 0x10, {"A/", "SUB/", "SUBS/", "sub.x"}, {"SUB"}},
        FindCase{"SUB", 0, {"SUB/", "sub.x"}, {}},
        FindCase{"LONGNA~2.ICO", 0, {"long name.ico", "long name two.ico", "LONGNA.ICO"}, {"LONGNA~2.ICO"}},
        FindCase{"TWIN~1.ICO", 0, {"twin.ico", "TWIN.ICO", "Twin.ico"}, {"TWIN~1.ICO"}},
        FindCase{"C:\\SUB\\ONE.ICO", 0, {"SUB/", "SUB/one.ico", "SUB/two.ico", "SUB/zz.ico"}, {"ONE.ICO"}},
        FindCase{"~1.HID", 0x02, {".hidden", "hidden"}, {"~1.HID"}},
        FindCase{"~1.HID", 0, {".hidden", "hidden"}, {}},
        FindCase{"NONE.ICO", 0x16, {"one.ico", "two.ico"}, {}},
        // Too-long patterns are cut as DOS cuts them.
        FindCase{"LONGERNAME.ICON", 0, {"LONGERNA.ICO"}, {"LONGERNA.ICO"}},
        // Host names that are no DOS names show as aliases.
        FindCase{"*.ICO", 0, {"Long Name Icon.ico", "x y.ico"}, {"LONGNA~1.ICO", "XY~1.ICO"}},
        // Case twins: the first in byte order keeps the plain name.
        FindCase{"*.ICO", 0, {"twin.ico", "TWIN.ICO", "Twin.ico"}, {"TWIN.ICO", "TWIN~1.ICO", "TWIN~2.ICO"}},
        // An alias never takes a plain name that a host entry has.
        FindCase{"*.ICO", 0, {"long name.ico", "LONGNA~1.ICO"}, {"LONGNA~1.ICO", "LONGNA~2.ICO"}},
        // Other and non-ASCII characters are dropped from the alias.
        FindCase{"*", 0, {"caf\xc3\xa9", "a+b", "a,b;c=d[e]"}, {"AB~1", "ABCDE~1", "CAF~1"}}));

TEST(DosFindErrors, PathsAndEndsOfSearches) {
  MemoryDir dir;
  MakeEntries(dir, {"a.ico", "SUB/", "f.txt"});
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  struct Case {
    const char* pattern;
    uint16_t error;
  } cases[] = {{"*.XYZ", 18}, {"NONE\\*.*", 3}, {"F.TXT\\*.*", 3}, {"Q:\\*.*", 3}, {"A:B*", 3},
               {"C:\\SUB\\", 3}, {"A;B.*", 2},  {"*.ICO", 18}};
  for (const Case& c : cases) {
    uint16_t error = 0;
    dos.FindAll(c.pattern, 0x10, &error);
    EXPECT_EQ(error, c.error) << c.pattern;
  }
  // 4Fh without a search: no more files.
  MemoryDir other;
  DosCalls fresh(InMemory({Hd('C', other.drive)}));
  EXPECT_EQ(DosCalls::Err(fresh.Call(0x4F00)), 18);
}

TEST(DosFindRecords, TheDtaHoldsAttributeTimeDateSizeAndName) {
  MemoryDir dir;
  dir.drive->AddFile("icon.ico", std::string(766, 'x'), std::time(nullptr));  // written now
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  const auto found = dos.FindAll("*.ICO", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "ICON.ICO");
  EXPECT_EQ(found[0].attribute, 0x20);
  EXPECT_EQ(found[0].size, 766u);
  EXPECT_GE(found[0].date >> 9, 40);  // after 2020
}

// The name field holds the name with its point and zeros after it, whatever the
// longer name before it left there: names of every length of both fields.
TEST(DosFindRecords, TheNameFieldEndsInZerosAfterALongerName) {
  MemoryDir dir;
  const Names names = {"ABCDEFGH.ABC", "B", "BCDEFGHI", "C.D", "CD.EF", "CDEFGHIJ.K", "D.EFG", "DEFG.HI"};
  for (const std::string& name : names) dir.Write(name, "x");
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  const auto found = dos.FindAll("*.*", 0);
  ASSERT_EQ(found.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    std::string field = names[i];
    field.resize(13, '\0');
    EXPECT_EQ(found[i].name_field, field) << names[i];
  }
}

}  // namespace

namespace {

// A large directory, its statuses read one by one in the search's order: every
// record carries its own file's size and read-only bit.
TEST(DosFindLarge, EveryRecordCarriesItsOwnFilesStatus) {
  MemoryDir dir;
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.ICO", i);
    dir.Write(name, std::string(static_cast<size_t>(i % 97), 'x'), i % 500 == 7 ? 0444 : 0644);
  }
  dir.MakeDir("SUB.ICO");
  DosCalls dos(InMemory({Hd('C', dir.drive)}));
  const auto found = dos.FindAll("C:\\*.ICO", 0x10);
  ASSERT_EQ(found.size(), static_cast<size_t>(kFiles + 1));
  int files = 0;
  for (const auto& f : found) {
    if (f.name == "SUB.ICO") {
      EXPECT_EQ(f.attribute, 0x10);
      EXPECT_EQ(f.size, 0u);
      continue;
    }
    const int i = std::stoi(f.name.substr(1, 4));
    EXPECT_EQ(f.size, static_cast<uint32_t>(i % 97)) << f.name;
    EXPECT_EQ(f.attribute, i % 500 == 7 ? 0x21 : 0x20) << f.name;
    ++files;
  }
  EXPECT_EQ(files, kFiles);
}

}  // namespace
