/*
 * Draws the frames and buttons of dialogs and turns mouse polls into the index of a choice. Both
 * public waits share one loop and differ only in the rectangle tested, a plain area or a button's
 * hit. SaveArea keeps the rectangle beside its pixels, so RestoreArea needs no coordinates.
 */
#include "screentext/dialog_kit.h"

#include "grafprin/grafprin.h"
#include "screentext/screentext.h"

namespace morvante {
namespace {

// The one loop of every wait for a click: hitOf(i) is the area of choice i.
template <typename HitOf>
size_t WaitForLeftClickIn(Mouse& mouse, size_t count, HitOf hitOf) {
  // Ends only on a hit, so the list must hold an area the pointer can reach.
  for (;;) {
    MouseCall(mouse, kPollMouse);
    if (mouse.mouseButton != kLeftButton) continue;
    for (size_t i = 0; i < count; ++i) {
      if (hitOf(i).Holds(mouse.mouseX, mouse.mouseY)) return i;
    }
  }
}

}  // namespace

SavedArea SaveArea(const platform::Screen& screen, const Rect& rect) {
  return {rect, screen.SaveRect(rect.x.lo, rect.y.lo, rect.x.hi, rect.y.hi)};
}

void RestoreArea(platform::Screen& screen, const SavedArea& saved) {
  // The block goes back at the lo corner as it stands, so lo must not exceed hi.
  screen.RestoreRect(saved.rect.x.lo, saved.rect.y.lo, saved.pixels);
}

void DrawFrame(platform::Screen& screen, const Rect& rect, int face, int line) {
  FillRect(screen, rect, face);
  OutlineRect(screen, rect, kBlack);
  OutlineRect(screen, rect.Inset(1), line);
}

void DrawDialogFrame(platform::Screen& screen) {
  const Rect& frame = dialogs::kFrame;
  // The outermost outline lies one pixel inside kFrame, on columns 237 and 401 and rows 5 and 100.
  DrawRaisedPanel(screen, frame.x.lo, frame.y.lo, frame.x.hi, frame.y.hi);
}

void DrawButton(platform::Screen& screen, const DialogButton& button) {
  const ButtonColours& c = button.colours;
  DrawFrame(screen, button.box, c.face, c.line);
  ShadowText(screen, button.text, button.textX, button.textY + 1, c.shadow, button.textY, c.text);
}

size_t WaitForClick(Mouse& mouse, std::span<const Rect> areas) {
  return WaitForLeftClickIn(mouse, areas.size(), [areas](size_t i) -> const Rect& { return areas[i]; });
}

size_t WaitForButton(Mouse& mouse, std::span<const DialogButton> buttons) {
  return WaitForLeftClickIn(mouse, buttons.size(), [buttons](size_t i) -> const Rect& { return buttons[i].hit; });
}

}  // namespace morvante
