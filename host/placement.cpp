/*
 * Fits the screen into a drawable and maps window points back through the same numbers.
 */
#include "host/placement.h"

#include <algorithm>
#include <cmath>

#include "host/outputs.h"

namespace host {

Placement Placement::For(int w, int h, int window_w, int window_h) {
  Placement p;
  // 1400 x 1000 gives scale 2 and offsets 60 and 20; a drawable under 640 wide gives a negative
  // offset_x.
  p.scale = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
  p.offset_x = (w - kScreenWidth * p.scale) / 2;
  p.offset_y = (h - kScreenHeight * p.scale) / 2;
  p.to_pixels_x = window_w > 0 ? double(w) / window_w : 1.0;
  p.to_pixels_y = window_h > 0 ? double(h) / window_h : 1.0;
  return p;
}

std::pair<int, int> Placement::ToScreen(int x, int y) const {
  const auto px = static_cast<int>(std::floor(x * to_pixels_x)) - offset_x;
  const auto py = static_cast<int>(std::floor(y * to_pixels_y)) - offset_y;
  // The sign is tested first because -1 / 2 truncates to 0, a pixel inside the picture.
  return {px >= 0 ? px / scale : -1, py >= 0 ? py / scale : -1};
}

}  // namespace host
