#include "tests/browse/browse_support.h"

namespace browse_test {

std::string IconBytes(const std::vector<uint8_t>& bitmap512) {
  std::string bytes(766, '\0');
  // Directory header and entry, then the bitmap header: only for the look of it.
  bytes[2] = 1;
  bytes[4] = 1;
  bytes[6] = 32;
  bytes[7] = 32;
  bytes[8] = 16;
  bytes[14] = static_cast<char>(744 & 0xFF);
  bytes[15] = static_cast<char>(744 >> 8);
  bytes[18] = 22;
  bytes[22] = 40;
  for (size_t i = 0; i < 512 && i < bitmap512.size(); ++i) bytes[126 + i] = static_cast<char>(bitmap512[i]);
  return bytes;
}

std::string SolidIcon(int c) {
  return IconBytes(std::vector<uint8_t>(512, static_cast<uint8_t>((c << 4) | c)));
}

void WriteFiles(const testing_support::TempDir& dir, const std::vector<std::string>& names, size_t size) {
  std::string content(size, '\0');
  for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + 3);
  for (const auto& name : names) dir.Write(name, content);
}

std::vector<int> Square(const Browser& b, int x, int y) {
  std::vector<int> pixels;
  for (int dy = 0; dy < 32; ++dy)
    for (int dx = 0; dx < 32; ++dx) pixels.push_back(b.Pixel(x + dx, y + dy));
  return pixels;
}

}  // namespace browse_test
