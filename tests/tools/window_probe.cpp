// morvante-window-probe: the window front end running stand-ins for the program, for
// the shell tests to drive from outside.
//
//   key [STATUS]  a screen that waits for a key before the program ends with status 7,
//                 as a failure screen does; with STATUS it first sets that as the status
//                 of a close
//   sound         a cue (208 Hz), two seconds of silence, a cue two octaves higher (832
//                 Hz), then the end with status 0
//   press         the program's own mouse polls (each publishes the answer of the one
//                 before) until they publish the left button down, then the end with
//                 status 0; the clock is never read, as in an idle main loop
#include <cstdlib>
#include <cstring>

#include "host/options.h"
#include "host/window.h"
#include "mice/mouse.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const bool sound = argc > 1 && std::strcmp(argv[1], "sound") == 0;
  const bool press = argc > 1 && std::strcmp(argv[1], "press") == 0;
  const bool set_status = !sound && !press && argc > 2;
  const int close_status = set_status ? std::atoi(argv[2]) : 0;
  host::Options options;
  options.scale = 1;
  options.mute = !sound;
  return host::RunWindow(options, [&](platform::Platform& pf) {
    pf.screen.SetScreenMode(12);
    pf.screen.FillBox(0, 0, 639, 479, 4);
    if (sound) {
      pf.sound.PlayNotes("O1L59G+P33A-");
      pf.clock.Delay(2.0);
      pf.sound.PlayNotes("O3L59G+P33A-");
      platform::EndProgram(0);
    }
    if (press) {
      morvante::Mouse mouse(pf);
      morvante::CheckMouse(mouse);
      morvante::MouseCall(mouse, 1);
      do {
        morvante::MouseCall(mouse, 3);
      } while (mouse.mouseButton != 1);
      platform::EndProgram(0);
    }
    if (set_status) pf.end.SetCloseStatus(close_status);
    while (pf.keyboard.ReadKey().empty()) {
    }
    platform::EndProgram(7);
  });
}
