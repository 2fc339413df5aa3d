#pragma once
// A screenshot the real binary wrote, read back as 640 x 480 RGB, and the main screen's
// colours as a screenshot shows them, for the end-to-end tests.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

struct Screenshot {
  std::vector<uint8_t> rgb;  // 640 * 480 * 3; all black when the file could not be read

  int R(int x, int y) const { return rgb[At(x, y)]; }
  int G(int x, int y) const { return rgb[At(x, y) + 1]; }
  int B(int x, int y) const { return rgb[At(x, y) + 2]; }
  // The main screen's palette index that shows at (x, y), or -1 for another colour.
  int Colour(int x, int y) const;

 private:
  static size_t At(int x, int y) { return (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3; }
};

// Reads the PNG; a file that is missing or not 640 x 480 fails the test that reads it.
Screenshot LoadScreenshot(const std::filesystem::path& file);

// Colour index of the main screen's palette in 8-bit RGB, (v * 255 + 31) / 63 of its
// 6-bit DAC values.
std::array<uint8_t, 3> MainScreenRgb(int index);

}  // namespace testing_support
