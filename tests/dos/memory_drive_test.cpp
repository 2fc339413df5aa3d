// The memory drive under DOS: the same answers as a host directory for the cases the
// DOS relies on, created files out of sight until their close, its room, and links.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pc/dos/faults.h"
#include "pc/dos/memory_drive.h"
#include "tests/dos/dos_calls.h"

namespace {

using dos_test::DosCalls;
using dos_test::Hd;
using dos_test::InMemory;
using pc::dos::MemoryDrive;

// Each test acts on a MemoryDrive mounted as C: through DOS calls, then compares what the calls
// answered with what the drive itself holds, read by Contents and unfinished_creates. The fixture
// and the DosCalls object work on the same drive, so a test can change its room, links or presence
// behind the DOS's back. A create must be closed before its result is checked, because the close
// is what makes the name or drops it.
class MemoryDriveTest : public ::testing::Test {
 protected:
  MemoryDriveTest() : drive(std::make_shared<MemoryDrive>()) {
    drive->AddFile("A.ICO", std::string(766, 'a'));
    drive->AddFile("long name.ico", "long");
    // Mode 0444 has no write bit, which the listing test expects back as the read-only attribute;
    // the time is passed only to reach that argument.
    drive->AddFile("ICONS/B.ICO", "bee", MemoryDrive::kDefaultTime_s, 0444);
    // '.' sorts just before '/', so this name falls between "ICONS" and "ICONS/B.ICO", where a
    // rename working on a sorted range could wrongly take it along.
    drive->AddFile("ICONS.TXT", "sibling");
    dos = std::make_unique<DosCalls>(InMemory({Hd('C', drive)}));
  }
  // Runs before the members are destroyed, so it covers the calls a test made but not what tearing
  // down `dos` does.
  ~MemoryDriveTest() override { EXPECT_EQ(drive->misuse(), ""); }
  std::shared_ptr<MemoryDrive> drive;
  std::unique_ptr<DosCalls> dos;
};

TEST_F(MemoryDriveTest, ListsWithDosNamesAndAttributes) {
  const auto found = dos->FindAll("C:\\*.*", 0x10);
  std::vector<std::string> names;
  for (const auto& f : found) names.push_back(f.name);
  // The alias drops the space, keeps six upper-cased characters and adds "~1": "long name" gives
  // LONGNA~1. The indexes below depend on this order.
  EXPECT_EQ(names, (std::vector<std::string>{"A.ICO", "ICONS", "ICONS.TXT", "LONGNA~1.ICO"}));
  EXPECT_EQ(found[0].size, 766u);
  EXPECT_EQ(found[1].attribute, 0x10);
  const auto inner = dos->FindAll("C:\\ICONS\\*.*", 0x10);
  ASSERT_EQ(inner.size(), 3u);  // ".", "..", B.ICO
  EXPECT_EQ(inner[2].name, "B.ICO");
  EXPECT_EQ(inner[2].attribute & 0x01, 0x01);  // read-only
}

TEST_F(MemoryDriveTest, ACreateShowsOnlyAtItsClose) {
  pc::Regs r = dos->Create("C:\\NEW.ICO");
  ASSERT_FALSE(r.carry());
  const uint16_t h = r.ax;
  EXPECT_EQ(dos->Write(h, "fresh").ax, 5);
  // Until the close, the new name is missing both from the drive and from a DOS search, and only
  // the counter shows it.
  EXPECT_EQ(drive->Contents("NEW.ICO"), std::nullopt);
  EXPECT_EQ(dos->Names("C:\\NEW.ICO", 0), std::vector<std::string>{});
  EXPECT_EQ(drive->unfinished_creates(), 1u);
  EXPECT_FALSE(dos->Close(h).carry());
  EXPECT_EQ(drive->Contents("NEW.ICO"), "fresh");
  EXPECT_EQ(drive->unfinished_creates(), 0u);
}

TEST_F(MemoryDriveTest, ACreateOverAFileReplacesItWholeAtTheClose) {
  const uint16_t h = dos->Create("C:\\A.ICO").ax;
  dos->Write(h, "new");
  EXPECT_EQ(drive->Contents("A.ICO"), std::string(766, 'a'));
  dos->Close(h);
  EXPECT_EQ(drive->Contents("A.ICO"), "new");
}

TEST_F(MemoryDriveTest, CreateNewRefusesATakenName) {
  // Function 5Bh fails with 80, file exists, where the plain create above replaces the file.
  EXPECT_EQ(DosCalls::Err(dos->WithName(0x5B00, "C:\\A.ICO")), 80);
}

TEST_F(MemoryDriveTest, AFailedWriteLeavesTheNameAsItWas) {
  struct FailWrites : pc::dos::HostFaults {
    // Only writes fail, so the create still succeeds and the error first appears at Write.
    int Before(pc::dos::HostChange call) override { return call == pc::dos::HostChange::kWrite ? EIO : kProceed; }
  } faults;
  // The drive is given a pointer to `faults`, which is declared first and so outlives it.
  auto faulty = std::make_shared<MemoryDrive>(&faults);
  faulty->AddFile("A.ICO", "old");
  DosCalls calls(InMemory({Hd('C', faulty)}));
  const uint16_t h = calls.Create("C:\\A.ICO").ax;
  EXPECT_TRUE(calls.Write(h, "new").carry());
  // The close fails too, so a program that ignored the write's result still learns that nothing
  // was saved.
  EXPECT_TRUE(calls.Close(h).carry());
  EXPECT_EQ(faulty->Contents("A.ICO"), "old");
  EXPECT_EQ(faulty->unfinished_creates(), 0u);
  // The fixture's destructor checks only its own drive, so this one is checked here.
  EXPECT_EQ(faulty->misuse(), "");
}

TEST_F(MemoryDriveTest, AWriteBeyondTheRoomIsShort) {
  // Three bytes are free of 1000, so a write of five takes three and returns with carry clear; DOS
  // reports a full disk by the count.
  drive->SetRoom(3, 1000);
  const uint16_t h = dos->Create("C:\\BIG.ICO").ax;
  const pc::Regs r = dos->Write(h, "12345");
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 3);
  // A short write fails the create: the name is not made.
  EXPECT_TRUE(dos->Close(h).carry());
  EXPECT_EQ(drive->Contents("BIG.ICO"), std::nullopt);
}

