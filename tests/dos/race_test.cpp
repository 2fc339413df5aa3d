// Another program rearranging a drive while DOS works in it: a directory exchanged
// for a link to a place outside, a file exchanged for a FIFO, each in one step
// (renameat2 with RENAME_EXCHANGE) in a tight loop. Nothing outside the drive is
// ever listed or read, and no call waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

using dos_test::Config;
using dos_test::DosCalls;
using dos_test::Hd;
namespace fs = std::filesystem;

constexpr auto kRaceTime = std::chrono::seconds(2);

// Exchanges the host entries `a` and `b` until stopped.
class Swapper {
 public:
  Swapper(const fs::path& a, const fs::path& b)
      : thread_([this, a, b] {
          while (!stop_.load()) renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
        }) {}
  ~Swapper() {
    stop_.store(true);
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Runs `body` for the race time on its own thread. Should a call hang, the watchdog
// says so and opens the FIFOs `fifos` for writing now and then, which ends any open
// waiting for a writer, so the test fails instead of hanging.
template <typename Body>
void RaceWithWatchdog(const std::vector<fs::path>& fifos, Body body) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    const auto end = std::chrono::steady_clock::now() + kRaceTime;
    while (std::chrono::steady_clock::now() < end) body();
    done.store(true);
  });
  const auto deadline = std::chrono::steady_clock::now() + kRaceTime + std::chrono::seconds(20);
  bool hung = false;
  while (!done.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (std::chrono::steady_clock::now() < deadline) continue;
    hung = true;
    for (const fs::path& f : fifos) {
      const int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  }
  worker.join();
  EXPECT_FALSE(hung) << "a DOS call waited";
}

TEST(DosRace, ADirectoryExchangedForALinkOutsideNeverShowsWhatIsOutside) {
  testing_support::TempDir outer;
  outer.Write("outside/OUTSIDE.ICO", "outside");
  const fs::path root = outer.MakeDir("drive");
  outer.Write("drive/SUB/INSIDE.ICO", "inside");
  fs::create_directory_symlink(outer.path() / "outside", root / "LINK");
  DosCalls dos(Config({Hd('C', root)}));

  int seen_inside = 0;
  bool seen_outside = false;
  {
    Swapper swapper(root / "SUB", root / "LINK");
    RaceWithWatchdog({}, [&] {
      for (const std::string& name : dos.Names("SUB\\*.*", 0x10)) {
        if (name == "OUTSIDE.ICO") seen_outside = true;
        if (name == "." || name == "..") continue;
        const pc::Regs r = dos.Open("SUB\\" + name, 0x40);
        if (r.carry()) continue;
        std::string got;
        dos.Read(r.ax, 100, &got);
        dos.Close(r.ax);
        if (got == "outside") seen_outside = true;
        if (got == "inside") ++seen_inside;
      }
      // Named without a listing first, and through the link's own name.
      for (const char* name : {"SUB\\OUTSIDE.ICO", "LINK\\OUTSIDE.ICO"}) {
        const pc::Regs r = dos.Open(name, 0x40);
        if (r.carry()) continue;
        std::string got;
        dos.Read(r.ax, 100, &got);
        dos.Close(r.ax);
        if (got == "outside") seen_outside = true;
      }
    });
  }
  EXPECT_FALSE(seen_outside);
  EXPECT_GT(seen_inside, 0);
}

TEST(DosRace, ADirectoryExchangedForALinkOutsideNeverLetsAWriteOut) {
  testing_support::TempDir outer;
  outer.Write("outside/OUTSIDE.ICO", "outside");
  const fs::path root = outer.MakeDir("drive");
  outer.Write("drive/SUB/INSIDE.ICO", "inside");
  fs::create_directory_symlink(outer.path() / "outside", root / "LINK");
  DosCalls dos(Config({Hd('C', root)}));
  {
    Swapper swapper(root / "SUB", root / "LINK");
    RaceWithWatchdog({}, [&] {
      const pc::Regs r = dos.Create("SUB\\NEW.ICO");
      if (!r.carry()) {
        dos.Write(r.ax, "new");
        dos.Close(r.ax);
      }
      dos.Rename("SUB\\NEW.ICO", "SUB\\MOVED.ICO");
      dos.Delete("SUB\\MOVED.ICO");
      dos.Delete("SUB\\NEW.ICO");
      dos.Rename("SUB\\OUTSIDE.ICO", "SUB\\TAKEN.ICO");
      dos.Delete("SUB\\OUTSIDE.ICO");
    });
  }
  std::vector<std::string> outside;
  for (const auto& e : fs::directory_iterator(outer.path() / "outside")) outside.push_back(e.path().filename());
  EXPECT_EQ(outside, std::vector<std::string>{"OUTSIDE.ICO"});
}

TEST(DosRace, AFileExchangedForAFifoIsNotThereRatherThanWaitedFor) {
  testing_support::TempDir dir;
  dir.Write("FILE.ICO", "file");
  ASSERT_EQ(mkfifo((dir.path() / "PIPE").c_str(), 0666), 0);
  DosCalls dos(Config({Hd('C', dir.path())}));
  ASSERT_EQ(dos.Names("*.*", 0), std::vector<std::string>{"FILE.ICO"});
  int opened = 0, refused = 0;
  {
    Swapper swapper(dir.path() / "FILE.ICO", dir.path() / "PIPE");
    RaceWithWatchdog({dir.path() / "FILE.ICO", dir.path() / "PIPE"}, [&] {
      for (const uint8_t mode : {0x40, 0x41, 0x42}) {
        const pc::Regs r = dos.Open("FILE.ICO", mode);
        if (r.carry()) {
          EXPECT_EQ(r.ax, 2);
          ++refused;
          continue;
        }
        std::string got;
        if (mode != 0x41) {
          dos.Read(r.ax, 100, &got);
          EXPECT_EQ(got, "file");
        }
        dos.Close(r.ax);
        ++opened;
      }
    });
  }
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
