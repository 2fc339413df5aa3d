#include "panes/dirlist.h"

#include <utility>

#include "mice/redraw.h"
#include "names/names.h"
#include "panes/explattr.h"
#include "panes/records.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"

// Each pane lists the plain subdirectories of its directory in two columns of seven,
// "." and ".." among them where DOS gives them. A click on a name enters it; ".." leads
// to the parent and "." to the drive's root.
namespace morvante {
namespace {

constexpr int16_t kPage = 2 * rows::kListRows;

// Entries from first (1-based) on, at most a page: seven down the first column, then
// seven down the second.
void DrawNames(Program& program, int16_t side, int first) {
  const SideLayout& layout = LayoutOf(side);
  const auto& pane = program.pane(side);
  for (int k = 0; k < kPage && first + k <= pane.dirCount; ++k) {
    const int column = k / rows::kListRows, row = k % rows::kListRows;
    DrawListText(program.pf.screen, pane.dirNames[static_cast<size_t>(first + k - 1)],
                 layout.dirNameX[static_cast<size_t>(column)], rows::kListTextY + rows::kRowPitch * row);
  }
}

}  // namespace

void ClearDirColumn(platform::Screen& screen, int16_t side) {
  const SideLayout& layout = LayoutOf(side);
  ClearListRows(screen, layout.dirRows.lo, layout.dirRows.hi);
  screen.DrawLine(layout.dirDivider, rows::kListTop, layout.dirDivider, rows::kListBottom, kDarkGrey);
}

void ReadDirList(Program& program, int16_t side) {
  auto& pane = program.pane(side);
  // A pattern without a point selects the names without extension, "." and "..".
  const auto records = ReadEntries(program.toolbox, program.pf.bridge, SearchPattern(pane.path, "*"), 17);

  std::vector<std::string> names;
  for (const auto& record : records) {
    if (AttributeText(record.attribute, 2) == "Dir") names.push_back(record.Name());
  }

  // A Shell sort on the space-padded name fields, so that a name which begins another
  // sorts first and "." comes before "..".
  const auto at = [&names](int k) -> std::string& { return names[static_cast<size_t>(k - 1)]; };
  SortUnlessSorted(
      static_cast<int>(names.size()), [&at](int j, int k) { return NameGreater(at(j), at(k)); },
      [&at](int j, int k) { std::swap(at(j), at(k)); });

  pane.dirNames.clear();
  for (const auto& name : names) pane.dirNames.push_back(TrimSpaces(name));
  pane.dirCount = static_cast<int16_t>(pane.dirNames.size());
  DrawNames(program, side, 1);
}

void CopyDirList(Program& program, int16_t side, int16_t from) {
  auto& pane = program.pane(side);
  const auto& source = program.pane(from);
  pane.dirNames = source.dirNames;
  pane.dirCount = source.dirCount;
  DrawNames(program, side, 1);
}

void DrawDirList(Program& program, int16_t side) {
  RedrawWithPointerHidden(program.mouse, 0.1f, [&] {
    ClearDirColumn(program.pf.screen, side);
    DrawNames(program, side, program.pane(side).dirScroll + 1);
  });
}

int16_t ScrollDirList(Pane& pane, int16_t direction) { return PageOffset(pane.dirScroll, pane.dirCount, kPage, direction); }

int16_t PickDirectory(Program& program, int16_t side) {
  const SideLayout& layout = LayoutOf(side);
  const int x = program.mouse.mouseX, y = program.mouse.mouseY;
  int cell = 0;
  for (int k = 1; k <= kPage && cell == 0; ++k) {
    const int column = (k - 1) / rows::kListRows, row = (k - 1) % rows::kListRows;
    const int top = rows::kListTop + 1 + rows::kRowPitch * row;
    if (layout.dirCells[static_cast<size_t>(column)].Holds(x) && top <= y && y <= top + rows::kRowPitch - 1) cell = k;
  }
  if (cell == 0) return 1;

  auto& pane = program.pane(side);
  const int index = pane.dirScroll + cell;
  if (index > pane.dirCount) return 1;

  const std::string name = pane.dirNames[static_cast<size_t>(index - 1)];
  std::string path = pane.path;
  if (name == "..") {
    const auto last = path.rfind('\\');
    path = last == std::string::npos ? path : path.substr(0, last);
    if (path.size() < 3) path += '\\';
  } else if (name == ".") {
    path = path.substr(0, 3);
  } else if (path.size() >= 4) {
    path += '\\' + name;
  } else {
    path += name;
  }
  // A directory so deep that its files could not be named is not entered: the pane
  // stays where it is, and the warning says why nothing happened.
  if (!CanNameFilesIn(path)) {
    PlayCue(program.pf.sound, kWarningCue);
    return 1;
  }
  pane.path = path;

  // Whether the directory is still there is not asked: one that vanished lists nothing.
  ClearDirColumn(program.pf.screen, side);
  pane.dirScroll = 0;
  ReadDirList(program, side);
  return 0;
}

}  // namespace morvante
