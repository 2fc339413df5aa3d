#include "settings/help.h"

#include "mice/mouse.h"
#include "mice/waits.h"
#include "names/names.h"
#include "screentext/saveunder.h"
#include "screentext/screentext.h"
#include "settings/dialog.h"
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

constexpr int kButtonX1 = 268, kButtonX2 = 370, kButtonTextX = 274;
constexpr int kCloseX1 = 288, kCloseY1 = 100, kCloseX2 = 350, kCloseY2 = 113;

void DrawMenu(platform::Screen& screen) {
  DrawDialogFrame(screen);
  for (const HelpTopic& t : HelpTopics())
    DrawButton(screen, kButtonX1, kButtonX2, t.buttonY, t.button, kButtonTextX);
  constexpr std::string_view kLetters[] = {"H", "E", "L", "P"};
  for (const int x : {250, 380}) {
    int row = 34;
    for (const std::string_view letter : kLetters) {
      ShadowText(screen, letter, x, row + 1, kDarkGrey, row, kBlack);
      row += 12;
    }
  }
}

// The topic whose button rows hold y, or nullptr between the buttons.
const HelpTopic* TopicAt(int y) {
  for (const HelpTopic& t : HelpTopics()) {
    if (t.buttonY - 4 <= y && y <= t.buttonY + 10) return &t;
  }
  return nullptr;
}

void DrawCloseButton(platform::Screen& screen) {
  screen.FillBox(kCloseX1, kCloseY1, kCloseX2, kCloseY2, kWhite);
  screen.DrawBox(kCloseX1, kCloseY1, kCloseX2, kCloseY2, kBlack);
  screen.DrawBox(kCloseX1 + 1, kCloseY1 + 1, kCloseX2 - 1, kCloseY2 - 1, kLightGrey);
  ShadowText(screen, "CLOSE", 299, 104, kLightGrey, 103, kLightRed);
}

bool OnClose(const Mouse& mouse) {
  return mouse.mouseButton == kLeftButton && kCloseX1 <= mouse.mouseX && mouse.mouseX <= kCloseX2 && kCloseY1 <= mouse.mouseY &&
         mouse.mouseY <= kCloseY2;
}

// Shows a topic with the pointer hidden, waits for CLOSE and puts the screen back.
void ShowTopic(Program& p, const HelpTopic& topic, const platform::SavedRect& dialog) {
  platform::Screen& screen = p.pf.screen;
  DrawDialogFrame(screen);
  int row = topic.firstRow;
  for (const std::string_view line : topic.lines) {
    ShadowText(screen, line, topic.textX, row + 1, kBlue, row, kWhite);
    row += 10;
  }
  const platform::SavedRect close = screen.SaveRect(kCloseX1, kCloseY1, kCloseX2, kCloseY2);
  DrawCloseButton(screen);
  // The click that picked the topic must be let go before CLOSE can count.
  PauseSeconds(p.pf.clock, 0.2f);
  WaitButtonRelease(p.mouse);
  MouseCall(p.mouse, kShowPointer);
  do {
    MouseCall(p.mouse, kPollMouse);
  } while (!OnClose(p.mouse));
  MouseCall(p.mouse, kHidePointer);
  RestoreDialogArea(screen, dialog);
  screen.RestoreRect(kCloseX1, kCloseY1, close);
  MouseCall(p.mouse, kShowPointer);
}

}  // namespace

void ShowHelp(Program& p) {
  MouseCall(p.mouse, kHidePointer);
  const platform::SavedRect dialog = SaveDialogArea(p.pf.screen);
  DrawMenu(p.pf.screen);
  // No pause and no wait for the release: a button still held from the click that
  // opened the help counts as a click in the menu.
  MouseCall(p.mouse, kShowPointer);
  for (;;) {
    MouseCall(p.mouse, kPollMouse);
    if (p.mouse.mouseButton != kLeftButton || p.mouse.mouseX < kButtonX1 || p.mouse.mouseX > kButtonX2) continue;
    const HelpTopic* topic = TopicAt(p.mouse.mouseY);
    if (topic == nullptr) continue;
    MouseCall(p.mouse, kHidePointer);
    ShowTopic(p, *topic, dialog);
    return;
  }
}

}  // namespace morvante
