// morvante-close-probe [STATUS]: the window front end running a stand-in for a screen
// that waits for a key before the program ends with a status of its own. With STATUS
// the stand-in first sets it as the status of a close; a key ends it with status 7.
// The window tests end it from outside and read the status it ends with.
#include <cstdlib>

#include "host/options.h"
#include "host/window.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const bool set_status = argc > 1;
  const int close_status = set_status ? std::atoi(argv[1]) : 0;
  host::Options options;
  options.scale = 1;
  options.mute = true;
  return host::RunWindow(options, [&](platform::Platform& pf) {
    pf.screen.SetScreenMode(12);
    pf.screen.FillBox(0, 0, 639, 479, 4);
    if (set_status) pf.end.SetCloseStatus(close_status);
    while (pf.keyboard.ReadKey().empty()) {
    }
    platform::EndProgram(7);
  });
}
