/*
 * Draws the shared dialog frame as one raised panel over the dialog's columns and header's rows.
 */
#include "settings/dialog.h"

#include "screentext/layout.h"
#include "screentext/saveunder.h"
#include "screentext/screentext.h"

namespace morvante {

void DrawDialogFrame(platform::Screen& screen) {
  DrawRaisedPanel(screen, DialogArea::kLeft, rows::kHeaderTop, DialogArea::kRight, rows::kHeaderBottom);
}

}  // namespace morvante
