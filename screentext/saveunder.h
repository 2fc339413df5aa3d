#pragma once
// The save-under of the mode panels and dialogs that open over the top of the button
// column: each saves the same rectangle before it draws and puts it back when it
// closes, so the column looks exactly as it did before.
#include "platform/screen.h"

namespace morvante {

// The rectangle (236,0)-(402,99). The panels' frame reaches one row lower, to y 100,
// where it runs over the main screen's own black edge and so leaves nothing behind.
struct DialogArea {
  static constexpr int kLeft = 236;
  static constexpr int kTop = 0;
  static constexpr int kRight = 402;
  static constexpr int kBottom = 99;
};

platform::SavedRect SaveDialogArea(const platform::Screen& screen);
void RestoreDialogArea(platform::Screen& screen, const platform::SavedRect& saved);

}  // namespace morvante
