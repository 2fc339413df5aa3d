// The runtime's sequential files on the virtual DOS: output buffered and written in
// blocks, input read in blocks to the end, the file table's numbers, and the errors.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/test_pc.h"

namespace {

using platform::FileError;
using testing_support::TempDir;
using testing_support::TestPc;

pc::MachineConfig OnDrive(const TempDir& dir) {
  pc::MachineConfig config;
  config.dos.drives.push_back(pc::DriveMapping{'C', dir.path(), false, false});
  return config;
}

using testing_support::ReadFile;

TEST(Files, OutputGoesToDosInBlocksAndInputComesBackToTheEnd) {
  TempDir dir;
  TestPc t(OnDrive(dir));
  platform::Files files(t.pf.bridge);
  std::string content;
  for (int i = 0; i < 1300; ++i) content.push_back(static_cast<char>(i * 7));
  int out = 0;
  ASSERT_EQ(files.OpenOutput("BIG.DAT", out), FileError::kNone);
  for (size_t at = 0; at < content.size(); at += 100)
    ASSERT_EQ(files.Write(out, std::string_view(content).substr(at, 100)), FileError::kNone);
  // Two full blocks are on disk, in the file that takes the name at the close; the
  // rest waits for the close.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BIG.DAT"));
  std::vector<std::filesystem::path> made;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) made.push_back(entry.path());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(made[0]), 1024u);
  ASSERT_EQ(files.Close(out), FileError::kNone);
  EXPECT_EQ(ReadFile(dir.path() / "BIG.DAT"), content);

  int in = 0;
  ASSERT_EQ(files.OpenInput("BIG.DAT", in), FileError::kNone);
  // The number of a closed file is given out again.
  EXPECT_EQ(in, out);
  std::string read, block;
  do {
    ASSERT_EQ(files.Read(in, block), FileError::kNone);
    EXPECT_LE(block.size(), platform::Files::kBlock);
    read += block;
  } while (!block.empty());
  EXPECT_EQ(read, content);
  EXPECT_EQ(files.Close(in), FileError::kNone);
}

TEST(Files, RefusesWhatTheFileTableOrDosRefuses) {
  TempDir dir;
  TestPc t(OnDrive(dir));
  platform::Files files(t.pf.bridge);
  int n = 0;
  EXPECT_EQ(files.OpenInput("NONE.DAT", n), FileError::kPathFileAccess);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(files.OpenOutput("NODIR\\A.DAT", n), FileError::kPathFileAccess);
  ASSERT_EQ(files.OpenOutput("A.DAT", n), FileError::kNone);
  std::string block;
  EXPECT_EQ(files.Read(n, block), FileError::kPathFileAccess);
  EXPECT_EQ(files.Write(n + 1, "x"), FileError::kPathFileAccess);
  // A second file gets the next number; closing every file drops what was not written.
  int m = 0;
  ASSERT_EQ(files.OpenOutput("B.DAT", m), FileError::kNone);
  EXPECT_EQ(m, n + 1);
  ASSERT_EQ(files.Write(m, "lost"), FileError::kNone);
  files.CloseAll();
  EXPECT_EQ(ReadFile(dir.path() / "B.DAT"), "");
  EXPECT_EQ(files.Write(m, "x"), FileError::kPathFileAccess);
  // Both handles went back to DOS: the files can be deleted.
  std::filesystem::remove(dir.path() / "A.DAT");
  std::filesystem::remove(dir.path() / "B.DAT");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
