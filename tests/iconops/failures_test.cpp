// Drags that fail: a write-protected drive, a full disk that cuts a copy short, a source
// that another program took away, a destination directory that vanished, a move whose
// source cannot be deleted. Nothing the user did not ask to lose is lost, the cue plays,
// and both panes show what the disk holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "iconops/iconops.h"
#include "tests/iconops/desk.h"

namespace {

namespace fs = std::filesystem;
using iconops_test::Desk;
using iconops_test::FilesIn;
using iconops_test::kLeft;
using iconops_test::kRight;
using iconops_test::ReadFile;
using iconops_test::SolidIcon;
using testing_support::TempDir;
using V = std::vector<std::string>;

// DOS as the machine has it, but every write of more than one byte stores only half of
// its bytes, as on a disk that has just filled up.
void FillTheDisk(Desk& desk) {
  auto& machine = desk.machine;
  const auto handler = machine.interrupts.AddHandler([&machine](pc::Regs& r) {
    const bool write = r.ah() == 0x40 && r.cx > 1;
    if (write) r.cx = static_cast<uint16_t>(r.cx / 2);
    machine.dos.Handle(r);
  });
  machine.interrupts.SetVector(0x21, handler);
}

// The warning cue is the last thing played.
bool EndsWithTheCue(const std::vector<pc::Tone>& tones) {
  const auto cue = iconops_test::Cue4();
  return tones.size() >= cue.size() &&
         std::equal(cue.begin(), cue.end(), tones.end() - static_cast<std::ptrdiff_t>(cue.size()));
}

// A drag of the first icon from the left pane (C:\) into the right one (D:\ or below),
// answering Y should the prompt come.
bool DragFromLeft(Desk& desk, uint8_t button) {
  desk.HeldDrag(400, 300, 40, 130, button);
  desk.PressAt(2.5, 318, 283, kLeft);
  return desk.Run([&](morvante::Program& p) {
    desk.AwaitPress(button);
    morvante::DragIcon(p, 1, 40, 130, button);
  });
}

TEST(FailedDrag, AFullDiskLeavesNoPartOfTheCopyAndLosesNoFile) {
  struct Case {
    uint8_t button;
    bool existing;
  } cases[] = {{kLeft, false}, {kRight, false}, {kLeft, true}, {kRight, true}};
  for (const auto& k : cases) {
    TempDir c, d;
    const std::string big(40000, 'x');  // three blocks of the copy
    c.Write("B.ICO", big);
    if (k.existing) d.Write("B.ICO", SolidIcon(12));
    Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
    FillTheDisk(desk);
    const std::string trace = std::string(k.button == kLeft ? "copy" : "move") + (k.existing ? " over a file" : "");
    ASSERT_TRUE(DragFromLeft(desk, k.button)) << trace;

    EXPECT_EQ(ReadFile(c.path() / "B.ICO"), big) << trace;
    EXPECT_EQ(FilesIn(c.path()), V{"B.ICO"}) << trace;
    if (k.existing) {
      EXPECT_EQ(FilesIn(d.path()), V{"B.ICO"}) << trace;
      EXPECT_EQ(ReadFile(d.path() / "B.ICO"), SolidIcon(12)) << trace;
    } else {
      EXPECT_TRUE(FilesIn(d.path()).empty()) << trace;
    }
    // The cue comes after the prompt's note, if the prompt came.
    auto tones = desk.host.tones();
    if (k.existing) tones.erase(tones.begin(), tones.begin() + 2);
    EXPECT_EQ(tones, iconops_test::Cue4()) << trace;
    EXPECT_EQ(desk.pane(1).iconCount, 1);
    EXPECT_EQ(desk.pane(2).noIcons, k.existing ? 0 : 1);
  }
}

TEST(FailedDrag, AWriteProtectedDestinationKeepsTheMovedFileWhereItWas) {
  TempDir c, d;
  c.Write("A.ICO", SolidIcon(2));
  Desk desk({{'C', c.path()}, {'D', d.path(), true}}, "C:\\", "D:\\");
  ASSERT_TRUE(DragFromLeft(desk, kRight));
  EXPECT_EQ(FilesIn(c.path()), V{"A.ICO"});
  EXPECT_TRUE(FilesIn(d.path()).empty());
  EXPECT_EQ(desk.host.tones(), iconops_test::Cue4());
  EXPECT_EQ(desk.Pixel(33, 115), 2);
}

TEST(FailedDrag, ASourceRemovedSinceTheListingGivesTheCueAndBothPanesShowTheTruth) {
  for (const uint8_t button : {kLeft, kRight}) {
    TempDir c, d;
    c.Write("A.ICO", SolidIcon(2));
    Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
    fs::remove(c.path() / "A.ICO");
    ASSERT_TRUE(DragFromLeft(desk, button));
    EXPECT_TRUE(FilesIn(d.path()).empty());
    EXPECT_EQ(desk.host.tones(), iconops_test::Cue4());
    EXPECT_EQ(desk.pane(1).noIcons, 1);
    EXPECT_EQ(desk.Pixel(33, 115), 15);  // the icon is gone from the left pane too
  }
}

TEST(FailedDrag, ADestinationDirectoryThatVanishedGivesTheCueAndAnEmptyPane) {
  TempDir c, d;
  c.Write("A.ICO", SolidIcon(2));
  d.Write("SUB/X.ICO", SolidIcon(9));
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\SUB");
  ASSERT_EQ(desk.pane(2).iconCount, 1);
  fs::remove_all(d.path() / "SUB");
  ASSERT_TRUE(DragFromLeft(desk, kRight));
  EXPECT_EQ(FilesIn(c.path()), V{"A.ICO"});
  EXPECT_TRUE(FilesIn(d.path()).empty());
  EXPECT_EQ(desk.host.tones(), iconops_test::Cue4());
  EXPECT_EQ(desk.pane(2).noIcons, 1);
}

TEST(FailedDrag, AFileOfTheNameThatAppearedSinceTheListingIsNotOverwritten) {
  // The pane does not list it, so no prompt asks; the copy must not take its place.
  // (The same holds for a hidden file of that name.)
  TempDir c, d;
  c.Write("A.ICO", SolidIcon(2));
  d.Write("A.ICO", "precious");
  Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
  // Listed before the file appeared, as when another program writes it meanwhile.
  desk.pane(2).iconCount = 1;
  desk.pane(2).noIcons = 1;
  desk.pane(2).iconNames = {std::string(12, '\0')};
  ASSERT_TRUE(DragFromLeft(desk, kRight));
  EXPECT_EQ(ReadFile(d.path() / "A.ICO"), "precious");
  EXPECT_EQ(FilesIn(c.path()), V{"A.ICO"});
  EXPECT_EQ(FilesIn(d.path()), V{"A.ICO"});
  EXPECT_EQ(desk.host.tones(), iconops_test::Cue4());
}

TEST(FailedDrag, AFileThatTookThePlaceOfTheOneThePromptShowedStays) {
  // Another program puts its own icon under the name while the prompt waits for Y.
  for (const uint8_t button : {kLeft, kRight}) {
    TempDir c, d;
    c.Write("A.ICO", SolidIcon(2));
    d.Write("A.ICO", SolidIcon(9));
    Desk desk({{'C', c.path()}, {'D', d.path()}}, "C:\\", "D:\\");
    const double swap_at = desk.Now() + 2.0;  // the prompt shows; Y comes at 2.5 s
    bool swapped = false;
    desk.host.on_wait = [&](double now) {
      if (swapped || now < swap_at) return;
      swapped = true;
      const auto theirs = d.Write("theirs.tmp", SolidIcon(12));
      fs::last_write_time(theirs, fs::last_write_time(theirs) - std::chrono::hours(24));
      fs::rename(theirs, d.path() / "A.ICO");
    };
    ASSERT_TRUE(DragFromLeft(desk, button));
    ASSERT_TRUE(swapped);
    EXPECT_EQ(ReadFile(d.path() / "A.ICO"), SolidIcon(12));
    EXPECT_EQ(ReadFile(c.path() / "A.ICO"), SolidIcon(2));
    EXPECT_EQ(FilesIn(d.path()), V{"A.ICO"});
    EXPECT_TRUE(EndsWithTheCue(desk.host.tones()));
  }
}

TEST(FailedDrag, AMoveWhoseSourceCannotBeDeletedChangesNothingAndGivesTheCue) {
  // A write-protected source drive, and a read-only file, which DOS refuses to delete;
  // onto a free name (the copy is taken away again) and over a file answered Y (the
  // move stops before the copy).
  for (const bool protectedDrive : {true, false}) {
    for (const bool over : {false, true}) {
      const std::string trace = std::string(protectedDrive ? "write-protected drive" : "read-only file") +
                                (over ? ", over a file" : ", onto a free name");
      TempDir c, d;
      const auto source = c.Write("A.ICO", SolidIcon(2));
      if (!protectedDrive) fs::permissions(source, fs::perms::owner_read);
      if (over) d.Write("A.ICO", SolidIcon(9));
      Desk desk({{'C', c.path(), protectedDrive}, {'D', d.path()}}, "C:\\", "D:\\");
      ASSERT_TRUE(DragFromLeft(desk, kRight)) << trace;
      EXPECT_EQ(FilesIn(c.path()), V{"A.ICO"}) << trace;
      EXPECT_EQ(ReadFile(c.path() / "A.ICO"), SolidIcon(2)) << trace;
      EXPECT_EQ(FilesIn(d.path()), over ? V{"A.ICO"} : V{}) << trace;
      if (over) {
        EXPECT_EQ(ReadFile(d.path() / "A.ICO"), SolidIcon(9)) << trace;
      }
      EXPECT_TRUE(EndsWithTheCue(desk.host.tones())) << trace;
      EXPECT_EQ(desk.Pixel(33, 115), 2) << trace;
      EXPECT_EQ(desk.Pixel(348, 115), over ? 12 : 15) << trace;
    }
  }
}

}  // namespace
