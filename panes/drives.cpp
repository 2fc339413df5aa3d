#include "panes/drives.h"


#include "mice/redraw.h"
#include "names/names.h"
#include "panes/records.h"
#include "screentext/layout.h"
#include "screentext/screentext.h"

// The drive selector. The letters come from DOS (parse file name, 29h, tells a valid
// drive letter from an invalid one), except A and B, which count only when the CMOS
// lists such a diskette drive. Each pane's drive column shows seven letters a page.
namespace morvante {
namespace {

constexpr int16_t kDos = 0x21;
constexpr uint16_t kPathBufferSize = 64;
// An unopened file control block, with room for the extended form's seven-byte prefix.
constexpr uint32_t kFcbSize = 44;

int LetterY(int row) { return rows::kListTextY + rows::kRowPitch * row; }

void DrawLetters(platform::Screen& screen, const DriveList& drives, int16_t scroll, int16_t side) {
  const SideLayout& layout = LayoutOf(side);
  ClearListRows(screen, layout.driveRows.lo, layout.driveRows.hi);
  int row = 0;
  for (int i = scroll + 1; i <= drives.driveCount && row < rows::kListRows; ++i, ++row) {
    DrawListText(screen, drives.driveLetters[static_cast<size_t>(i - 1)], layout.driveLetterX, LetterY(row));
  }
}

}  // namespace

std::string CurrentPath(platform::Bridge& bridge) {
  platform::RegisterBlock in{}, out{};
  int16_t number = kDos;
  in.ax = 0x1900;
  in.ds = in.es = 0xFFFF;
  bridge.CallInterruptX(number, in, out);
  std::string path(1, static_cast<char>('A' + (out.ax & 0xFF)));
  path += ":\\";

  const auto buffer = bridge.Allocate(kPathBufferSize);
  if (!buffer) return path;
  for (uint16_t i = 0; i < kPathBufferSize; ++i) bridge.Poke(platform::Advance(*buffer, i), ' ');
  in = {};
  in.ax = 0x4700;
  in.dx = 0;
  in.si = buffer->offset;
  in.ds = buffer->segment;
  in.es = 0xFFFF;
  number = kDos;
  bridge.CallInterruptX(number, in, out);
  // A failed call leaves the spaces without an end mark; the path is then the root
  // rather than a root followed by 64 blanks.
  if ((out.flags & platform::kCarryFlag) == 0) {
    for (uint16_t i = 0; i < kPathBufferSize; ++i) {
      const auto c = static_cast<char>(bridge.Peek(platform::Advance(*buffer, i)));
      if (c == '\0') break;
      path += c;
    }
  }
  bridge.Free(*buffer);
  return path;
}

int16_t DriveExists(platform::Bridge& bridge, std::string_view letter) {
  const std::string text = std::string(letter.substr(0, 1)) + ": ";
  const auto name = bridge.Allocate(static_cast<uint32_t>(text.size() + 1));
  if (!name) return 0;
  const auto fcb = bridge.Allocate(kFcbSize);
  if (!fcb) {
    bridge.Free(*name);
    return 0;
  }
  bridge.Write(*name, text.c_str(), text.size() + 1);

  // AL = 6: leave the block's drive and name fields alone when the text names none.
  platform::RegisterBlock in{}, out{};
  in.ax = 0x2906;
  in.si = name->offset;
  in.ds = name->segment;
  in.di = fcb->offset;
  in.es = fcb->segment;
  int16_t number = kDos;
  bridge.CallInterruptX(number, in, out);
  bridge.Free(*fcb);
  bridge.Free(*name);
  return (out.ax & 0xFF) == 0xFF ? 0 : -1;
}

void BuildDriveList(Program& program) {
  auto& drives = program.drives;
  int16_t typeA = 0, typeB = 0;
  program.toolbox.FloppyTypes(typeA, typeB);
  drives.driveLetters.clear();
  drives.driveLetters.reserve(26);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // The configuration, not DOS, decides whether A and B are there.
    if (letter == 'A' && typeA == 0) continue;
    if (letter == 'B' && typeB == 0) continue;
    const std::string text(1, letter);
    if (DriveExists(program.pf.bridge, text) != 0) drives.driveLetters.push_back(text);
  }
  drives.driveCount = static_cast<int16_t>(drives.driveLetters.size());

  auto& screen = program.pf.screen;
  for (int i = 1; i <= drives.driveCount && i <= rows::kListRows; ++i) {
    const auto& text = drives.driveLetters[static_cast<size_t>(i - 1)];
    DrawListText(screen, text, LayoutOf(kLeftSide).driveLetterX, LetterY(i - 1));
    DrawListText(screen, text, LayoutOf(kRightSide).driveLetterX, LetterY(i - 1));
  }
}

void DrawDriveList(Program& program, int16_t side) {
  RedrawWithPointerHidden(program.mouse, 0.1f, [&] {
    DrawLetters(program.pf.screen, program.drives, program.pane(side).driveScroll, side);
  });
}

int16_t ScrollDriveList(Pane& pane, const DriveList& drives, int16_t direction) {
  return PageOffset(pane.driveScroll, drives.driveCount, rows::kListRows, direction);
}

int16_t PickDrive(Program& program, int16_t side) {
  const int y = program.mouse.mouseY;
  int row = 0;
  for (int i = 1; i <= rows::kListRows; ++i) {
    const int top = rows::kListTop + rows::kRowPitch * (i - 1);
    if (top <= y && y <= top + rows::kRowPitch - 1) {
      row = i;
      break;
    }
  }
  if (row == 0) return 0;
  auto& pane = program.pane(side);
  const int index = pane.driveScroll + row;
  if (index > program.drives.driveCount) return 0;
  // A drive that is not ready (an empty diskette drive) cannot be picked; nothing says so.
  if (program.toolbox.DriveStatus(program.drives.driveLetters[static_cast<size_t>(index - 1)]) != 0) return 0;
  pane.pickedDrive = static_cast<int16_t>(index);
  DrawLetters(program.pf.screen, program.drives, pane.driveScroll, side);
  return 1;
}

}  // namespace morvante
