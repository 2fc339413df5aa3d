#include "showicon/showicon.h"

#include <array>
#include <cstring>
#include <string>

// A single 32 x 32, 16-colour icon file is exactly 766 bytes; its 512-byte colour
// bitmap starts at byte offset 126, 32 rows of 16 bytes with the bottom row first and
// the left pixel in each byte's high nibble. No header field is looked at, the file's
// own colour table is ignored and the transparency mask is never read: each colour
// index goes through a fixed table into the screen palette.
namespace morvante {
namespace {

constexpr int32_t kIconFileSize = 766;
constexpr int32_t kBitmapPosition = 127;  // 1-based, byte offset 126
constexpr size_t kBitmapSize = 512;

// Icon index 3 and 11 both become 14; nothing becomes 6.
constexpr std::array<uint8_t, 16> kTranslate{0, 4, 2, 14, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// The two screen colours of each bitmap byte, the high nibble's first: a row of 16
// bytes is 16 lookups instead of 32.
constexpr std::array<std::array<uint8_t, 2>, 256> kTranslatePair = [] {
  std::array<std::array<uint8_t, 2>, 256> pairs{};
  for (size_t b = 0; b < 256; ++b) pairs[b] = {kTranslate[b >> 4], kTranslate[b & 15]};
  return pairs;
}();

}  // namespace

void DrawIconFile(Toolbox& toolbox, platform::Screen& screen, std::string_view name, int16_t x, int16_t y,
                  int16_t& error) {
  // A point anywhere, in the file name or a directory name, means the name is complete.
  std::string file(name);
  if (file.find('.') == std::string::npos) file += ".ICO";
  // The five routines below share one setting of the critical-error hook.
  const Toolbox::HookHeld hook(toolbox);

  if (toolbox.FileSize(file) != kIconFileSize) {
    error = -1;
    return;
  }
  int16_t handle = 0;
  toolbox.OpenFile(file, 0, 2, handle, error);
  if (error != 0) return;

  toolbox.SeekFile(handle, kBitmapPosition);
  std::string bitmap(kBitmapSize, '\0');
  int16_t count = 0;
  toolbox.ReadFile(handle, bitmap, count, error);
  if (error == 0) {
    // The file's bottom row first; the screen's top row first.
    std::array<uint8_t, 32 * 32> colours{};
    for (size_t i = 0; i < 32; ++i) {
      uint8_t* line = colours.data() + 32 * (31 - i);
      for (size_t j = 0; j < 16; ++j)
        std::memcpy(line + 2 * j, kTranslatePair[static_cast<uint8_t>(bitmap[16 * i + j])].data(), 2);
    }
    screen.PutPixels(x, y, 32, 32, colours.data());
  }
  toolbox.CloseFile(handle);
}

}  // namespace morvante
