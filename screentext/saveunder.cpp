/*
 * Copies the fixed DialogArea rectangle out and back; both calls share its constants, so the
 * pixels return to their place.
 */
#include "screentext/saveunder.h"

namespace morvante {

platform::SavedRect SaveDialogArea(const platform::Screen& screen) {
  return screen.SaveRect(DialogArea::kLeft, DialogArea::kTop, DialogArea::kRight, DialogArea::kBottom);
}

void RestoreDialogArea(platform::Screen& screen, const platform::SavedRect& saved) {
  screen.RestoreRect(DialogArea::kLeft, DialogArea::kTop, saved);
}

}  // namespace morvante
