#pragma once
// A pane shown afresh from the top of its path: at start-up and after a change of drive.
#include <cstdint>

#include "state/program.h"

namespace morvante {

// The list operations a reset runs. The main loop hands in its own handlers, so that
// tests of the loop see each step; everything else uses the program's lists.
class PaneLists {
 public:
  virtual ~PaneLists() = default;
  virtual void ReadDirList(int16_t side) = 0;
  virtual void ReadIconList(int16_t side) = 0;
  virtual void DrawIconGrid(int16_t side) = 0;
};

// Empties the side's directory column, reads and draws its directory list from the
// first entry and its icon list from the first page.
void ResetPane(Program& program, int16_t side, PaneLists& lists);
// The same with the program's own lists.
void ResetPane(Program& program, int16_t side);
// The same for a side whose path is that of side `from`, which has just been reset:
// the lists are taken from there instead of reading the directory again, and shown
// the same way.
void ResetPaneLike(Program& program, int16_t side, int16_t from);

}  // namespace morvante
