#pragma once
// Drawing on the 640 x 480, 16-colour screen. Rectangles name two opposite corners and
// include their edges; colours are palette indices 0 to 15. Everything is clipped to
// the screen.
#include <cstdint>
#include <vector>

namespace pc {
class Machine;
}

namespace platform {

// A copy of a rectangle's pixels (the save-under of dialogs).
struct SavedRect {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

class Screen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  explicit Screen(pc::Machine& machine) : machine_(machine) {}

  // 12: 640 x 480, 16 colours (cleared to 0, default palette); 13: reset only; 0: text.
  void SetScreenMode(int16_t mode);
  void ClearScreen();
  void DrawLine(int x1, int y1, int x2, int y2, int colour);
  void DrawBox(int x1, int y1, int x2, int y2, int colour);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  void SetPixel(int x, int y, int colour);
  // A block of width x height colours, row after row, with its top left corner at (x, y).
  void PutPixels(int x, int y, int width, int height, const uint8_t* colours);
  // The same block as a mask: where its byte is not 0 the pixel takes the colour, where
  // it is 0 the screen shows through.
  void PaintMask(int x, int y, int width, int height, const uint8_t* mask, int colour);
  // Fills outward from (x, y) over every pixel not of the given colour, up to pixels of it.
  void FloodFill(int x, int y, int colour);
  SavedRect SaveRect(int x1, int y1, int x2, int y2) const;
  void RestoreRect(int x, int y, const SavedRect& saved);
  // The palette index at (x, y); 0 outside the screen.
  int GetPixel(int x, int y) const;

 private:
  pc::Machine& machine_;
};

}  // namespace platform
