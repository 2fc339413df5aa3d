#include "panes/iconlist.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "grafprin/grafprin.h"
#include "mice/waits.h"
#include "panes/records.h"
#include "showicon/showicon.h"

// The lower area of each pane: the icons of its directory, 4 columns by 8 rows, each
// drawn from its own file with its name under it, under a dark caption bar that names
// the drive, the top directory and the deepest directory.
namespace morvante {
namespace {

struct IconArea {
  int x1, x2;                // the area spans y 104 to 449; its caption bar y 104 to 113
  int driveX, dirX, subdirX; // x of the three captions
  int columnBase;            // X(1); X(j) = columnBase + 76 (j - 1)
};

constexpr std::array<IconArea, 2> kAreas{{
    {8, 315, 10, 68, 179, 29},
    {323, 631, 325, 384, 495, 344},
}};

const IconArea& Area(int16_t side) { return kAreas[side == 2 ? 1 : 0]; }

constexpr int16_t kPage = 32;

int ColumnX(const IconArea& area, int j) { return area.columnBase + 76 * (j - 1); }
int RowY(int r) { return 115 + 42 * (r - 1); }

void DrawCaption(Program& program, const std::string& text, int x) {
  auto& screen = program.pf.screen;
  DrawScaledText(screen, text, static_cast<int16_t>(x), 106, 1, 1, 7);
  DrawScaledText(screen, text, static_cast<int16_t>(x), 105, 1, 1, 0);
}

}  // namespace

void ReadIconList(Program& program, int16_t side) {
  auto& pane = program.pane(side);
  // Attribute 32 takes normal files, read-only or not; hidden and system files are left out.
  const auto records = ReadEntries(program, SearchPattern(pane.path, "*.ICO"), 32);

  // The name fields stay as the listing gives them, trailing spaces included;
  // DrawIconGrid trims them as it shows them. An empty search leaves the one all-zero
  // record as the placeholder entry.
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  for (const auto& record : records) {
    names.push_back(record.Name());
    sizes.push_back(static_cast<int32_t>(record.size));
  }
  const int n = static_cast<int>(names.size());
  // Each size moves with its name.
  const auto k = [](int entry) { return static_cast<size_t>(entry - 1); };
  ShellSort(
      n, [&](int a, int b) { return NameGreater(names[k(a)], names[k(b)]); },
      [&](int a, int b) {
        std::swap(names[k(a)], names[k(b)]);
        std::swap(sizes[k(a)], sizes[k(b)]);
      });

  pane.iconNames = std::move(names);
  pane.iconSizes = std::move(sizes);
  pane.iconCount = static_cast<int16_t>(n);
  if (n == 1) {
    const std::string only = TrimSpaces(pane.iconNames[0]);
    const bool isIcon = only.size() >= 4 && only.compare(only.size() - 4, 4, ".ICO") == 0;
    pane.noIcons = isIcon ? 0 : 1;
  } else {
    pane.noIcons = 0;
  }
}

void DrawIconPanel(Program& program, int16_t side) {
  const auto& area = Area(side);
  auto& screen = program.pf.screen;
  screen.FillBox(area.x1, 104, area.x2, 449, program.backgroundColour);
  screen.FillBox(area.x1, 104, area.x2, 113, 8);
  screen.DrawLine(area.x1, 113, area.x2, 113, 0);
  DrawCaption(program, "DRV- " + program.pane(side).path.substr(0, 1), area.driveX);
}

void DrawIconGrid(Program& program, int16_t side) {
  const auto& area = Area(side);
  auto& pane = program.pane(side);
  auto& screen = program.pf.screen;
  MouseCall(program.mouse, 2);
  DrawIconPanel(program, side);

  const std::string& path = pane.path;
  if (path.size() > 3) {
    const auto next = path.find('\\', 3);
    DrawCaption(program, "DIR- " + path.substr(3, next == std::string::npos ? std::string::npos : next - 3),
                area.dirX);
    if (next != std::string::npos) {
      DrawCaption(program, "subDIR.- " + path.substr(path.rfind('\\') + 1), area.subdirX);
    }
  }

  // After the last icon of the last page has gone, the page before is shown.
  if (pane.iconPage > pane.iconCount - 1) pane.iconPage = static_cast<int16_t>(std::max(0, pane.iconPage - kPage));

  const std::string separator = !path.empty() && path.back() == '\\' ? "" : "\\";
  for (int i = pane.iconPage + 1; i <= pane.iconCount; ++i) {
    auto& name = pane.iconNames[static_cast<size_t>(i - 1)];
    name = TrimSpaces(name);
  }

  int i = pane.iconPage + 1;
  for (int r = 1; r <= 8 && i <= pane.iconCount; ++r) {
    for (int j = 1; j <= 4 && i <= pane.iconCount; ++j, ++i) {
      const std::string& name = pane.iconNames[static_cast<size_t>(i - 1)];
      // A file that is missing or not an icon just leaves its place empty.
      int16_t error = 0;
      DrawIconFile(program.toolbox, screen, path + separator + name, static_cast<int16_t>(ColumnX(area, j) + 4),
                   static_cast<int16_t>(RowY(r)), error);
      const std::string shown = name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string{};
      const int x = NameOffset(shown) + ColumnX(area, j) - 13;
      DrawScaledText(screen, shown, static_cast<int16_t>(x), static_cast<int16_t>(RowY(r) + 34), 1, 1, 8);
      DrawScaledText(screen, shown, static_cast<int16_t>(x), static_cast<int16_t>(RowY(r) + 33), 1, 1, 0);
    }
  }

  MouseCall(program.mouse, 1);
  PauseSeconds(program.pf.clock, 0.3f);
  WaitButtonRelease(program.mouse);
}

int16_t PageIcons(Program& program, int16_t side, int16_t direction) {
  auto& pane = program.pane(side);
  return PageOffset(pane.iconPage, pane.iconCount, kPage, direction);
}

int16_t NameOffset(std::string_view name) {
  // Close to 33 - 4 n, which would centre the name under the image, but not quite.
  constexpr std::array<int16_t, 9> kOffsets{0, 29, 25, 21, 18, 13, 9, 5, 0};
  return name.size() < kOffsets.size() ? kOffsets[name.size()] : 0;
}

}  // namespace morvante
