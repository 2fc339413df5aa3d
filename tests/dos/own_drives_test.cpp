// Drives handed over whole (DosConfig::own_drives): each is a place of its own, never
// taken for another letter's directory, as host drives on one directory are.
#include <gtest/gtest.h>

#include <memory>

#include "pc/dos/memory_drive.h"
#include "tests/dos/dos_calls.h"

namespace {

using dos_test::DosCalls;
using pc::dos::MemoryDrive;

TEST(OwnDrives, TwoMemoryDrivesAreTwoPlaces) {
  auto c = std::make_shared<MemoryDrive>();
  auto d = std::make_shared<MemoryDrive>();
  c->AddFile("A.ICO", "on c");
  d->AddFile("A.ICO", "on d");
  DosCalls dos(dos_test::InMemory({dos_test::Hd('C', c), dos_test::Hd('D', d)}));
  // The canonical name keeps the letter it was asked by.
  EXPECT_EQ(dos.Canonical("D:\\A.ICO"), "D:\\A.ICO");
  EXPECT_EQ(dos.Canonical("C:\\A.ICO"), "C:\\A.ICO");
  // A listing of C: read before a create on D: still serves, and shows no D: file.
  EXPECT_EQ(dos.Names("C:\\*.*", 0), std::vector<std::string>{"A.ICO"});
  const uint16_t h = dos.Create("D:\\NEW.ICO").ax;
  dos.Close(h);
  EXPECT_EQ(dos.Names("C:\\*.*", 0), std::vector<std::string>{"A.ICO"});
  EXPECT_EQ(dos.Names("D:\\*.*", 0), (std::vector<std::string>{"A.ICO", "NEW.ICO"}));
  std::string got;
  const uint16_t r = dos.Open("C:\\A.ICO", 0).ax;
  dos.Read(r, 10, &got);
  EXPECT_EQ(got, "on c");
  EXPECT_EQ(c->misuse(), "");
  EXPECT_EQ(d->misuse(), "");
}

}  // namespace
