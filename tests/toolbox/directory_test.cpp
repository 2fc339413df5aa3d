// CountEntries and ListEntries through the virtual DOS: the matching and attribute
// rules, the records as written, the caller's capacity, the find buffer swap, and
// directories that change or vanish while they are listed.
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/toolbox/toolbox_fixture.h"

namespace toolbox_test {
namespace {

using morvante::DirEntryRecord;

struct Tree : OneDrive {
  Tree() {
    dir.Write("A.ICO", std::string(766, 'a'));
    dir.Write("B.ICO", std::string(766, 'b'));
    dir.Write("README.TXT", "text");
    dir.Write("NOEXT", "n");
    fs::permissions(dir.Write("RO.ICO", std::string(766, 'r')), fs::perms::owner_read);
    dir.Write("SUB/X.ICO", std::string(766, 'x'));
    dir.MakeDir("SUB/INNER");
    dir.MakeDir(".hidden");
    dir.Write(".dotfile", "d");
  }
};

struct ListCase {
  const char* pattern;
  int16_t attribute;
  std::vector<std::string> names;  // sorted; unchecked when count says otherwise
  int count;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << '"' << c.pattern << "\" attribute " << c.attribute; }

class Listing : public ::testing::TestWithParam<ListCase> {};

// What CountAndListEntries gives: the count, the error and the records' names without
// their padding, in the order of the records.
struct Listed {
  int16_t count = -1, err = -1;
  std::vector<std::string> names;
};

Listed CountAndList(morvante::Toolbox& tb, const char* pattern, int16_t attribute, int32_t capacity) {
  Listed listed;
  std::vector<DirEntryRecord> records;
  tb.CountAndListEntries(pattern, attribute, capacity, listed.count, records, listed.err);
  for (const DirEntryRecord& r : records) listed.names.push_back(r.Name().substr(0, r.Name().find(' ')));
  return listed;
}

TEST_P(Listing, CountAndListAgree) {
  Tree t;
  const ListCase& c = GetParam();
  int16_t count = -1, err = -1;
  t.tb.CountEntries(c.pattern, c.attribute, count, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(count, c.count);
  if (static_cast<int>(c.names.size()) == c.count) {
    EXPECT_EQ(t.rig.Names(c.pattern, c.attribute), c.names);
  }
  // The one search that counts and lists gives the same count and the same records.
  Listed together = CountAndList(t.tb, c.pattern, c.attribute, 100);
  EXPECT_EQ(together.err, 0);
  EXPECT_EQ(together.count, c.count);
  EXPECT_EQ(static_cast<int>(together.names.size()), c.count);
  if (static_cast<int>(c.names.size()) == c.count) {
    std::sort(together.names.begin(), together.names.end());
    EXPECT_EQ(together.names, c.names);
  }
}

// Fewer places than matches: every match is counted, and the records kept are those
// whose names come first, in name order.
TEST(Listing, CountAndListKeepsTheFirstNamesWhenShort) {
  Tree t;
  const struct {
    int32_t capacity;
    std::vector<std::string> names;
  } cases[] = {{0, {}}, {1, {"A.ICO"}}, {2, {"A.ICO", "B.ICO"}}, {4, {"A.ICO", "B.ICO", "NOEXT", "README.TXT"}}};
  for (const auto& c : cases) {
    const Listed listed = CountAndList(t.tb, "C:\\*.*", 17, c.capacity);
    EXPECT_EQ(listed.err, 0);
    EXPECT_EQ(listed.count, 6) << c.capacity;
    EXPECT_EQ(listed.names, c.names) << c.capacity;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Listing,
    ::testing::Values(
        ListCase{"C:\\*.ICO", 0, {"A.ICO", "B.ICO", "RO.ICO"}, 3},
        ListCase{"c:\\*.ico", 0, {"A.ICO", "B.ICO", "RO.ICO"}, 3},
        ListCase{"C:\\*", 16, {"NOEXT", "SUB"}, 2},
        ListCase{"C:\\*", -16, {"SUB"}, 1},
        ListCase{"C:\\SUB\\*", -16, {".", "..", "INNER"}, 3},
        ListCase{"C:\\SUB\\*.ICO", 0, {"X.ICO"}, 1},
        ListCase{"C:\\*.*", -16, {"SUB"}, 1},  // the hidden directory is 12h, not 10h
        ListCase{"C:\\*.*", -18, {}, 1},       // only the hidden directory
        ListCase{"C:\\*.*", -1, {"RO.ICO"}, 1},
        ListCase{"C:\\*.*", 0, {"A.ICO", "B.ICO", "NOEXT", "README.TXT", "RO.ICO"}, 5},
        ListCase{"C:\\*.*", 17, {"A.ICO", "B.ICO", "NOEXT", "README.TXT", "RO.ICO", "SUB"}, 6},
        ListCase{"C:\\*.*", 18, {}, 8},  // plus the hidden directory and the hidden file
        ListCase{"C:\\?.ICO", 0, {"A.ICO", "B.ICO"}, 2},
        ListCase{"C:\\A.ICO", 0, {"A.ICO"}, 1},
        ListCase{"C:\\*.ICO", -32, {}, 0}));

// Host names whose byte order is not their DOS names' (lower case sorts after upper
// case on the host): the search finds them out of name order, and the records kept
// are still the names that come first, in name order.
TEST(Listing, CountAndListKeepsTheFirstNamesOfASearchOutOfOrder) {
  OneDrive t;
  for (const char* name : {"d.ico", "B.ICO", "a.ico", "E.ICO", "c.ico"}) t.dir.Write(name, std::string(766, 'i'));
  const struct {
    int32_t capacity;
    std::vector<std::string> names;
  } cases[] = {{1, {"A.ICO"}}, {3, {"A.ICO", "B.ICO", "C.ICO"}}, {5, {"A.ICO", "B.ICO", "C.ICO", "D.ICO", "E.ICO"}}};
  for (const auto& c : cases) {
    Listed listed = CountAndList(t.tb, "C:\\*.ICO", 0, c.capacity);
    EXPECT_EQ(listed.err, 0);
    EXPECT_EQ(listed.count, 5) << c.capacity;
    // All of them come in the order the search found them.
    if (c.capacity == 5) std::sort(listed.names.begin(), listed.names.end());
    EXPECT_EQ(listed.names, c.names) << c.capacity;
  }
}

// Names alike in their first eight bytes, different in the extension only, found out of
// name order: the records kept are still the ones whose extensions come first.
TEST(Listing, CountAndListKeepsTheFirstOfNamesThatDifferInTheExtension) {
  OneDrive t;
  for (const char* name : {"ABCDEFGH.ICZ", "abcdefgh.ica", "ABCDEFGH.ICQ", "abcdefgh.icm"})
    t.dir.Write(name, std::string(766, 'i'));
  const struct {
    int32_t capacity;
    std::vector<std::string> names;
  } cases[] = {{1, {"ABCDEFGH.ICA"}},
               {2, {"ABCDEFGH.ICA", "ABCDEFGH.ICM"}},
               {3, {"ABCDEFGH.ICA", "ABCDEFGH.ICM", "ABCDEFGH.ICQ"}}};
  for (const auto& c : cases) {
    const Listed listed = CountAndList(t.tb, "C:\\*.*", 0, c.capacity);
    EXPECT_EQ(listed.err, 0);
    EXPECT_EQ(listed.count, 4) << c.capacity;
    EXPECT_EQ(listed.names, c.names) << c.capacity;
  }
}

TEST(Listing, RecordsCarryTheFindBufferFields) {
  Tree t;
  const auto records = t.rig.List("C:\\*.ICO", 0);
  ASSERT_EQ(records.size(), 3u);
  for (const DirEntryRecord& r : records) {
    EXPECT_EQ(r.size, 766u);
    EXPECT_NE(r.date, 0);
    const bool ro = r.Name() == "RO.ICO      ";
    EXPECT_EQ(r.attribute, ro ? 0x21 : 0x20) << r.Name();
  }
  // The raw bytes: the name field is padded with spaces and holds no NUL.
  const auto array = t.rig.pc.pf.bridge.Allocate(64);
  int16_t err = -1;
  t.tb.ListEntries("C:\\A.ICO", 0, *array, 1, err);
  EXPECT_EQ(err, 0);
  char raw[21];
  t.rig.pc.pf.bridge.Read(*array, raw, sizeof raw);
  EXPECT_EQ(std::string(raw + 9, 12), "A.ICO       ");
  EXPECT_EQ(raw[0], 0x20);
  EXPECT_EQ(static_cast<uint8_t>(raw[5]) | static_cast<uint8_t>(raw[6]) << 8, 766);
}

// A found name is padded with spaces from its NUL on, whatever its length: every length
// of a DOS name from 1 to 12, the point in each place it can stand.
TEST(Listing, NamesOfEveryLengthArePaddedFromTheirEnd) {
  OneDrive one;
  std::vector<std::string> names;
  for (size_t stem = 1; stem <= 8; ++stem) {
    for (size_t ext = 0; ext <= 3; ++ext) {
      std::string name = std::string("ABCDEFGH").substr(0, stem);
      if (ext > 0) name += "." + std::string("XYZ").substr(0, ext);
      one.dir.Write(name, "x");
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  const auto records = one.rig.List("C:\\*.*", 0);
  ASSERT_EQ(records.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(records[i].Name(), names[i] + std::string(12 - names[i].size(), ' ')) << names[i];
}

TEST(Listing, NoMatchOrMissingPath) {
  Tree t;
  const struct {
    const char* pattern;
    std::vector<int16_t> errs;  // DOS may end an empty search with 18 (then 0) or 2
  } cases[] = {{"C:\\*.XYZ", {0, 2}}, {"C:\\NONE.ICO", {0, 2}}, {"C:\\NODIR\\*.ICO", {3}},
               {"C:\\A.ICO\\*.*", {3}}, {"Q:\\*.*", {3, 15}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    int16_t count = 7, err = -1;
    t.tb.CountEntries(c.pattern, 0, count, err);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(c.errs, ::testing::Contains(err));
  }
}

TEST(Listing, EmptyPatternGives2WithoutDos) {
  Tree t;
  t.rig.Count();
  int16_t count = 7, err = 0;
  t.tb.CountEntries("", 16, count, err);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(err, 2);
  err = 0;
  t.tb.ListEntries("", 16, platform::FarAddress{0x9000, 0}, 10, err);
  EXPECT_EQ(err, 2);
  EXPECT_EQ(t.rig.total_calls, 0);
}

// The listing writes no record past the capacity it is given, also when files were
// added after the count.
TEST(Listing, NeverWritesPastTheCapacity) {
  Tree t;
  int16_t count = 0, err = 0;
  t.tb.CountEntries("C:\\*.ICO", 0, count, err);
  ASSERT_EQ(count, 3);
  t.dir.Write("D.ICO", "d");
  t.dir.Write("E.ICO", "e");
  auto& bridge = t.rig.pc.pf.bridge;
  const auto array = bridge.Allocate(8 * DirEntryRecord::kSize);
  for (const int32_t capacity : {0, 2, 3}) {
    SCOPED_TRACE(capacity);
    std::vector<uint8_t> fill(8 * DirEntryRecord::kSize, 0xEE);
    bridge.Write(*array, fill.data(), fill.size());
    err = -1;
    t.tb.ListEntries("C:\\*.ICO", 0, *array, capacity, err);
    EXPECT_EQ(err, 0);
    bridge.Read(*array, fill.data(), fill.size());
    for (size_t i = capacity * DirEntryRecord::kSize; i < fill.size(); ++i) {
      ASSERT_EQ(fill[i], 0xEE) << i;
    }
    if (capacity > 0) {
      EXPECT_NE(fill[0], 0xEE);
    }
  }
}

// Between calls DOS's disk transfer area is the program's own, on every path.
TEST(Listing, TheCallersFindBufferComesBack) {
  Tree t;
  auto& bridge = t.rig.pc.pf.bridge;
  const auto own = bridge.Allocate(64);
  int16_t number = 0x21;
  platform::RegisterBlock in, out;
  in.ax = 0x1A00;
  in.ds = own->segment;
  in.dx = own->offset;
  bridge.CallInterruptX(number, in, out);
  const auto array = bridge.Allocate(16 * DirEntryRecord::kSize);
  for (const char* pattern : {"C:\\*.*", "C:\\NODIR\\*.*", "C:\\*.XYZ"}) {
    SCOPED_TRACE(pattern);
    int16_t count = 0, err = 0;
    t.tb.CountEntries(pattern, 16, count, err);
    t.tb.ListEntries(pattern, 16, *array, 16, err);
    t.tb.ListEntries(pattern, 16, *array, 1, err);
    number = 0x21;
    in = platform::RegisterBlock{};
    in.ax = 0x2F00;
    bridge.CallInterruptX(number, in, out);
    EXPECT_EQ(out.es, own->segment);
    EXPECT_EQ(out.bx, own->offset);
  }
  uint8_t untouched[64];
  bridge.Read(*own, untouched, sizeof untouched);
  EXPECT_EQ(std::count(untouched, untouched + 64, 0), 64);
}

TEST(Listing, DirectoryRemovedWhileListedEndsTheSearchCleanly) {
  OneDrive d;
  for (int i = 0; i < 40; ++i) d.dir.Write("GONE/F" + std::to_string(i) + ".ICO", "x");
  int16_t count = 0, err = 0;
  d.tb.CountEntries("C:\\GONE\\*.ICO", 0, count, err);
  ASSERT_EQ(count, 40);
  int finds = 0;
  d.rig.Spy(nullptr, [&](uint8_t function, pc::Regs&) {
    if ((function == 0x4E || function == 0x4F) && ++finds == 3) fs::remove_all(d.dir.path() / "GONE");
  });
  auto& bridge = d.rig.pc.pf.bridge;
  const auto array = bridge.Allocate(40 * DirEntryRecord::kSize);
  err = -1;
  d.tb.ListEntries("C:\\GONE\\*.ICO", 0, *array, 40, err);
  EXPECT_GE(err, 0);
  EXPECT_NE(err, 18);
  d.tb.CountEntries("C:\\GONE\\*.ICO", 0, count, err);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(err, 3);
}

// Changes made by another program show on the next listing.
TEST(Listing, SeesChangesMadeOnTheHost) {
  Tree t;
  EXPECT_EQ(t.rig.Names("C:\\SUB\\*.ICO", 0), std::vector<std::string>{"X.ICO"});
  t.dir.Write("SUB/Y.ICO", "y");
  fs::remove(t.dir.path() / "SUB/X.ICO");
  EXPECT_EQ(t.rig.Names("C:\\SUB\\*.ICO", 0), std::vector<std::string>{"Y.ICO"});
}

}  // namespace
}  // namespace toolbox_test

namespace {

// When more entries match than the array holds, it holds those whose names come first,
// whatever the order DOS finds them in.
TEST(Listing, AFullArrayHoldsTheNamesThatComeFirst) {
  testing_support::TempDir dir;
  for (const char* name : {"M.ICO", "B.ICO", "Z.ICO", "A.ICO", "Q.ICO", "C.ICO"}) dir.Write(name, "x");
  toolbox_test::Rig rig({pc::DriveMapping{'C', dir.path()}});
  auto& bridge = rig.pc.pf.bridge;
  const auto array = bridge.Allocate(6 * morvante::DirEntryRecord::kSize);
  for (const int32_t capacity : {1, 3, 6}) {
    SCOPED_TRACE(capacity);
    int16_t err = -1;
    rig.toolbox.ListEntries("C:\\*.ICO", 0, *array, capacity, err);
    EXPECT_EQ(err, 0);
    std::vector<std::string> names;
    for (int32_t i = 0; i < capacity; ++i) {
      std::string n =
          morvante::DirEntryRecord::ReadFrom(bridge, platform::Advance(*array, i * morvante::DirEntryRecord::kSize))
              .Name();
      names.push_back(n.substr(0, n.find(' ')));
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> all{"A.ICO", "B.ICO", "C.ICO", "M.ICO", "Q.ICO", "Z.ICO"};
    EXPECT_EQ(names, std::vector<std::string>(all.begin(), all.begin() + capacity));
  }
}

}  // namespace
