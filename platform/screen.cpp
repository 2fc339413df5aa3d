/*
 * Turns drawing requests into calls on the machine's display, which holds the pixels; this class
 * keeps no picture of its own. Colours are cut to a byte on the way. Straight lines, boxes and the
 * runs of a flood fill become FillRect calls, while sloped lines go pixel by pixel. SaveRect
 * copies pixels out as a block of rows that RestoreRect hands back through PutPixels, so the save
 * must come before whatever is drawn on top.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pc/machine.h"

namespace platform {

void Screen::SetScreenMode(int16_t mode) {
  // The program names modes in decimal the way BASIC does: 12 and 13 are 12h and 13h.
  switch (mode) {
    case 12: machine_.display.SetMode(0x12); break;
    case 13: machine_.display.SetMode(0x13); break;
    case 0: machine_.display.SetMode(0x00); break;
    // An unlisted mode leaves the display as it is.
    default: break;
  }
}

void Screen::ClearScreen() {
  machine_.display.FillRect(0, 0, pc::Display::kWidth - 1, pc::Display::kHeight - 1, 0);
}

void Screen::DrawLine(int x1, int y1, int x2, int y2, int colour) {
  auto& d = machine_.display;
  const auto c = static_cast<uint8_t>(colour);
  if (y1 == y2) {
    d.FillRect(x1, y1, x2, y2, c);
    return;
  }
  if (x1 == x2) {
    d.FillRect(x1, y1, x2, y2, c);
    return;
  }
  // Bresenham, both end points included.
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  // dy is kept negative so that one err serves both axes. From (0,0) to (4,2), dx is 4, dy is -2
  // and err starts at 2; e2 is then 4 and passes both tests, so the first step is diagonal, to
  // (1,1).
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    d.SetPixel(x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    // Taken before err changes, so that both tests judge the same position.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Screen::DrawBox(int x1, int y1, int x2, int y2, int colour) {
  auto& d = machine_.display;
  const auto c = static_cast<uint8_t>(colour);
  d.FillRect(x1, y1, x2, y1, c);
  d.FillRect(x1, y2, x2, y2, c);
  d.FillRect(x1, y1, x1, y2, c);
  d.FillRect(x2, y1, x2, y2, c);
}

void Screen::FillBox(int x1, int y1, int x2, int y2, int colour) {
  machine_.display.FillRect(x1, y1, x2, y2, static_cast<uint8_t>(colour));
}

void Screen::SetPixel(int x, int y, int colour) { machine_.display.SetPixel(x, y, static_cast<uint8_t>(colour)); }

int Screen::GetPixel(int x, int y) const { return machine_.display.Pixel(x, y); }

void Screen::FloodFill(int x, int y, int colour) {
  constexpr int W = pc::Display::kWidth, H = pc::Display::kHeight;
  if (x < 0 || y < 0 || x >= W || y >= H) return;
  auto& d = machine_.display;
  // The border tested and the colour written are the same low four bits: colour 17 fills with 1
  // and stops at 1.
  const auto border = static_cast<uint8_t>(colour & 15);
  std::vector<uint8_t> seen(static_cast<size_t>(W) * H, 0);
  std::vector<std::pair<int, int>> todo{{x, y}};
  // Scan-line fill: every pixel reachable from the seed without crossing the colour.
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    // A pixel can be queued more than once, by the runs above and below it; repeats are dropped
    // here, as is a seed that already has the border colour.
    if (seen[py * W + px] || d.Pixel(px, py) == border) continue;
    int left = px, right = px;
    while (left > 0 && !seen[py * W + left - 1] && d.Pixel(left - 1, py) != border) --left;
    while (right < W - 1 && !seen[py * W + right + 1] && d.Pixel(right + 1, py) != border) ++right;
    for (int i = left; i <= right; ++i) seen[py * W + i] = 1;
    d.FillRect(left, py, right, py, border);
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= H) continue;
      for (int i = left; i <= right; ++i)
        if (!seen[ny * W + i] && d.Pixel(i, ny) != border) todo.emplace_back(i, ny);
    }
  }
}

// SaveRect clips by this class's size but finds its rows by the display's width, so the two must
// agree.
static_assert(Screen::kWidth == pc::Display::kWidth && Screen::kHeight == pc::Display::kHeight);

SavedRect Screen::SaveRect(int x1, int y1, int x2, int y2) const {
  // The block starts at the top left whatever the order of the corners, and that is the point to
  // give RestoreRect.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  SavedRect saved;
  saved.width = x2 - x1 + 1;
  saved.height = y2 - y1 + 1;
  saved.pixels.assign(static_cast<size_t>(saved.width) * saved.height, 0);
  // Row after row, the part on the screen copied; what lies outside it reads 0.
  const int left = std::max(x1, 0), right = std::min(x2, kWidth - 1);
  const std::vector<uint8_t>& pixels = machine_.display.pixels();
  for (int y = std::max(y1, 0); y <= std::min(y2, kHeight - 1) && left <= right; ++y) {
    const uint8_t* from = pixels.data() + static_cast<size_t>(y) * pc::Display::kWidth + left;
    // The target skips what lies off the screen: with x1 = -3, left is 0 and each row is copied
    // from column 3 of the block onwards.
    std::copy(from, from + (right - left + 1),
              saved.pixels.begin() + static_cast<std::ptrdiff_t>(y - y1) * saved.width + (left - x1));
  }
  return saved;
}

void Screen::PutPixels(int x, int y, int width, int height, const uint8_t* colours) {
  machine_.display.PutRect(x, y, width, height, colours);
}

void Screen::PaintMask(int x, int y, int width, int height, const uint8_t* mask, int colour) {
  machine_.display.PaintMask(x, y, width, height, mask, static_cast<uint8_t>(colour));
}

void Screen::RestoreRect(int x, int y, const SavedRect& saved) {
  PutPixels(x, y, saved.width, saved.height, saved.pixels.data());
}

}  // namespace platform
