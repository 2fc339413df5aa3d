#include "makescrn/makescrn.h"

// Placeholder until the main screen is drawn.
namespace morvante {

void DrawMainScreen(Program&) {}
void DrawLeftHeader(Program&) {}
void DrawRightHeader(Program&) {}
void DrawButtonColumn(Program&) {}
void DrawRaisedPanel(platform::Screen&, int, int, int, int) {}
void ClearListRows(platform::Screen&, int, int) {}
void BlackOutPalette(platform::Ports& ports) {
  for (int i = 0; i < 16; ++i) ports.SetDacRegister(i, 0, 0, 0);
}
void SetScreenPalette(platform::Ports&) {}

}  // namespace morvante
