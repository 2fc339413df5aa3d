#pragma once
// The numbers the program speaks in, named once: the colours it draws with, the mouse
// functions that MouseCall issues, the cues, the sides and the directions that every
// pane operation takes, the button states of the published mouse state, and the DOS
// results that the program tests for. The values are the ones the program's records, the mouse driver and DOS
// use, so a name and its number are interchangeable.
#include <cstdint>

namespace morvante {

// Colours: palette indices by their names in the standard palette that mode 12h loads.
// The main screen's own palette gives some of them other shades (there light grey, the
// face of every panel, is darker than dark grey, the grey of shadows) and the title's
// palette others again; what a drawing names is the index.
inline constexpr int16_t kBlack = 0;          // edges, outlines and the face of most texts
inline constexpr int16_t kBlue = 1;           // the shadow of help lines, the entry cursor
inline constexpr int16_t kCyan = 3;           // the bevel's middle outline, caption grooves
inline constexpr int16_t kRed = 4;            // the title's "presents"
inline constexpr int16_t kMagenta = 5;        // the face of the title's plaque
inline constexpr int16_t kBrown = 6;          // the title's version
inline constexpr int16_t kLightGrey = 7;      // the face of panels, dialogs and answer boxes
inline constexpr int16_t kDarkGrey = 8;       // text shadows, the face of buttons
inline constexpr int16_t kLightRed = 12;      // the help's CLOSE
inline constexpr int16_t kLightMagenta = 13;  // the edge of the title's plaque
inline constexpr int16_t kYellow = 14;        // the bevel's inner outline, the title's maker
inline constexpr int16_t kWhite = 15;         // the title's ground, help lines, the default background

// MouseCall's functions.
inline constexpr int16_t kShowPointer = 1;
inline constexpr int16_t kHidePointer = 2;
inline constexpr int16_t kPollMouse = 3;

// mouseButton: the left button alone, the right button alone.
inline constexpr int16_t kLeftButton = 1;
inline constexpr int16_t kRightButton = 2;

// PlayCue's cue for something refused: two low beeps.
inline constexpr int16_t kWarningCue = 4;

// Sides: the left pane and the right one.
inline constexpr int16_t kLeftSide = 1;
inline constexpr int16_t kRightSide = 2;

// Directions of scrolling and paging: up or back, down or forward.
inline constexpr int16_t kUpOrBack = 1;
inline constexpr int16_t kDownOrForward = 2;

// DOS results.
inline constexpr int16_t kDosSuccess = 0;
inline constexpr int16_t kDosFileExists = 80;

}  // namespace morvante
