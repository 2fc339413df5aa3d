#include "mice/waits.h"

// The pause is a busy wait on the tick clock, and the cue a music string played to its
// end: both block the program for their whole length, with no mouse poll or redraw.
namespace morvante {

void PauseSeconds(platform::Clock& clock, float seconds) {
  const float start = clock.Seconds();
  const float end = start + seconds;
  // The clock falls back to 0 at midnight. Readings are compared on a running count
  // that never goes backwards: when a reading is lower than the one before it, the
  // count carries on from the last reading of the old day, taking the new reading as
  // the time gone since. That undercounts the moments around midnight by at most a
  // tick or two, so a pause across midnight ends a little late but never early. Until
  // the clock falls back the offset is 0 and the comparison is the plain one of the
  // single-precision readings against end.
  double offset = 0;
  float previous = start;
  double now = 0;
  while (now < static_cast<double>(end)) {
    const float reading = clock.Seconds();
    if (reading < previous) offset = static_cast<double>(previous) + offset;
    previous = reading;
    now = static_cast<double>(reading) + offset;
  }
}

void PlayCue(platform::Sound& sound, int16_t cue) {
  if (cue == 4) sound.PlayNotes("O1L59G+P33A-");
}

}  // namespace morvante
