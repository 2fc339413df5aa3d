// Opening a file again a moment after a look at its directory or a close: the file
// pointer kept by the handle, the size a seek from the end finds, and the changes
// another program makes between two opens.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Hd;
namespace fs = std::filesystem;

class DosReopen : public ::testing::Test {
 protected:
  DosReopen() : dos(Config({Hd('C', dir.path())})) {}

  // The size of `name` as a program asks for it: open, seek to the end, close.
  int32_t SizeOf(const std::string& name) {
    const pc::Regs r = dos.Open(name, 0x00);
    if (r.carry()) return -static_cast<int32_t>(r.ax);
    const pc::Regs end = dos.Seek(r.ax, 2, 0);
    dos.Close(r.ax);
    return static_cast<int32_t>((uint32_t{end.dx} << 16) | end.ax);
  }
  // The contents of `name`, or "error N".
  std::string Contents(const std::string& name) {
    const pc::Regs r = dos.Open(name, 0x00);
    if (r.carry()) return "error " + std::to_string(r.ax);
    std::string got;
    dos.Read(r.ax, 1000, &got);
    dos.Close(r.ax);
    return got;
  }
  // Past the moment in which a view or a closed file serves again without a look.
  static void LetAMomentPass() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

  testing_support::TempDir dir;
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

TEST_F(DosReopen, AnotherProgramsChangesShowAtTheNextOpen) {
  dir.Write("A.ICO", "a");
  dir.Write("B.ICO", "b");
  EXPECT_EQ(Contents("A.ICO"), "a");
  // A name the view of a moment ago lacks is looked up afresh.
  dir.Write("NEW.ICO", "new");
  EXPECT_EQ(Contents("NEW.ICO"), "new");
  // An entry that the view shows but is gone, or is now a directory, answers as a
  // fresh look does.
  fs::remove(dir.path() / "B.ICO");
  EXPECT_EQ(Contents("B.ICO"), "error 2");
  fs::remove(dir.path() / "NEW.ICO");
  dir.MakeDir("NEW.ICO");
  EXPECT_EQ(Contents("NEW.ICO"), "error 5");
  // A file replaced or removed a while after its last close is found as it is now.
  LetAMomentPass();
  dir.Write("A.ICO.tmp", "replaced");
  fs::rename(dir.path() / "A.ICO.tmp", dir.path() / "A.ICO");
  EXPECT_EQ(Contents("A.ICO"), "replaced");
  LetAMomentPass();
  fs::remove(dir.path() / "A.ICO");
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
