#include "pc/notes.h"

// Minimal placeholder; the full player replaces it.
namespace pc {

std::vector<Tone> NotePlayer::Render(std::string_view) { return {}; }
void NotePlayer::Play(std::string_view music) {
  for (const Tone& t : Render(music)) host_.Sound(t.hz, t.steps);
}

}  // namespace pc
