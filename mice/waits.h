#pragma once
// Busy waits on the system clock, and the warning cue.
#include <cstdint>

#include "names/names.h"
#include "platform/platform.h"

namespace morvante {

void PauseSeconds(platform::Clock& clock, float seconds);
// Cue 4 is the warning, "O1L59G+P33A-"; other cues play nothing.
void PlayCue(platform::Sound& sound, int16_t cue);

}  // namespace morvante
