#include "host/held_pointer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The mouse driver's side: what reached it, in order.
class Driver : public pc::InputSink {
 public:
  void MouseMoved(int x, int y) override { log += "move " + std::to_string(x) + "," + std::to_string(y) + "; "; }
  void MouseButtons(uint8_t bits) override { log += "buttons " + std::to_string(bits) + "; "; }
  void KeyPressed(uint8_t, uint8_t) override {}
  // What reached the driver since the last call.
  std::string Take() { return std::exchange(log, ""); }
  std::string log;
};

// xdotool's click: the press and the release both arrive before the program polls. The
// press reaches the driver at once, the release only once a poll has seen the press.
TEST(HeldPointer, APressAndReleaseBetweenTwoPollsAreSeenByTwoPolls) {
  host::HeldPointer pointer;
  Driver driver;
  EXPECT_TRUE(pointer.Buttons(300, 30, 1, driver));
  EXPECT_FALSE(pointer.Buttons(300, 30, 0, driver));
  EXPECT_EQ(driver.Take(), "move 300,30; buttons 1; ");
  EXPECT_TRUE(pointer.Poll(driver));
  EXPECT_EQ(driver.Take(), "move 300,30; buttons 0; ");
  EXPECT_FALSE(pointer.Poll(driver));
  EXPECT_EQ(driver.Take(), "");
}

// Motion after a change of the buttons waits for the next poll, and only its last
// position matters; it then goes with the next poll, up to the next change.
TEST(HeldPointer, MotionAfterAButtonChangeWaitsForTheNextPoll) {
  host::HeldPointer pointer;
  Driver driver;
  EXPECT_TRUE(pointer.Move(5, 6, driver));
  EXPECT_TRUE(pointer.Buttons(10, 10, 2, driver));
  EXPECT_FALSE(pointer.Move(11, 11, driver));
  EXPECT_FALSE(pointer.Move(12, 13, driver));
  EXPECT_FALSE(pointer.Buttons(12, 13, 0, driver));
  EXPECT_FALSE(pointer.Move(40, 50, driver));
  EXPECT_EQ(driver.Take(), "move 5,6; move 10,10; buttons 2; ");
  EXPECT_TRUE(pointer.Poll(driver));
  EXPECT_EQ(driver.Take(), "move 12,13; move 12,13; buttons 0; ");
  EXPECT_TRUE(pointer.Poll(driver));
  EXPECT_EQ(driver.Take(), "move 40,50; ");
  // Nothing held and no change since the last poll: motion goes through at once.
  EXPECT_TRUE(pointer.Move(41, 50, driver));
  EXPECT_EQ(driver.Take(), "move 41,50; ");
}

// The window can report positions outside its 640 x 480 logical area (letterbox bars,
// a drag past the edge): the driver gets them inside the screen.
TEST(HeldPointer, PositionsAreKeptInsideTheScreen) {
  host::HeldPointer pointer;
  Driver driver;
  pointer.Move(-5, 900, driver);
  pointer.Move(700, -1, driver);
  EXPECT_EQ(driver.Take(), "move 0,479; move 639,0; ");
}

}  // namespace
