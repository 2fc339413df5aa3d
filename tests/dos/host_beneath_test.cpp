// Opening beneath a drive's directory, with the kernel's openat2 and with the walk
// one component at a time that stands in for it on older kernels.
#include "pc/dos/host_beneath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using OpenFn = int (*)(int, const std::string&, int, mode_t);

// The same opens run through two functions of one signature, to check that a path taken relative
// to a directory's descriptor reaches only what lies beneath that directory. Each test builds a
// drive directory with decoy files beside it, and tells by a file's content which one was reached.
// The first test goes through a fixed table of paths and links; the second exchanges a directory
// and a link while the opens run.
struct Way {
  const char* name;
  OpenFn open;
  bool follows_inner_links;  // openat2 follows a link that stays beneath
};
const Way kWays[] = {{"openat2", pc::dos::OpenBeneath, true}, {"stepwise", pc::dos::OpenBeneathStepwise, false}};

// Gives "" both for an empty file and for a failed read.
std::string ReadFd(int fd) {
  char buffer[64] = {};
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

TEST(Beneath, OpensInsideAndNeverOutside) {
  testing_support::TempDir outer;
  outer.Write("OUT.ICO", "outside");
  outer.Write("outdir/X.ICO", "outside");
  const fs::path root = outer.MakeDir("drive");
  outer.Write("drive/IN.ICO", "in");
  outer.Write("drive/SUB/S.ICO", "sub");
  fs::create_symlink(outer.path() / "OUT.ICO", root / "LEAK.ICO");
  fs::create_symlink("../OUT.ICO", root / "CLIMB.ICO");
  fs::create_directory_symlink(outer.path() / "outdir", root / "LEAKDIR");
  fs::create_directory_symlink("SUB", root / "INNER");
  // O_PATH gives a descriptor that serves as the starting point for opens but cannot itself be
  // read.
  const int root_fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(root_fd, 0);
  struct Case {
    const char* path;
    const char* content;  // nullptr: refused
    bool through_inner_link;
  } cases[] = {
      {"IN.ICO", "in", false},        {"SUB/S.ICO", "sub", false},           {"INNER/S.ICO", "sub", true},
      {"../OUT.ICO", nullptr, false}, {"SUB/../../OUT.ICO", nullptr, false}, {"LEAK.ICO", nullptr, false},
      {"CLIMB.ICO", nullptr, false},  {"LEAKDIR/X.ICO", nullptr, false},     {"/etc/hostname", nullptr, false},
      {"NONE.ICO", nullptr, false},
  };
  for (const Way& way : kWays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way.name) + " " + c.path);
      const int fd = way.open(root_fd, c.path, O_RDONLY, 0);
      // INNER/S.ICO is the one path on which the two ways differ: openat2 follows the link to SUB,
      // the stepwise walk refuses it.
      const bool expect_open = c.content != nullptr && (!c.through_inner_link || way.follows_inner_links);
      EXPECT_EQ(fd >= 0, expect_open);
      if (fd >= 0) {
        EXPECT_EQ(ReadFd(fd), c.content);
        ::close(fd);
      }
    }
  }
  ::close(root_fd);
}

// The walk holds each directory by its descriptor: exchanging one for a link to the
// outside while it runs never leads it there.
TEST(Beneath, AnExchangeDuringTheWalkNeverLeadsOutside) {
  testing_support::TempDir outer;
  outer.Write("outside/X.ICO", "outside");
  const fs::path root = outer.MakeDir("drive");
  outer.Write("drive/SUB/X.ICO", "inside");
  fs::create_directory_symlink(outer.path() / "outside", root / "LINK");
  const int root_fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(root_fd, 0);
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    // RENAME_EXCHANGE swaps the two names atomically, so both exist at every moment, and each is
    // by turns the real directory and the link outside.
    const std::string a = root / "SUB", b = root / "LINK";
    while (!stop.load()) renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
  });
  int inside = 0, outside = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < end) {
    for (const Way& way : kWays) {
      for (const char* path : {"SUB/X.ICO", "LINK/X.ICO"}) {
        const int fd = way.open(root_fd, path, O_RDONLY, 0);
        // Refusal is a proper answer whenever the name happens to be the link.
        if (fd < 0) continue;
        const std::string got = ReadFd(fd);
        ::close(fd);
        (got == "inside" ? inside : outside)++;
      }
    }
  }
  // The swapper loops until it sees this flag, so it has to be set before the join.
  stop.store(true);
  swapper.join();
  ::close(root_fd);
  EXPECT_EQ(outside, 0);
  // Without this, a run in which every open was refused would pass.
  EXPECT_GT(inside, 0);
}

}  // namespace
