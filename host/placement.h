#pragma once
// Where the window shows the PC's 640 x 480 screen: at the largest whole scale that
// fits the drawable's real pixels, centred in it (letterboxed), and which screen pixel
// a point of the window is. A window's points are the desktop's logical pixels; on a
// scaled desktop (Wayland at 150 % or 200 %) its drawable has more real pixels than
// that, and the picture is scaled to those, so it stays sharp.
#include <utility>

namespace host {

struct Placement {
  int scale = 1;
  int offset_x = 0;  // the picture's top left corner in the drawable's pixels
  int offset_y = 0;
  double to_pixels_x = 1.0;  // drawable pixels to one window point
  double to_pixels_y = 1.0;

  // For a drawable of w x h real pixels in a window of window_w x window_h points.
  static Placement For(int w, int h, int window_w, int window_h);
  // The screen pixel under window point (x, y); -1 for a coordinate left of or above
  // the picture (the mouse driver keeps every position inside its limits).
  std::pair<int, int> ToScreen(int x, int y) const;

  friend bool operator==(const Placement&, const Placement&) = default;
};

}  // namespace host
