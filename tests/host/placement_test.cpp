// Where the window shows the screen: the whole scale to the drawable's real pixels,
// the letterbox, and the screen pixel under a point of the window, also on a scaled
// desktop whose drawable has more pixels than the window has points.
#include "host/placement.h"

#include <gtest/gtest.h>

namespace {

TEST(Placement, TheLargestWholeScaleCentredInTheDrawable) {
  const struct {
    const char* what;
    int w, h, window_w, window_h;
    host::Placement expected;
  } cases[] = {
      {"exactly the screen", 640, 480, 640, 480, {1, 0, 0, 1.0, 1.0}},
      {"twice the screen", 1280, 960, 1280, 960, {2, 0, 0, 1.0, 1.0}},
      {"letterboxed, wider", 1000, 600, 1000, 600, {1, 180, 60, 1.0, 1.0}},
      {"letterboxed, just short of scale 3", 1919, 1439, 1919, 1439, {2, 319, 239, 1.0, 1.0}},
      {"a desktop at 200 %", 2560, 1920, 1280, 960, {4, 0, 0, 2.0, 2.0}},
      {"a desktop at 150 %", 1920, 1440, 1280, 960, {3, 0, 0, 1.5, 1.5}},
      {"smaller than the screen", 500, 400, 500, 400, {1, -70, -40, 1.0, 1.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(host::Placement::For(c.w, c.h, c.window_w, c.window_h), c.expected);
  }
}

TEST(Placement, AWindowPointIsTheScreenPixelUnderIt) {
  const auto at_200 = host::Placement::For(2560, 1920, 1280, 960);
  const auto boxed = host::Placement::For(1000, 600, 1000, 600);
  const auto at_150 = host::Placement::For(1920, 1440, 1280, 960);
  const struct {
    const char* what;
    host::Placement placement;
    int x, y, screen_x, screen_y;
  } cases[] = {
      {"200 %: the top left point", at_200, 0, 0, 0, 0},
      {"200 %: the middle", at_200, 640, 480, 320, 240},
      {"200 %: the last point", at_200, 1279, 959, 639, 479},
      {"150 %: a point", at_150, 101, 51, 50, 25},
      {"letterbox: the picture's corner", boxed, 180, 60, 0, 0},
      {"letterbox: left of and above the picture", boxed, 179, 59, -1, -1},
      {"letterbox: right of and below it", boxed, 820, 540, 640, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [sx, sy] = c.placement.ToScreen(c.x, c.y);
    EXPECT_EQ(sx, c.screen_x);
    EXPECT_EQ(sy, c.screen_y);
  }
}

}  // namespace
