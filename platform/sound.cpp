/*
 * Hands the music string unchanged to the machine's note player.
 */
#include "platform/sound.h"

#include "pc/machine.h"

namespace platform {

void Sound::PlayNotes(std::string_view music) { machine_.notes.Play(music); }

}  // namespace platform
