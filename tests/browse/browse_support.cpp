/*
 * Builds icon and file fixtures for the browsing tests and compares the emulated screen with what
 * they should produce. Expected text comes from the font's own glyph bits, which the checks then
 * look up pixel by pixel through the Browser. A failed check stops at the first wrong pixel and
 * reports where it is. Directory attributes are faked by wrapping the machine's DOS interrupt
 * handler.
 */
#include "tests/browse/browse_support.h"

#include <algorithm>
#include <memory>

namespace browse_test {

std::string IconBytes(const std::vector<uint8_t>& bitmap512) {
  std::string bytes(766, '\0');
  // Directory header and entry, then the bitmap header: only for the look of it.
  bytes[2] = 1;
  bytes[4] = 1;
  bytes[6] = 32;
  bytes[7] = 32;
  bytes[8] = 16;
  // The image size in little-endian order: 40 header bytes, 64 of palette, 512 of bitmap and 128
  // of mask make 744, which with the 22 bytes before them gives 766.
  bytes[14] = static_cast<char>(744 & 0xFF);
  bytes[15] = static_cast<char>(744 >> 8);
  bytes[18] = 22;
  bytes[22] = 40;
  // A shorter bitmap leaves the remaining pixels at index 0, and bytes past 512 are ignored.
  for (size_t i = 0; i < 512 && i < bitmap512.size(); ++i) bytes[126 + i] = static_cast<char>(bitmap512[i]);
  return bytes;
}

std::string SolidIcon(int c) {
  // Each byte holds two pixels, so colour 9 becomes 0x99; c must lie within 0 to 15.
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

namespace browse_test {

std::vector<std::pair<int, int>> TextPoints(std::string_view text, int x, int y) {
  std::vector<std::pair<int, int>> points;
  for (size_t k = 0; k < text.size(); ++k) {
    const auto code = static_cast<uint8_t>(text[k]);
    // Codes from 128 up take glyph 0, which keeps the index inside the range 0 to 127.
    const auto& glyph = platform::kFont8x8[code < 128 ? code : 0];
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if ((glyph[static_cast<size_t>(r)] & (0x80 >> c)) != 0)
          points.emplace_back(x + 8 * static_cast<int>(k) + c, y + r);
  }
  return points;
}

::testing::AssertionResult ShowsText(const Browser& b, std::string_view text, int x, int y, int faceColour,
                                     int shadowColour, int shadowDy) {
  const auto face = TextPoints(text, x, y);
  // Text made only of blank glyphs would otherwise pass without a single pixel being compared.
  if (face.empty()) return ::testing::AssertionFailure() << "\"" << text << "\" has no pixels";
  for (const auto& [px, py] : face) {
    if (b.Pixel(px, py) != faceColour)
      return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px << ", "
                                           << py << ") is " << b.Pixel(px, py) << ", not " << faceColour;
  }
  for (const auto& [px, py] : TextPoints(text, x, y + shadowDy)) {
    // The face covers the shadow where they overlap, so those points were already checked in the
    // face colour.
    if (std::find(face.begin(), face.end(), std::make_pair(px, py)) != face.end()) continue;
    if (b.Pixel(px, py) != shadowColour)
      return ::testing::AssertionFailure() << "shadow of \"" << text << "\": pixel (" << px << ", " << py << ") is "
                                           << b.Pixel(px, py) << ", not " << shadowColour;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult NoColourIn(const Browser& b, int x1, int y1, int x2, int y2, int colour) {
  // Corners must be given in ascending order, since a reversed range visits no pixel and succeeds.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (b.Pixel(x, y) == colour)
        return ::testing::AssertionFailure() << "colour " << colour << " at (" << x << ", " << y << ")";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult AllColour(const Browser& b, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (b.Pixel(x, y) != colour)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << b.Pixel(x, y) << ", not "
                                             << colour;
  return ::testing::AssertionSuccess();
}

void PatchFindAttributes(Browser& b, std::vector<std::pair<std::string, uint8_t>> patches) {
  auto& machine = b.t.machine;
  // Shared ownership keeps the address alive for the handler after this function returns; only
  // addresses set after installation are recorded.
  auto dta = std::make_shared<pc::FarPtr>();
  const auto handler = machine.interrupts.AddHandler([&machine, dta, patches](pc::Regs& r) {
    // The function number is read before DOS runs, because the call can return its result in AX.
    const uint8_t function = r.ah();
    if (function == 0x1A) *dta = pc::FarPtr{r.ds, r.dx};
    machine.dos.Handle(r);
    if ((function == 0x4E || function == 0x4F) && !r.carry()) {
      const uint32_t at = pc::Memory::Linear(*dta);
      const std::string name = machine.memory.ReadCString(at + 0x1E, 13);
      // Names must match exactly as DOS reports them; the attribute byte sits at offset 15h of the
      // find record, the name at 1Eh.
      for (const auto& [patched, attribute] : patches)
        if (patched == name) machine.memory.Write8(at + 0x15, attribute);
    }
  });
  machine.interrupts.SetVector(0x21, handler);
}

}  // namespace browse_test
