#pragma once
// The calls between the program's side of the page and its script (morvante-page.js),
// each a one-line bridge to a function of the script's `page` object. Times are the
// page's steady clock (performance.now()) in milliseconds.
#include <cstddef>
#include <cstdint>

namespace web {

double PageNow_ms();
// Seconds since local midnight, as the PC's clock counts them.
double PageTimeOfDay_s();
// Lets the page run for up to `ms` milliseconds (a negative `ms`: until input comes);
// input cuts the sleep short. The program's stack is kept meanwhile (Asyncify).
void PageSleep(double ms);
// Takes up to `max` ints of queued input, four to an event; returns how many it took.
int PageTakeInput(int32_t* to, int max);
// Puts `count` rectangles (x, y, w, h each) of the 640 x 480 RGBA picture on the canvas.
void PagePresent(const uint8_t* rgba, const int32_t* rects, int count);
void PageHideCursor(bool hidden);
// One tone (0 Hz: a silence) of `steps` / 400 s, to start at `start_ms`.
void PageTone(uint32_t hz, uint32_t steps, double start_ms);
// The drives' images, stored together in one step.
void PageStoreDrives(const uint8_t* c, size_t c_size, const uint8_t* d, size_t d_size);
// The stored image of drive `letter`: its size (0 when there is none), and a copy of it.
size_t PageImageSize(char letter);
void PageImageCopy(char letter, uint8_t* to);
void PageEnded(int status);

// Input events as the script queues them: a kind and three numbers.
enum PageEvent : int32_t {
  kPageMove = 1,     // x, y
  kPageButtons = 2,  // bits (1 left, 2 right), x, y
  kPageChar = 3,     // a printable character's code
  kPageKey = 4,      // the index of a key name in kPageKeyNames
};
inline constexpr const char* kPageKeyNames[] = {"enter", "esc", "backspace", "tab", "up", "down", "left",
                                                 "right", "f1", "f2", "f3", "f4", "f5", "f6",
                                                 "f7", "f8", "f9", "f10"};

}  // namespace web
