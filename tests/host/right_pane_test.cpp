// --right L on the headless runner: the start-up with the right pane on D: shows what a
// pick of D: in the right drive column shows after the plain start-up, pixel for pixel.
#include "host/right_pane.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/headless.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

class RightPaneTest : public ::testing::Test {
 protected:
  RightPaneTest() {
    const std::string make = std::string("python3 -B '") + MORVANTE_SOURCE_DIR + "/samples/make_samples.py' '" +
                             c_.path().string() + "' >/dev/null";
    EXPECT_EQ(std::system(make.c_str()), 0);
    d_.MakeDir("OLD");
    std::filesystem::copy_file(c_.path() / "HOUSE.ICO", d_.path() / "HOUSE.ICO");
    std::filesystem::copy_file(c_.path() / "TREE.ICO", d_.path() / "TREE.ICO");
    config_.dos.drives.push_back(pc::DriveMapping{'C', c_.path(), false, false});
    config_.dos.drives.push_back(pc::DriveMapping{'D', d_.path(), false, false});
  }

  std::vector<uint8_t> Screen(const host::ProgramEntry& program) const {
    return host::RunHeadlessMachine(config_, 12 * 3600.0, nullptr, program).screen.indices;
  }

  TempDir c_, d_;
  pc::MachineConfig config_;
};

TEST_F(RightPaneTest, TheRightPaneStartsOnDAsAPickOfDTakesIt) {
  // D: is the second row of the right drive column; the pointer then goes back to the
  // place where the start-up parks it.
  const host::HeadlessResult picked =
      host::RunScriptText("wait 20\nclick 594 38\nwait 1\nmove 317 224\n", c_.path(), config_);
  ASSERT_EQ(picked.status, 0);
  const std::vector<uint8_t> started = Screen(host::RightPaneOn('D'));
  ASSERT_EQ(started.size(), size_t{640 * 480});
  EXPECT_TRUE(started == picked.screen.indices);
  EXPECT_FALSE(started == Screen({}));
}

TEST_F(RightPaneTest, ALetterOutOfTheDriveListLeavesThePaneOnTheCurrentDrive) {
  EXPECT_TRUE(Screen(host::RightPaneOn('E')) == Screen({}));
  EXPECT_TRUE(Screen(host::RightPaneOn('C')) == Screen({}));
}

}  // namespace
