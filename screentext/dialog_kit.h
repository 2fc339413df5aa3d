#pragma once
// The dialog kit: what every dialog, mode panel and box that opens over the main screen
// is built of. A dialog saves the rectangle it is going to cover (SaveArea), draws its
// frame and its buttons, waits for a left click on one of them (WaitForButton, or
// WaitForClick for areas that are not buttons) and at the end puts the saved pixels
// back (RestoreArea). The rectangles themselves are named in screentext/layout.h.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "mice/mouse.h"
#include "names/names.h"
#include "platform/screen.h"
#include "screentext/layout.h"

namespace morvante {

// The pixels of a rectangle, kept to be put back where they were.
struct SavedArea {
  Rect rect;
  platform::SavedRect pixels;
};
SavedArea SaveArea(const platform::Screen& screen, const Rect& rect);
void RestoreArea(platform::Screen& screen, const SavedArea& saved);

// A flat frame: the rectangle filled with face, its edge black, and a line in colour
// line one pixel inside the edge.
void DrawFrame(platform::Screen& screen, const Rect& rect, int face, int line);
// The raised frame of the dialogs over the button column, inside dialogs::kFrame: five
// outlines in black, light grey, dark grey, cyan and yellow, then a light grey face
// with a black edge.
void DrawDialogFrame(platform::Screen& screen);

// A button's colours: its face, the line inside its black edge, the shadow and the face
// of its text.
struct ButtonColours {
  int16_t face = kDarkGrey;
  int16_t line = kLightGrey;
  int16_t shadow = kLightGrey;
  int16_t text = kBlack;
};
// The dark grey buttons of the button column and of the dialogs.
inline constexpr ButtonColours kGreyButton{};

// A button: the frame it is drawn as, the rectangle where a left click takes it (most
// often the same), its text with the place of the text's face (its shadow one row
// lower), and its colours.
struct DialogButton {
  Rect box;
  Rect hit;
  std::string_view text;
  int16_t textX = 0;
  int16_t textY = 0;
  ButtonColours colours = kGreyButton;
};

// A grey button whose text row is y: its box from x1 to x2 and from y - 3 to y + 9,
// and hit where it is drawn.
constexpr DialogButton GreyButton(int16_t x1, int16_t x2, int16_t y, std::string_view text, int16_t textX) {
  const Rect box{{x1, x2}, {static_cast<int16_t>(y - 3), static_cast<int16_t>(y + 9)}};
  return {box, box, text, textX, y, kGreyButton};
}
void DrawButton(platform::Screen& screen, const DialogButton& button);

// Every point the mouse can publish: the area of a click anywhere.
inline constexpr Rect kAnywhere{{INT16_MIN, INT16_MAX}, {INT16_MIN, INT16_MAX}};

// Polls the mouse until the left button alone is down inside one of the areas, and
// returns the index of the first area that holds the point; the click's place stays
// published in the mouse record. Any other button word, and a left click outside every
// area, goes on polling. It returns at once on a button still held from before, so a
// caller that must not take the click that opened it waits for the release first.
size_t WaitForClick(Mouse& mouse, std::span<const Rect> areas);
// The same over the buttons' hit areas: the index of the button clicked.
size_t WaitForButton(Mouse& mouse, std::span<const DialogButton> buttons);

}  // namespace morvante