TEST_F(MemoryDriveTest, FreeSpaceReportsTheRoom) {
  drive->SetRoom(64 * 512 * 10, 64 * 512 * 100);
  const pc::Regs r = dos->Call(0x3603);
  // A cluster is 64 sectors of 512 bytes, 32768 in all, so 327680 free bytes are 10 clusters and
  // 3276800 in total are 100.
  EXPECT_EQ(r.ax, 64);
  EXPECT_EQ(r.bx, 10);
  EXPECT_EQ(r.cx, 512);
  EXPECT_EQ(r.dx, 100);
}

TEST_F(MemoryDriveTest, RenameMovesADirectoryWithWhatItHolds) {
  EXPECT_FALSE(dos->Rename("C:\\ICONS", "C:\\MOVED").carry());
  EXPECT_EQ(drive->Contents("MOVED/B.ICO"), "bee");
  EXPECT_EQ(drive->Contents("ICONS.TXT"), "sibling");  // a name that sorts between stays
  // A rename onto an existing file is refused with 5, access denied, and does not replace it.
  EXPECT_EQ(DosCalls::Err(dos->Rename("C:\\A.ICO", "C:\\ICONS.TXT")), 5);
}

// As on a host directory, where the hidden file moves with the directory but the
// close looks for it where it was made.
TEST_F(MemoryDriveTest, ACreateWhoseDirectoryMovedFailsAtItsCloseAndLeavesNothing) {
  const uint16_t h = dos->Create("C:\\ICONS\\NEW.ICO").ax;
  dos->Write(h, "new");
  // The pending create does not block the rename; it only loses its place, which shows at the
  // close.
  EXPECT_FALSE(dos->Rename("C:\\ICONS", "C:\\MOVED").carry());
  EXPECT_TRUE(dos->Close(h).carry());
  EXPECT_EQ(drive->Contents("MOVED/NEW.ICO"), std::nullopt);
  EXPECT_EQ(drive->Contents("ICONS/NEW.ICO"), std::nullopt);
  EXPECT_EQ(drive->unfinished_creates(), 0u);
}

TEST_F(MemoryDriveTest, DeleteRefusesAnOpenFileAndRemovesAClosedOne) {
  const uint16_t h = dos->Open("C:\\A.ICO", 0x40).ax;  // deny none
  EXPECT_EQ(DosCalls::Err(dos->Delete("C:\\A.ICO")), 5);  // a file a handle holds stays
  dos->Close(h);
  EXPECT_FALSE(dos->Delete("C:\\A.ICO").carry());
  EXPECT_EQ(drive->Contents("A.ICO"), std::nullopt);
  // Error 2, file not found, because the directory is still there; a drive that is gone gives 3
  // instead.
  EXPECT_EQ(DosCalls::Err(dos->Open("C:\\A.ICO", 0)), 2);
}

TEST_F(MemoryDriveTest, LinksAreFollowedOnlyWhileTheyStayInside) {
  struct Case {
    const char* link;
    const char* target;
    bool listed;
  };
  // A target is resolved from the link's own directory, so "../A.ICO" stays inside from ICONS but
  // not from the root.
  const Case cases[] = {
      {"IN.ICO", "ICONS/B.ICO", true},
      {"ICONS/UP.ICO", "../A.ICO", true},
      {"OUT.ICO", "../A.ICO", false},  // climbs above the drive's directory
      {"ABS.ICO", "/etc/passwd", false},
      {"LOOP.ICO", "LOOP.ICO", false},
      {"NONE.ICO", "MISSING.ICO", false},
  };
  for (const Case& c : cases) drive->AddLink(c.link, c.target);
  for (const Case& c : cases) {
    std::string dos_path = std::string("C:\\") + c.link;
    for (char& ch : dos_path)
      if (ch == '/') ch = '\\';
    // Search and open must agree: a link that is not followed is neither listed nor opened.
    EXPECT_EQ(dos->Names(dos_path, 0).size(), c.listed ? 1u : 0u) << c.link;
    EXPECT_EQ(dos->Open(dos_path, 0).carry(), !c.listed) << c.link;
  }
}

TEST_F(MemoryDriveTest, ADriveThatWentAwayHasNoPath) {
  drive->SetPresent(false);
  EXPECT_EQ(DosCalls::Err(dos->Open("C:\\A.ICO", 0)), 3);
}

}  // namespace
