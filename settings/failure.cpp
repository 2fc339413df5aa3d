#include "settings/failure.h"

#include <array>
#include <string_view>

#include "grafprin/grafprin.h"
#include "names/names.h"
#include "platform/console.h"

// The screen stands in for the text console that the program never opens: the lines
// are drawn at the top left in the default palette's white, one text row (the 8 x 8
// glyphs at twice their height, as the 16-pixel rows of a 640 x 480 console) apart,
// with an empty row between them.
namespace morvante {
namespace {

constexpr int16_t kRowHeight = 16;

}  // namespace

void ShowFailureScreen(platform::Platform& pf, platform::Files& files, platform::FileError error) {
  files.CloseAll();
  // Setting the mode clears the screen and loads the default palette, so the lines
  // show whatever palette the program had set (black, at start-up).
  pf.screen.SetScreenMode(12);
  const std::array<std::string_view, 2> lines = {platform::ErrorMessage(error), "Hit any key to return to system"};
  int16_t y = 0;
  for (const std::string_view line : lines) {
    DrawScaledText(pf.screen, line, 0, y, 2, 1, kWhite);
    platform::WriteStandardError(line);
    y = static_cast<int16_t>(y + 2 * kRowHeight);
  }
  platform::WaitEndingWith(pf, kFailureStatus, [&pf] {
    while (pf.keyboard.ReadKey().empty()) {
    }
  });
  pf.screen.SetScreenMode(0);
  platform::EndProgram(kFailureStatus);
}

}  // namespace morvante
