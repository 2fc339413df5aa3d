// Rename mode: the mode panel with its own texts; a left click on an icon turns it into
// a small entry form where a new name of up to eight characters is typed, and Enter
// gives the file that name with ".ICO". One click in a grid ends the mode.
#include <array>
#include <optional>
#include <string>

#include "grafprin/grafprin.h"
#include "iconops/iconops.h"
#include "mice/mouse.h"
#include "mice/waits.h"
#include "names/names.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"

namespace morvante {
namespace {

constexpr std::array<PanelText, 6> kRenameTexts{{
    {"TO RENAME AN ICON", 251, 14},
    {"CLICK THE ICON", 258, 24},
    {" WITH THE LEFT", 258, 33},
    {" MOUSE BUTTON", 258, 44},
    {" CHOOSE CLOSE", 258, 56},
    {" NOW TO CANCEL.", 255, 66},
}};

constexpr std::array<PanelText, 7> kFormTexts{{
    {"Type 8 letters(max)", 244, 14},
    {"Use the backspace", 250, 24},
    {"to edit entry if", 254, 34},
    {"needed. Press the", 250, 44},
    {"ENTER key when", 263, 54},
    {"finished. Press ESC", 244, 64},
    {"key to quit setup.", 249, 74},
}};

// Rename mode's CLOSE is taken from one row below the drawn button's top to one row
// below its bottom, lower than delete mode's.
constexpr Rect kCloseHit{dialogs::kModeClose.x, {80, 92}};

constexpr size_t kMaxLength = 8;
constexpr int kEsc = 27, kEnter = 13, kBackspace = 8;
// The digits, the letters A to Z and the seven characters between them.
constexpr Span kNameCodes{48, 90};

// The entry field with the name typed so far and, while there is room, the cursor.
void DrawField(platform::Screen& screen, const std::string& typed) {
  FillRect(screen, dialogs::kNameField, kLightGrey);
  ShadowText(screen, typed.size() < kMaxLength ? typed + "_" : typed, dialogs::kNameField.x.lo, 86, kBlack, 85, kWhite);
}

// The typed name, or nothing after Esc.
std::optional<std::string> ReadName(Program& program) {
  std::string typed;
  auto& screen = program.pf.screen;
  for (;;) {
    std::string key = program.pf.keyboard.ReadKey();
    if (key.empty()) continue;
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const int code = static_cast<unsigned char>(key[0]);
    if (code == kEsc) return std::nullopt;
    if (code == kEnter) {
      if (!typed.empty()) return typed;
    } else if (code == kBackspace) {
      if (!typed.empty()) {
        typed.pop_back();
        DrawField(screen, typed);
      }
    } else if (kNameCodes.Holds(code) && typed.size() < kMaxLength) {
      typed += key[0];
      DrawField(screen, typed);
    }
  }
}

}  // namespace

void RenameMode(Program& program) {
  // One click on either grid ends the mode, whatever came of it; between the grids it
  // stays open.
  RunModePanel(program, kRenameTexts, kCloseHit, [&program](int16_t side, int16_t x, int16_t y) {
    EnterName(program, side, x, y);
    return true;
  });
}

void EnterName(Program& program, int16_t side, int16_t x, int16_t y) {
  const Pane& pane = program.pane(side);
  const int index = ClickedIcon(pane, side, x, y);
  if (index == 0) return;
  const std::string oldName = pane.iconNames[static_cast<size_t>(index - 1)];

  auto& screen = program.pf.screen;
  auto& clock = program.pf.clock;
  screen.FillBox(244, 12, 394, 94, kLightGrey);
  DrawPanelTexts(screen, kFormTexts);
  PauseSeconds(clock, 0.2f);
  // The field flashes blue, green, cyan and red before it opens.
  for (int colour = kBlue; colour <= kRed; ++colour) {
    FillRect(screen, dialogs::kNameField, colour);
    PauseSeconds(clock, 0.1f);
  }
  FillRect(screen, dialogs::kNameField, kLightGrey);
  DrawScaledText(screen, "_", dialogs::kNameField.x.lo, 85, 1, 1, kBlue);
  program.toolbox.FlushKeyboard();

  if (const auto typed = ReadName(program)) {
    // DOS refuses a name that another file has, or one with a character that names
    // may not hold; the re-read list then shows the file as it was.
    int16_t err = 0;
    const std::string newFile = PaneFileName(pane, *typed + ".ICO");
    program.toolbox.RenameFile(PaneFileName(pane, oldName), newFile, err);
    PanesAfterChange(program, side, err, oldName, newFile);
  }
  PauseSeconds(clock, 0.4f);
  WaitButtonRelease(program.mouse);
}

}  // namespace morvante
