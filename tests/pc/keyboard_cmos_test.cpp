// The keyboard buffer, the CMOS through its ports and the diskette types it holds.
#include <gtest/gtest.h>

#include "pc/cmos.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "tests/support/test_pc.h"

namespace {

TEST(Keyboard, KeysComeOutInOrderAndExtendedKeysAsTwo) {
  pc::Keyboard k;
  EXPECT_FALSE(k.HasKey());
  // Reading an empty buffer gives no value instead of waiting for a key.
  EXPECT_EQ(k.ReadChar(), std::nullopt);
  // An ordinary key yields its character alone and its scan code is dropped; with character 0,
  // ReadChar gives the 0 and then the scan code. Four keys thus make six values.
  k.Push('a', 0x1E);
  k.Push(0, 0x48);  // up arrow
  k.Push(13, 0x1C);
  k.Push(0, 0x3B);  // F1
  std::vector<int> got;
  while (k.HasKey()) got.push_back(*k.ReadChar());
  EXPECT_EQ(got, (std::vector<int>{'a', 0, 0x48, 13, 0, 0x3B}));
  EXPECT_EQ(k.ReadChar(), std::nullopt);
}

TEST(Keyboard, TheScanCodeOfAnExtendedKeyIsStillWaitingAfterItsZero) {
  pc::Keyboard k;
  k.Push(0, 0x50);
  EXPECT_EQ(k.ReadChar(), 0);
  EXPECT_TRUE(k.HasKey());
  // A key pushed between the two halves must not come out before the scan code still owed.
  k.Push('x', 0x2D);
  EXPECT_EQ(k.ReadChar(), 0x50);
  EXPECT_EQ(k.ReadChar(), 'x');
  EXPECT_FALSE(k.HasKey());
}

TEST(Cmos, RegisterTenThroughThePorts) {
  pc::Cmos cmos(0x44);
  pc::PortBus bus;
  bus.Map(0x70, cmos);
  bus.Map(0x71, cmos);
  // Port 70h selects a register and 71h reads or writes it; the choice holds until 70h is written
  // again.
  bus.Out(0x70, 0x10);
  EXPECT_EQ(bus.In(0x71), 0x44);
  // 90h without bit 7 is 10h.
  bus.Out(0x70, 0x90);  // bit 7 masks NMI; the register is the same
  EXPECT_EQ(bus.In(0x71), 0x44);
  bus.Out(0x70, 0x11);
  EXPECT_EQ(bus.In(0x71), 0);
  // Written while register 11h is selected, so register 10h must still hold 44h afterwards.
  bus.Out(0x71, 0x5A);
  EXPECT_EQ(bus.In(0x71), 0x5A);
  bus.Out(0x70, 0x10);
  EXPECT_EQ(bus.In(0x71), 0x44);
}

TEST(Cmos, DisketteTypesOfEachConfiguration) {
  struct Case {
    std::vector<pc::DriveMapping> drives;
    uint8_t types;
  };
  const pc::DriveMapping a{'A', {}, true, false}, b{'B', "/tmp", true, false}, c{'C', "/tmp", false, false};
  // The same letter without the diskette flag: the letter alone doesn't make a diskette drive.
  const pc::DriveMapping a_hard{'A', "/tmp", false, false};
  // Drive A fills the high four bits and B the low four, so 40h and 04h together give 44h; C adds
  // nothing.
  for (const Case& k : {Case{{}, 0x00}, Case{{c}, 0x00}, Case{{a, c}, 0x40}, Case{{b, c}, 0x04}, Case{{a, b}, 0x44},
                        Case{{a_hard}, 0x00}}) {
    pc::DosConfig config;
    config.drives = k.drives;
    EXPECT_EQ(pc::DisketteTypes(config), k.types) << k.drives.size();
  }
}

TEST(Cmos, TheMachineAnswersWithItsDiskettes) {
  pc::MachineConfig config;
  config.dos.drives.push_back({'A', {}, true, false});
  testing_support::TestPc t(config);
  // Asks through the machine's own ports, so this also covers the way from the configuration to
  // the CMOS.
  t.machine.ports.Out(0x70, 0x10);
  EXPECT_EQ(t.machine.ports.In(0x71), 0x40);
}

}  // namespace

namespace {

// As the BIOS's ring of 16 words, the buffer holds 15 keys; the 16th is lost until the
// program reads one.
TEST(Keyboard, HoldsFifteenKeysAheadAndDropsTheRest) {
  pc::Keyboard k;
  // The keys differ only in their characters, which is enough because ReadChar drops the scan code
  // of an ordinary key.
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(k.Push(static_cast<uint8_t>('a' + i), 0x1E));
  EXPECT_FALSE(k.Push('z', 0x2C));
  // One key read frees one place. The refused 'z' was not kept, so it appears once below, after
  // 'o'.
  EXPECT_EQ(k.ReadChar(), 'a');
  EXPECT_TRUE(k.Push('z', 0x2C));
  std::string rest;
  while (k.HasKey()) rest += static_cast<char>(*k.ReadChar());
  EXPECT_EQ(rest, "bcdefghijklmnoz");
}

}  // namespace
