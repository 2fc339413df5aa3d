#include "settings/help.h"

#include <cstddef>
#include <span>

#include "grafprin/grafprin.h"
#include "mice/mouse.h"
#include "mice/waits.h"
#include "names/names.h"
#include "screentext/dialog_kit.h"
#include "screentext/layout.h"
#include "settings/settings.h"

// The help: a menu of five topics with HELP spelled down each side. A topic replaces
// the menu with its lines and hangs a CLOSE button below the dialog, over the panes'
// top edge, with a save-under of its own; CLOSE puts both rectangles back. The menu
// has no way out but a topic, and a topic none but CLOSE.
namespace morvante {

const std::array<HelpTopic, 5>& HelpTopics() {
  static const std::array<HelpTopic, 5> kTopics{{
      {"BKGRD COLOR",
       16,
       255,
       30,
       {"TO CHANGE SCREEN", "BACKGROUND CLICK", "THE BKGRD COLOR", "BOX.", "FOLLOW PROMPTS."}},
      {"DELETE ICON",
       33,
       244,
       26,
       {"TO DELETE AN ICON", "CHOOSE DELETE BOX", "PRESS LEFT MOUSE", "BUTTON OVER AN ICON", "THE ICON IS DELETED",
        "FOLLOW THE PROMPTS."}},
      {"RENAME ICON",
       50,
       244,
       19,
       {"TO RENAME AN ICON", "CHOOSE RENAME BOX", "PRESS LEFT MOUSE", "BUTTON OVER AN ICON", "THE ICON IS READY",
        "TO BE RENAMED.", "FOLLOW THE PROMPTS."}},
      {" MOVE ICON",
       67,
       244,
       15,
       {"TO MOVE AN ICON", "PRESS LEFT MOUSE", "BUTTON OVER AN ICON", "KEEP BUTTON DOWN", "AND DRAG ICON TO",
        "OTHER MENU SCREEN.", "THEN RELEASE BUTTON", "ICON IS THEN MOVED"}},
      {" COPY ICON",
       84,
       244,
       15,
       {"TO COPY AN ICON", "PRESS LEFT MOUSE", "BUTTON OVER AN ICON", "KEEP BUTTON DOWN", "AND DRAG ICON TO",
        "OTHER MENU SCREEN.", "THEN RELEASE BUTTON", "ICON IS THEN COPIED"}},
  }};
  return kTopics;
}

namespace {

// A topic's button in the menu. A click takes it also on the row above and the row
// below the drawn button.
DialogButton MenuButton(const HelpTopic& topic) {
  DialogButton button = GreyButton(268, 370, topic.buttonY, topic.button, 274);
  button.hit.y = {static_cast<int16_t>(topic.buttonY - 4), static_cast<int16_t>(topic.buttonY + 10)};
  return button;
}

// A topic's CLOSE: white, with a light red text.
constexpr DialogButton kClose{
    dialogs::kHelpClose, dialogs::kHelpClose, "CLOSE", 299, 103, {kWhite, kLightGrey, kLightGrey, kLightRed}};

// The menu's buttons, in the order of the topics.
std::array<DialogButton, 5> MenuButtons() {
  std::array<DialogButton, 5> buttons{};
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i] = MenuButton(HelpTopics()[i]);
  return buttons;
}

void DrawMenu(platform::Screen& screen, const std::array<DialogButton, 5>& buttons) {
  DrawDialogFrame(screen);
  for (const DialogButton& b : buttons) DrawButton(screen, b);
  constexpr std::string_view kLetters[] = {"H", "E", "L", "P"};
  for (const int x : {250, 380}) {
    int row = 34;
    for (const std::string_view letter : kLetters) {
      ShadowText(screen, letter, x, row + 1, kDarkGrey, row, kBlack);
      row += 12;
    }
  }
}

// Shows a topic with the pointer hidden, waits for CLOSE and puts the screen back.
void ShowTopic(Program& p, const HelpTopic& topic, const SavedArea& dialog) {
  platform::Screen& screen = p.pf.screen;
  DrawDialogFrame(screen);
  int row = topic.firstRow;
  for (const std::string_view line : topic.lines) {
    ShadowText(screen, line, topic.textX, row + 1, kBlue, row, kWhite);
    row += 10;
  }
  const SavedArea close = SaveArea(screen, kClose.box);
  DrawButton(screen, kClose);
  // The click that picked the topic must be let go before CLOSE can count.
  PauseSeconds(p.pf.clock, 0.2f);
  WaitButtonRelease(p.mouse);
  MouseCall(p.mouse, kShowPointer);
  WaitForButton(p.mouse, std::span{&kClose, 1});
  MouseCall(p.mouse, kHidePointer);
  RestoreArea(screen, dialog);
  RestoreArea(screen, close);
  MouseCall(p.mouse, kShowPointer);
}

}  // namespace

void ShowHelp(Program& p) {
  MouseCall(p.mouse, kHidePointer);
  const SavedArea dialog = SaveArea(p.pf.screen, dialogs::kArea);
  const std::array<DialogButton, 5> buttons = MenuButtons();
  DrawMenu(p.pf.screen, buttons);
  // No pause and no wait for the release: a button still held from the click that
  // opened the help counts as a click in the menu.
  MouseCall(p.mouse, kShowPointer);
  const size_t topic = WaitForButton(p.mouse, buttons);
  MouseCall(p.mouse, kHidePointer);
  ShowTopic(p, HelpTopics()[topic], dialog);
}

}  // namespace morvante
