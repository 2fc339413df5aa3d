#include "mice/waits.h"

// Placeholder until the waits land.
namespace morvante {

void PauseSeconds(platform::Clock&, float) {}
void PlayCue(platform::Sound&, int16_t) {}

}  // namespace morvante
