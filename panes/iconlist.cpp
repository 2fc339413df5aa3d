#include "panes/iconlist.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "grafprin/grafprin.h"
#include "mice/redraw.h"
#include "names/names.h"
#include "panes/records.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"
#include "showicon/showicon.h"

// The lower area of each pane: the icons of its directory, 4 columns by 8 rows, each
// drawn from its own file with its name under it, under a dark caption bar that names
// the drive, the top directory and the deepest directory.
namespace morvante {
namespace {

constexpr int16_t kPage = rows::kIconGridRows * rows::kIconGridColumns;
// Entries a list has room for beyond what it was read with.
constexpr size_t kRoomForCopies = 256;

bool IsIconName(const std::string& name) { return name.size() >= 4 && name.compare(name.size() - 4, 4, ".ICO") == 0; }

// 1 when the list holds only the placeholder of an empty directory, not an icon.
int16_t NoIcons(const Pane& pane) {
  if (pane.iconCount != 1) return 0;
  return IsIconName(TrimSpaces(pane.iconNames[0])) ? 0 : 1;
}

// A caption of the icon area's bar: one pixel lower in colour 7, then in colour 0.
void DrawCaption(platform::Screen& screen, const std::string& text, int x) {
  ShadowText(screen, text, x, rows::kIconCaptionY + 1, kLightGrey, rows::kIconCaptionY, kBlack);
}

}  // namespace

void ReadIconList(Program& program, int16_t side) {
  auto& pane = program.pane(side);
  // Attribute 32 takes normal files, read-only or not; hidden and system files are left out.
  const auto records =
      ReadEntries(program.toolbox, program.pf.bridge, SearchPattern(pane.path, "*.ICO"), 32, &pane.iconListCut);

  // The name fields stay as the listing gives them, trailing spaces included;
  // DrawIconGrid trims them as it shows them. An empty search leaves the one all-zero
  // record as the placeholder entry.
  // With room for the program's own copies into the directory, which the list takes
  // in place (room never filled costs nothing).
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  names.reserve(records.size() + kRoomForCopies);
  sizes.reserve(records.size() + kRoomForCopies);
  for (const auto& record : records) {
    names.emplace_back(record.name.data(), record.name.size());
    sizes.push_back(static_cast<int32_t>(record.size));
  }
  const int n = static_cast<int>(names.size());
  // Each size moves with its name.
  const auto k = [](int entry) { return static_cast<size_t>(entry - 1); };
  SortUnlessSorted(
      n, [&](int a, int b) { return NameGreater(names[k(a)], names[k(b)]); },
      [&](int a, int b) {
        std::swap(names[k(a)], names[k(b)]);
        std::swap(sizes[k(a)], sizes[k(b)]);
      });

  pane.iconNames = std::move(names);
  pane.iconSizes = std::move(sizes);
  pane.iconCount = static_cast<int16_t>(n);
  pane.noIcons = NoIcons(pane);
}

void CopyIconList(Program& program, int16_t side, int16_t from) {
  auto& pane = program.pane(side);
  const auto& source = program.pane(from);
  // The same lists, shared until either side changes its own.
  pane.iconNames = source.iconNames;
  pane.iconSizes = source.iconSizes;
  pane.iconCount = source.iconCount;
  pane.noIcons = source.noIcons;
  pane.iconListCut = source.iconListCut;
}

bool ChangeIconList(Program& program, int16_t side, std::string_view gone, const DirEntryRecord* came) {
  auto& pane = program.pane(side);
  if (pane.iconListCut) return false;
  const std::string cameName = came != nullptr ? TrimSpaces(came->Name()) : std::string();
  if (came != nullptr && !IsIconName(cameName)) return false;
  if (came != nullptr && pane.iconNames.size() >= static_cast<size_t>(INT16_MAX)) return false;
  auto& names = pane.iconNames.Own(kRoomForCopies);
  auto& sizes = pane.iconSizes.Own(kRoomForCopies);
  // An empty directory lists its one all-zero placeholder record.
  if (pane.noIcons == 1) {
    names.clear();
    sizes.clear();
  }
  // The list is in byte order of its names (trailing spaces aside, which sort below
  // every character a name holds): the place of a name is found by halving.
  const auto place = [&names](const std::string& name) {
    return std::lower_bound(names.begin(), names.end(), name, [](const std::string& listed, const std::string& n) {
             return NameGreater(n, TrimSpaces(listed));
           }) -
           names.begin();
  };
  const auto at = [&names](std::ptrdiff_t i, const std::string& name) {
    return i < static_cast<std::ptrdiff_t>(names.size()) && TrimSpaces(names[static_cast<size_t>(i)]) == name;
  };
  if (!gone.empty()) {
    const std::string name = TrimSpaces(gone);
    const auto i = place(name);
    if (at(i, name)) {
      names.erase(names.begin() + i);
      sizes.erase(sizes.begin() + i);
    }
  }
  if (came != nullptr) {
    const auto i = place(cameName);
    if (at(i, cameName)) {
      sizes[static_cast<size_t>(i)] = static_cast<int32_t>(came->size);
    } else {
      names.insert(names.begin() + i, came->Name());
      sizes.insert(sizes.begin() + i, static_cast<int32_t>(came->size));
    }
  }
  if (names.empty()) {
    names.push_back(DirEntryRecord{}.Name());
    sizes.push_back(0);
  }
  pane.iconCount = static_cast<int16_t>(names.size());
  pane.noIcons = NoIcons(pane);
  return true;
}

void DrawIconPanel(Program& program, int16_t side) {
  const SideLayout& layout = LayoutOf(side);
  const Span& area = layout.iconArea;
  auto& screen = program.pf.screen;
  screen.FillBox(area.lo, rows::kIconArea.lo, area.hi, rows::kIconArea.hi, program.backgroundColour);
  screen.FillBox(area.lo, rows::kIconArea.lo, area.hi, rows::kCaptionBarBottom, kDarkGrey);
  screen.DrawLine(area.lo, rows::kCaptionBarBottom, area.hi, rows::kCaptionBarBottom, kBlack);
  DrawCaption(screen, "DRV- " + program.pane(side).path.substr(0, 1), layout.iconDriveCaptionX);
}

namespace {

// The page of the side's icons; with `from`, a side that has just drawn the same page
// of the same list, each icon is the picture that side's grid shows in its place
// instead of its file read again.
void DrawIconPage(Program& program, int16_t side, const int16_t* from = nullptr) {
  const SideLayout& layout = LayoutOf(side);
  auto& pane = program.pane(side);
  auto& screen = program.pf.screen;
  DrawIconPanel(program, side);

  const std::string& path = pane.path;
  if (path.size() > 3) {
    const auto next = path.find('\\', 3);
    DrawCaption(screen, "DIR- " + path.substr(3, next == std::string::npos ? std::string::npos : next - 3),
                layout.iconDirCaptionX);
    if (next != std::string::npos) {
      DrawCaption(screen, "subDIR.- " + path.substr(path.rfind('\\') + 1), layout.iconSubdirCaptionX);
    }
  }

  // After the last icon of the last page has gone, the page before is shown.
  if (pane.iconPage > pane.iconCount - 1) pane.iconPage = static_cast<int16_t>(std::max(0, pane.iconPage - kPage));

  const std::string separator = !path.empty() && path.back() == '\\' ? "" : "\\";
  // Names from the page on are trimmed; most are already, from an earlier draw, and
  // those are only looked at, so a page of a huge directory costs no copy of every
  // name after it. The list's mark says from which entry on an earlier draw found every
  // name trimmed (a change of the list forgets it): those are not looked at again.
  const size_t first = static_cast<size_t>(pane.iconPage);
  const size_t count = static_cast<size_t>(std::max<int16_t>(pane.iconCount, 0));
  const size_t trimmed = pane.iconNames.mark();
  const size_t end = std::min(count, trimmed);
  size_t k = first;
  while (k < end && !HasOuterSpaces(pane.iconNames[k])) ++k;
  if (k < end) {
    // The first name to trim makes the list this pane's own, once for all of them.
    std::vector<std::string>& names = pane.iconNames.Own();
    for (; k < end; ++k) TrimSpacesInPlace(names[k]);
  }
  if (count >= pane.iconNames.size()) pane.iconNames.set_mark(std::min(first, trimmed));

  int i = pane.iconPage + 1;
  for (int r = 1; r <= rows::kIconGridRows && i <= pane.iconCount; ++r) {
    for (int j = 1; j <= rows::kIconGridColumns && i <= pane.iconCount; ++j, ++i) {
      const std::string& name = pane.iconNames[static_cast<size_t>(i - 1)];
      const int x = IconColumnX(layout, j) + 4, y = IconRowY(r);
      if (from != nullptr) {
        const int from_x = IconColumnX(LayoutOf(*from), j) + 4;
        screen.RestoreRect(x, y, screen.SaveRect(from_x, y, from_x + 31, y + 31));
      } else {
        // A file that is missing or not an icon just leaves its place empty.
        int16_t error = 0;
        DrawIconFile(program.toolbox, screen, path + separator + name, static_cast<int16_t>(x), static_cast<int16_t>(y),
                     error);
      }
      const std::string shown = name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string{};
      DrawListText(screen, shown, NameOffset(shown) + IconColumnX(layout, j) - 13, IconRowY(r) + 33);
    }
  }
}

}  // namespace

void DrawIconGrid(Program& program, int16_t side) {
  RedrawWithPointerHidden(program.mouse, 0.3f, [&] { DrawIconPage(program, side); });
}

void DrawIconGridLike(Program& program, int16_t side, int16_t from) {
  RedrawWithPointerHidden(program.mouse, 0.3f, [&] { DrawIconPage(program, side, &from); });
}

int16_t PageIcons(Pane& pane, int16_t direction) { return PageOffset(pane.iconPage, pane.iconCount, kPage, direction); }

int16_t NameOffset(std::string_view name) {
  // Close to 33 - 4 n, which would centre the name under the image, but not quite.
  constexpr std::array<int16_t, 9> kOffsets{0, 29, 25, 21, 18, 13, 9, 5, 0};
  return name.size() < kOffsets.size() ? kOffsets[name.size()] : 0;
}

}  // namespace morvante
