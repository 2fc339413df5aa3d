// A pane's icon list following the program's own change in its directory without
// reading it again: after each change the list is the one a fresh reading gives, the
// empty directory's placeholder included; a list that holds only part of its
// directory is read anew instead.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "iconops/shared.h"
#include "panes/iconlist.h"
#include "panes/records.h"
#include "tests/iconops/desk.h"

namespace {

namespace fs = std::filesystem;
using iconops_test::Desk;
using iconops_test::SolidIcon;
using testing_support::TempDir;

// What a pane's list holds, names trimmed as the grid shows them.
struct Listed {
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  int16_t count = 0;
  int16_t noIcons = 0;
  friend bool operator==(const Listed&, const Listed&) = default;
};

void PrintTo(const Listed& l, std::ostream* os) {
  *os << l.count << " (noIcons " << l.noIcons << "):";
  for (size_t i = 0; i < l.names.size(); ++i) *os << " [" << l.names[i] << "] " << l.sizes[i];
}

Listed ListOf(const morvante::Pane& pane) {
  Listed l;
  for (const auto& n : pane.iconNames) l.names.push_back(morvante::TrimSpaces(n));
  l.sizes = pane.iconSizes.items();
  l.count = pane.iconCount;
  l.noIcons = pane.noIcons;
  return l;
}

void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

struct Change {
  const char* what;
  std::vector<std::string> before;  // the icons at the start, each of 766 bytes
  std::function<void(const fs::path&)> disk;  // what the change did on the disk
  std::string gone;                           // the icon that left ("" for none)
  std::string came;                           // the file that came ("" for none)
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

const Change kChanges[] = {
    {"a first icon into an empty folder", {}, [](const fs::path& d) { Put(d / "NEW.ICO", SolidIcon(2)); }, "",
     "C:\\NEW.ICO"},
    {"the only icon deleted", {"A.ICO"}, [](const fs::path& d) { fs::remove(d / "A.ICO"); }, "A.ICO", ""},
    {"one that sorts first", {"B.ICO", "C.ICO"}, [](const fs::path& d) { Put(d / "A.ICO", "x"); }, "",
     "C:\\A.ICO"},
    {"one that sorts between", {"A.ICO", "C.ICO"}, [](const fs::path& d) { Put(d / "B1.ICO", "xy"); },
     "", "C:\\B1.ICO"},
    {"one that sorts last", {"A.ICO", "B.ICO"}, [](const fs::path& d) { Put(d / "Z.ICO", "x"); }, "",
     "C:\\Z.ICO"},
    {"a copy over an icon of its name", {"A.ICO", "B.ICO"},
     [](const fs::path& d) { Put(d / "B.ICO", "shorter"); }, "", "C:\\B.ICO"},
    {"a name a prefix of another", {"AB.ICO", "ABC.ICO"}, [](const fs::path& d) { fs::remove(d / "AB.ICO"); },
     "AB.ICO", ""},
    {"a rename", {"A.ICO", "B.ICO", "C.ICO"},
     [](const fs::path& d) { fs::rename(d / "A.ICO", d / "D.ICO"); }, "A.ICO", "C:\\D.ICO"},
};

class PaneFollows : public testing::TestWithParam<Change> {};

TEST_P(PaneFollows, TheListIsTheOneAFreshReadingGives) {
  const Change& change = GetParam();
  TempDir c, d;
  for (const auto& name : change.before) c.Write(name, SolidIcon(2));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  change.disk(c.path());
  morvante::PaneAfterChange(desk.program, 1, change.gone, change.came);
  const Listed followed = ListOf(desk.pane(1));

  Desk fresh({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  EXPECT_EQ(followed, ListOf(fresh.pane(1)));
}

INSTANTIATE_TEST_SUITE_P(Changes, PaneFollows, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(PaneFollows, AListThatHoldsOnlyPartOfItsDirectoryIsNotChangedInPlace) {
  TempDir c, d;
  c.Write("A.ICO", SolidIcon(2));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  desk.pane(1).iconListCut = true;
  morvante::DirEntryRecord came{};
  came.size = 766;
  came.name.fill(' ');
  const std::string name = "B.ICO";
  std::copy(name.begin(), name.end(), came.name.begin());
  EXPECT_FALSE(morvante::ChangeIconList(desk.program, 1, "", &came));
  EXPECT_EQ(desk.pane(1).iconCount, 1);
  desk.pane(1).iconListCut = false;
  EXPECT_TRUE(morvante::ChangeIconList(desk.program, 1, "", &came));
  EXPECT_EQ(desk.pane(1).iconCount, 2);
}

}  // namespace
