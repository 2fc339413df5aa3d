#pragma once
// Each pane's icon list and its grid of 32 icons to a page.
#include <cstdint>
#include <string_view>

#include "state/program.h"
#include "toolbox/toolbox.h"

namespace morvante {

// Reads the side's icons in name order; the page is left as it is.
void ReadIconList(Program& program, int16_t side);
// The same for a side whose path is that of side `from`, which has just read it: its
// list taken from there.
void CopyIconList(Program& program, int16_t side, int16_t from);
// The side's list after the program's own change in its directory, as ReadIconList
// would read it then, without reading the directory again: the icon named `gone` (""
// for none) left it, and `came` (nullptr for none), an entry as a listing of the
// directory gives it, joined it or took the place of the icon of its name. False,
// with the list as it was, when the list cannot follow so (it holds only part of its
// directory, it would grow past what a count can hold, or `came` is no icon): then it
// is to be read anew.
bool ChangeIconList(Program& program, int16_t side, std::string_view gone, const DirEntryRecord* came);
// The empty icon area in the background colour under its caption bar with the drive.
void DrawIconPanel(Program& program, int16_t side);
// The icon area with its captions and the page of icons, with the pointer hidden,
// then the pause of 0.3 s and the wait for the release.
void DrawIconGrid(Program& program, int16_t side);
// The same for a side whose list and page are those of side `from`, whose grid has
// just been drawn: the icons are the pictures that grid shows, not their files read
// again (a missing file or one that is no icon leaves the place empty there too).
void DrawIconGridLike(Program& program, int16_t side, int16_t from);
int16_t PageIcons(Pane& pane, int16_t direction);
// Where a name of n characters starts under its icon, from the column's x - 13.
int16_t NameOffset(std::string_view name);

}  // namespace morvante
