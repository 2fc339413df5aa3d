/*
 * Puts a pane back to its first directory entry and first icon page, then fills both lists and
 * draws the grid, either through a PaneLists that reads the directory or by copying from another
 * side.
 */
#include "panes/reset.h"

#include "panes/dirlist.h"
#include "panes/iconlist.h"

namespace morvante {
namespace {

class ProgramLists : public PaneLists {
 public:
  // Holds a reference, so it must not outlive the Program.
  explicit ProgramLists(Program& program) : program_(program) {}
  void ReadDirList(int16_t side) override { morvante::ReadDirList(program_, side); }
  void ReadIconList(int16_t side) override { morvante::ReadIconList(program_, side); }
  void DrawIconGrid(int16_t side) override { morvante::DrawIconGrid(program_, side); }

 private:
  Program& program_;
};

}  // namespace

void ResetPane(Program& program, int16_t side, PaneLists& lists) {
  Pane& pane = program.pane(side);
  ClearDirColumn(program.pf.screen, side);
  pane.dirScroll = 0;
  lists.ReadDirList(side);
  // ReadIconList keeps the page it finds, so the page goes to 0 here, before DrawIconGrid shows
  // it.
  pane.iconPage = 0;
  lists.ReadIconList(side);
  lists.DrawIconGrid(side);
}

void ResetPane(Program& program, int16_t side) {
  ProgramLists lists(program);
  ResetPane(program, side, lists);
}

void ResetPaneLike(Program& program, int16_t side, int16_t from) {
  Pane& pane = program.pane(side);
  ClearDirColumn(program.pf.screen, side);
  pane.dirScroll = 0;
  CopyDirList(program, side, from);
  pane.iconPage = 0;
  CopyIconList(program, side, from);
  DrawIconGridLike(program, side, from);
}

}  // namespace morvante
