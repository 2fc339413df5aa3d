// Opening a file again a moment after a look at its directory or a close: the file
// pointer kept by the handle, the size a seek from the end finds, and the sharing of
// the handles still open.
#include <gtest/gtest.h>

#include <string>

#include "tests/dos/dos_calls.h"

namespace {

using dos_test::DosCalls;
using dos_test::Hd;
using dos_test::InMemory;
using dos_test::MemoryDir;

class DosReopen : public ::testing::Test {
 protected:
  DosReopen() : dos(InMemory({Hd('C', dir.drive)})) {}

  // The size of `name` as a program asks for it: open, seek to the end, close.
  int32_t SizeOf(const std::string& name) {
    const pc::Regs r = dos.Open(name, 0x00);
    if (r.carry()) return -static_cast<int32_t>(r.ax);
    const pc::Regs end = dos.Seek(r.ax, 2, 0);
    dos.Close(r.ax);
    return static_cast<int32_t>((uint32_t{end.dx} << 16) | end.ax);
  }
  std::string Contents(const std::string& name) { return dos.Contents(name); }

  MemoryDir dir;
  DosCalls dos;
};

TEST_F(DosReopen, ASizeThenTheContentsAsAnIconIsRead) {
  dir.Write("A.ICO", "contents");
  EXPECT_EQ(SizeOf("A.ICO"), 8);
  EXPECT_EQ(Contents("A.ICO"), "contents");
  EXPECT_EQ(SizeOf("A.ICO"), 8);
}

TEST_F(DosReopen, ASeekFromTheEndFindsWhatEveryHandleWrote) {
  dir.Write("A.ICO", "0123456789");
  const uint16_t reader = dos.Open("A.ICO", 0x40).ax;
  const uint16_t writer = dos.Open("A.ICO", 0x41).ax;
  EXPECT_EQ(dos.Seek(reader, 2, 0).ax, 10);
  dos.Seek(writer, 2, 0);
  dos.Write(writer, "abcde");
  EXPECT_EQ(dos.Seek(reader, 2, 0).ax, 15);
  EXPECT_EQ(dos.Seek(writer, 2, -1).ax, 14);
  dos.Seek(writer, 0, 4);
  dos.Write(writer, "");  // the end at 4
  EXPECT_EQ(dos.Seek(reader, 2, 0).ax, 4);
  EXPECT_EQ(DosCalls::Err(dos.Seek(reader, 2, -5)), 1);  // before the start
  EXPECT_EQ(dos.Seek(reader, 1, 0).ax, 4);  // a refused seek leaves the pointer
  dos.Close(reader);
  dos.Close(writer);
  EXPECT_EQ(Contents("A.ICO"), "0123");
}

TEST_F(DosReopen, WhatTheDosWroteShowsAtTheNextOpenAtOnce) {
  dir.Write("A.ICO", "old");
  EXPECT_EQ(Contents("A.ICO"), "old");
  const uint16_t h = dos.Open("A.ICO", 0x01).ax;
  dos.Write(h, "new!");
  dos.Close(h);
  EXPECT_EQ(SizeOf("A.ICO"), 4);
  EXPECT_EQ(Contents("A.ICO"), "new!");
  ASSERT_FALSE(dos.Delete("A.ICO").carry());
  EXPECT_EQ(Contents("A.ICO"), "error 2");
}

TEST_F(DosReopen, AReopenRightAfterACloseHonoursTheSharingOfOpenHandles) {
  dir.Write("A.ICO", "a");
  const uint16_t reader = dos.Open("A.ICO", 0x40).ax;
  EXPECT_EQ(Contents("A.ICO"), "a");
  EXPECT_EQ(DosCalls::Err(dos.Open("A.ICO", 0x30)), 32);  // would deny the open reader
  dos.Close(reader);
  EXPECT_EQ(Contents("A.ICO"), "a");
  const pc::Regs denier = dos.Open("A.ICO", 0x30);
  ASSERT_FALSE(denier.carry());
  EXPECT_EQ(DosCalls::Err(dos.Open("A.ICO", 0x40)), 32);
}

}  // namespace
