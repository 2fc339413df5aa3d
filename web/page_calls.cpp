/*
 * Carries the program's calls over to the page's script. Each function in the web namespace passes
 * its arguments to a JavaScript import of its own, which calls a method of Module.page, so that
 * object must be in place before the first call. Pointers arrive in the script as plain numbers,
 * offsets into the program's memory.
 */
#include "web/page_calls.h"

#include <emscripten.h>

namespace {

EM_JS(double, page_now_ms, (), { return Module.page.nowMs(); });
EM_JS(double, page_time_of_day_s, (), { return Module.page.timeOfDay(); });
// The one import that awaits a promise: the C++ caller goes on only once it settles, and the
// browser can handle events in between.
EM_ASYNC_JS(void, page_sleep, (double ms), { await Module.page.sleep(ms); });
EM_JS(int, page_take_input, (int32_t * to, int max), { return Module.page.takeInput(to, max); });
EM_JS(void, page_present, (const uint8_t* rgba, const int32_t* rects, int count),
      { Module.page.present(rgba, rects, count); });
EM_JS(void, page_hide_cursor, (int hidden), { Module.page.hideCursor(hidden != 0); });
// JavaScript receives a 32-bit integer as signed; the >>> 0 makes it unsigned again, so 0xFFFFFFFF
// arrives as 4294967295 and not as -1.
EM_JS(void, page_tone, (uint32_t hz, uint32_t steps, double start_ms),
      { Module.page.tone(hz >>> 0, steps >>> 0, start_ms); });
EM_JS(void, page_store_drives, (const uint8_t* c, size_t c_size, const uint8_t* d, size_t d_size),
      { Module.page.storeDrives(c, c_size >>> 0, d, d_size >>> 0); });
// The letter crosses as its character code and becomes a string again here: 67 gives "C".
EM_JS(size_t, page_image_size, (int letter), { return Module.page.imageSize(String.fromCharCode(letter)); });
EM_JS(void, page_image_copy, (int letter, uint8_t* to), { Module.page.imageCopy(String.fromCharCode(letter), to); });
EM_JS(void, page_ended, (int status), { Module.page.ended(status); });

}  // namespace

namespace web {

double PageNow_ms() { return page_now_ms(); }
double PageTimeOfDay_s() { return page_time_of_day_s(); }
void PageSleep(double ms) { page_sleep(ms); }
int PageTakeInput(int32_t* to, int max) { return page_take_input(to, max); }
void PagePresent(const uint8_t* rgba, const int32_t* rects, int count) { page_present(rgba, rects, count); }
void PageHideCursor(bool hidden) { page_hide_cursor(hidden ? 1 : 0); }
void PageTone(uint32_t hz, uint32_t steps, double start_ms) { page_tone(hz, steps, start_ms); }
void PageStoreDrives(const uint8_t* c, size_t c_size, const uint8_t* d, size_t d_size) {
  page_store_drives(c, c_size, d, d_size);
}
size_t PageImageSize(char letter) { return page_image_size(letter); }
void PageImageCopy(char letter, uint8_t* to) { page_image_copy(letter, to); }
void PageEnded(int status) { page_ended(status); }

}  // namespace web
