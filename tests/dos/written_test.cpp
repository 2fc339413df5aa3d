// What a change through a handle shows in the listing right after it: a write, a
// truncation, a new time or a create over the file show at once under the file's
// name and under every other name it has in the directory (a hard link), while the
// other entries list as they are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Found;
using dos_test::Hd;

// 1990-06-15 10:20:30, as DOS packs it.
constexpr uint16_t kTime = (10 << 11) | (20 << 5) | 15;
constexpr uint16_t kDate = ((1990 - 1980) << 9) | (6 << 5) | 15;

struct Change {
  const char* what;
  // Changes the file `name` through DOS.
  std::function<void(DosCalls&, const std::string& name)> make;
  // What the listing then shows of it.
  std::function<void(const Found&)> expect;
};

void PrintTo(const Change& change, std::ostream* os) { *os << change.what; }

uint16_t OpenForWriting(DosCalls& dos, const std::string& name) {
  const pc::Regs r = dos.Open(name, 2);
  EXPECT_EQ(DosCalls::Err(r), 0) << name;
  return r.ax;
}

const Change kChanges[] = {
    {"write",
     [](DosCalls& dos, const std::string& name) {
       const uint16_t h = OpenForWriting(dos, name);
       dos.Write(h, "0123456789");
       dos.Close(h);
     },
     [](const Found& f) { EXPECT_EQ(f.size, 10u); }},
    {"write of no bytes",
     [](DosCalls& dos, const std::string& name) {
       const uint16_t h = OpenForWriting(dos, name);
       dos.Seek(h, 0, 2);
       dos.Write(h, "");
       dos.Close(h);
     },
     [](const Found& f) { EXPECT_EQ(f.size, 2u); }},
    {"new time",
     [](DosCalls& dos, const std::string& name) {
       const uint16_t h = OpenForWriting(dos, name);
       EXPECT_EQ(DosCalls::Err(dos.FileTime(h, 1, kTime, kDate)), 0);
       dos.Close(h);
     },
     [](const Found& f) {
       EXPECT_EQ(f.time, kTime);
       EXPECT_EQ(f.date, kDate);
     }},
    {"create over it",
     [](DosCalls& dos, const std::string& name) {
       const pc::Regs r = dos.Create(name);
       EXPECT_EQ(DosCalls::Err(r), 0);
       dos.Close(r.ax);
     },
     // The name takes a new file in one step; another name of the old file keeps it.
     [](const Found& f) { EXPECT_EQ(f.size, f.name == "L.ICO" ? 8u : 0u); }},
};

class DosWritten : public testing::TestWithParam<Change> {};

TEST_P(DosWritten, ShowsAtOnceUnderEveryNameOfTheFile) {
  testing_support::TempDir dir;
  dir.Write("A.ICO", "aaaa");
  dir.Write("B.ICO", "bbbbbbbb");
  dir.Write("C.ICO", "cccccccc");
  ASSERT_EQ(link((dir.path() / "B.ICO").c_str(), (dir.path() / "L.ICO").c_str()), 0);
  DosCalls dos(Config({Hd('C', dir.path())}));
  // The first listing reads every status; the next ones may go by them.
  ASSERT_EQ(dos.FindAll("*.ICO", 0).size(), 4u);

  // B.ICO has a second name, L.ICO; C.ICO has only its own.
  GetParam().make(dos, "C:\\B.ICO");
  GetParam().make(dos, "C:\\C.ICO");
  const auto found = dos.FindAll("*.ICO", 0);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].name, "A.ICO");
  EXPECT_EQ(found[0].size, 4u);
  for (size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(found[i].name);
    GetParam().expect(found[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, DosWritten, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.what))
                             if (c != ' ') name.push_back(c);
                           return name;
                         });

}  // namespace
