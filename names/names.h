#pragma once
// The numbers the program speaks in, named once: the mouse functions that MouseCall
// issues, the cues, the sides and the directions that every pane operation takes, the
// button states of the published mouse state, and the DOS results that the program
// tests for. The values are the ones the program's records, the mouse driver and DOS
// use, so a name and its number are interchangeable.
#include <cstdint>

namespace morvante {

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
