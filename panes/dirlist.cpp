#include "panes/dirlist.h"

#include <array>
#include <utility>

#include "makescrn/makescrn.h"
#include "mice/waits.h"
#include "panes/explattr.h"
#include "panes/records.h"

// Each pane lists the plain subdirectories of its directory in two columns of seven,
// "." and ".." among them where DOS gives them. A click on a name enters it; ".." leads
// to the parent and "." to the drive's root.
namespace morvante {
namespace {

struct DirColumns {
  int x1, x2;            // the column, as ClearListRows draws it
  int divider;           // x of the line between the two columns
  int nameX[2];          // x of the names in the first and second column
  int cellX1[2], cellX2[2];  // click cells of the two columns, ends included
};

constexpr std::array<DirColumns, 2> kSides{{
    {71, 209, 140, {73, 145}, {72, 141}, {140, 209}},
    {430, 568, 499, {433, 503}, {430, 499}, {498, 567}},
}};

const DirColumns& Columns(int16_t side) { return kSides[side == 2 ? 1 : 0]; }

constexpr int16_t kPage = 14;

// Entries from first (1-based) on, at most a page: seven down the first column, then
// seven down the second.
void DrawNames(Program& program, int16_t side, int first) {
  const auto& c = Columns(side);
  const auto& pane = program.pane(side);
  for (int k = 0; k < kPage && first + k <= pane.dirCount; ++k) {
    const int column = k / 7, row = k % 7;
    DrawListText(program, pane.dirNames[static_cast<size_t>(first + k - 1)], c.nameX[column], 26 + 10 * row);
  }
}

void ClearColumn(Program& program, int16_t side) {
  const auto& c = Columns(side);
  ClearListRows(program.pf.screen, c.x1, c.x2);
  program.pf.screen.DrawLine(c.divider, 24, c.divider, 94, 8);
}

}  // namespace

void ReadDirList(Program& program, int16_t side) {
  auto& pane = program.pane(side);
  // A pattern without a point selects the names without extension, "." and "..".
  const auto records = ReadEntries(program, SearchPattern(pane.path, "*"), 17);

  std::vector<std::string> names;
  for (const auto& record : records) {
    if (AttributeText(record.attribute, 2) == "Dir") names.push_back(record.Name());
  }

  // A Shell sort on the space-padded name fields, so that a name which begins another
  // sorts first and "." comes before "..".
  const auto at = [&names](int k) -> std::string& { return names[static_cast<size_t>(k - 1)]; };
  ShellSort(
      static_cast<int>(names.size()), [&at](int j, int k) { return NameGreater(at(j), at(k)); },
      [&at](int j, int k) { std::swap(at(j), at(k)); });

  pane.dirNames.clear();
  for (const auto& name : names) pane.dirNames.push_back(TrimSpaces(name));
  pane.dirCount = static_cast<int16_t>(pane.dirNames.size());
  DrawNames(program, side, 1);
}

void DrawDirList(Program& program, int16_t side) {
  MouseCall(program.mouse, 2);
  ClearColumn(program, side);
  DrawNames(program, side, program.pane(side).dirScroll + 1);
  MouseCall(program.mouse, 1);
  PauseSeconds(program.pf.clock, 0.1f);
  WaitButtonRelease(program.mouse);
}

int16_t ScrollDirList(Program& program, int16_t side, int16_t direction) {
  auto& pane = program.pane(side);
  return PageOffset(pane.dirScroll, pane.dirCount, kPage, direction);
}

int16_t PickDirectory(Program& program, int16_t side) {
  const auto& c = Columns(side);
  const int x = program.mouse.mouseX, y = program.mouse.mouseY;
  int cell = 0;
  for (int k = 1; k <= kPage && cell == 0; ++k) {
    const int column = (k - 1) / 7, row = (k - 1) % 7;
    if (c.cellX1[column] <= x && x <= c.cellX2[column] && 25 + 10 * row <= y && y <= 34 + 10 * row) cell = k;
  }
  if (cell == 0) return 1;

  auto& pane = program.pane(side);
  const int index = pane.dirScroll + cell;
  if (index > pane.dirCount) return 1;

  const std::string name = pane.dirNames[static_cast<size_t>(index - 1)];
  if (name == "..") {
    const auto last = pane.path.rfind('\\');
    pane.path = last == std::string::npos ? pane.path : pane.path.substr(0, last);
    if (pane.path.size() < 3) pane.path += '\\';
  } else if (name == ".") {
    pane.path = pane.path.substr(0, 3);
  } else if (pane.path.size() >= 4) {
    pane.path += '\\' + name;
  } else {
    pane.path += name;
  }

  // Whether the directory is still there is not asked: one that vanished lists nothing.
  ClearColumn(program, side);
  pane.dirScroll = 0;
  ReadDirList(program, side);
  return 0;
}

}  // namespace morvante
