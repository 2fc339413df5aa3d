// Drag to copy (left button) or move (right button) an icon file from one pane into
// the other pane's directory: the click-versus-drag test on the clock, the folder
// pointer while the button is held, the drop test, the space test with its warning, the
// overwrite prompt, then the copy and the redraws.
#include <array>
#include <string>
#include <string_view>

#include "grafprin/grafprin.h"
#include "iconops/iconops.h"
#include "iconops/transfer.h"
#include "mice/mouse.h"
#include "mice/waits.h"
#include "names/names.h"
#include "panes/records.h"
#include "screentext/dialog_kit.h"
#include "screentext/layout.h"
#include "showicon/showicon.h"

namespace morvante {
namespace {

// The room a copy needs beyond the file's own size.
constexpr int64_t kSpareBytes = 5000;

// The drop must fall in the other pane's icon area, from the grid's first row down.
bool InDropArea(int16_t destinationSide, int x, int y) {
  return LayoutOf(destinationSide).iconArea.Holds(x) && rows::kIconCellRows.Holds(y);
}

// The text without its trailing blanks.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The box that tells of too little room on the destination drive, for 3 seconds.
void SpaceWarning(Program& program, const std::string& drive) {
  auto& screen = program.pf.screen;
  MouseCall(program.mouse, kHidePointer);
  PlayCue(program.pf.sound, kWarningCue);
  const SavedArea saved = SaveArea(screen, dialogs::kSpaceWarning);
  DrawFrame(screen, dialogs::kSpaceWarning, kLightGrey, kDarkGrey);
  ShadowText(screen, "NOT ENOUGH", 278, 276, kDarkGrey, 274, kBlack);
  ShadowText(screen, "DRIVE SPACE", 275, 286, kDarkGrey, 284, kBlack);
  ShadowText(screen, " ON DRIVE", 275, 296, kDarkGrey, 294, kBlack);
  ShadowText(screen, drive, 315, 306, kDarkGrey, 304, kBlack, 2);
  PauseSeconds(program.pf.clock, 3.0f);
  MouseCall(program.mouse, kShowPointer);
  RestoreArea(screen, saved);
}

// The answer boxes of the overwrite prompt: light grey, each with its letter.
constexpr ButtonColours kAnswerColours{kLightGrey, kDarkGrey, kDarkGrey, kBlack};
constexpr DialogButton AnswerButton(const Rect& box, std::string_view letter) {
  return {box, box, letter, 315, static_cast<int16_t>(box.y.lo + 4), kAnswerColours};
}
constexpr DialogButton kYes = AnswerButton(dialogs::kYesBox, "Y");
constexpr DialogButton kNo = AnswerButton(dialogs::kNoBox, "N");

// The prompt before a file of the dragged name is overwritten, with both files' icons
// side by side, the left pane's on the left. True for Y; N, and a click anywhere else,
// stop the drag.
bool ConfirmOverwrite(Program& program, int16_t sourceSide, const std::string& sourceFile,
                      const std::string& destinationFile, const std::string& name) {
  auto& screen = program.pf.screen;
  Mouse& mouse = program.mouse;
  MouseCall(mouse, kHidePointer);
  SetPointerShape(mouse, mouse.standardPointer);
  const SavedArea saved = SaveArea(screen, dialogs::kOverwritePrompt);
  DrawFrame(screen, dialogs::kOverwritePrompt, kDarkGrey, kLightGrey);
  ShadowText(screen, "SAME FILE NAME EXISTS!", 232, 250, kLightGrey, 249, kBlack);
  ShadowText(screen, "OVERWRITE THE FILE?", 243, 266, kLightGrey, 265, kBlack);
  DrawButton(screen, kYes);
  DrawButton(screen, kNo);
  const std::string& leftFile = sourceSide == kLeftSide ? sourceFile : destinationFile;
  const std::string& rightFile = sourceSide == kLeftSide ? destinationFile : sourceFile;
  int16_t error = 0;
  DrawIconFile(program.toolbox, screen, leftFile, 252, 278, error);
  DrawIconFile(program.toolbox, screen, rightFile, 353, 278, error);
  ShadowText(screen, name, 271, 318, kDarkGrey, 317, kBlack);
  program.pf.sound.PlayNotes("O2L38G");
  MouseCall(mouse, kShowPointer);
  PauseSeconds(program.pf.clock, 0.3f);
  WaitButtonRelease(mouse);

  // N is answered by a click anywhere but Y, so only Y's box needs a hit test.
  const std::array<Rect, 2> answers{kYes.hit, kAnywhere};
  const bool yes = WaitForClick(mouse, answers) == 0;

  MouseCall(mouse, kHidePointer);
  RestoreArea(screen, saved);
  MouseCall(mouse, kShowPointer);
  return yes;
}

// What a listing shows of a file (its date, time, size and name; all zero when it is not
// there), to tell whether the file under a name is still the one the prompt showed.
DirEntryRecord Stamp(Program& program, const std::string& file) {
  return ReadEntries(program.toolbox, program.pf.bridge, file, 0).front();
}

bool SameStamp(const DirEntryRecord& a, const DirEntryRecord& b) {
  return a.time == b.time && a.date == b.date && a.size == b.size && a.name == b.name;
}

// Waits for the press to become a drag: true once the clock has moved on with one
// button still held, false when the buttons were let go first (a mere click).
bool PressIsHeld(Program& program) {
  auto& clock = program.pf.clock;
  PauseSeconds(clock, 0.1f);
  const float start = clock.Seconds();
  for (;;) {
    MouseCall(program.mouse, kPollMouse);
    const int16_t buttons = program.mouse.mouseButton;
    if (buttons == 0) return false;
    if ((buttons == kLeftButton || buttons == kRightButton) && clock.Seconds() > start) return true;
  }
}

}  // namespace

void DragIcon(Program& program, int16_t side, int16_t pressX, int16_t pressY, int16_t button) {
  // Between two views of one directory a copy would meet its own source, and the
  // overwrite prompt's Y would delete the only copy.
  if (PanesShowOneDirectory(program)) return;
  const int16_t other = OtherSide(side);
  Pane& source = program.pane(side);
  Pane& destination = program.pane(other);
  if (source.noIcons == 1) return;
  if (!PressIsHeld(program)) return;

  Mouse& mouse = program.mouse;
  SetPointerShape(mouse, mouse.folderPointer);
  PauseSeconds(program.pf.clock, 0.2f);
  WaitButtonRelease(mouse);
  const int dropX = mouse.mouseX, dropY = mouse.mouseY;

  // The icon is the one pressed, not the one under the drop.
  const int index = ClickedIcon(source, side, pressX, pressY);
  if (index == 0) return;
  const std::string name{WithoutTrailingBlanks(source.iconNames[static_cast<size_t>(index - 1)])};
  if (!InDropArea(other, dropX, dropY)) return;

  const std::string sourceFile = PaneFileName(source, name);
  const std::string destinationFile = PaneFileName(destination, name);
  const std::string drive = destination.path.substr(0, 1);

  const int64_t size = source.iconSizes[static_cast<size_t>(index - 1)];
  if (DriveFreeBytes(program.toolbox, drive) < size + kSpareBytes) {
    SpaceWarning(program, drive);
    return;
  }

  bool exists = false;
  for (int i = 1; i <= destination.iconCount && !exists; ++i)
    exists = WithoutTrailingBlanks(destination.iconNames[static_cast<size_t>(i - 1)]) == name;
  // Only the file that the prompt showed gives way: one that another program put in
  // its place while the prompt waited stays, and the drag fails.
  DirEntryRecord shown{};
  if (exists) {
    shown = Stamp(program, destinationFile);
    if (!ConfirmOverwrite(program, side, sourceFile, destinationFile, name)) return;
  }

  const bool move = button == kRightButton;
  int16_t err = 0;
  if (exists && !SameStamp(Stamp(program, destinationFile), shown)) {
    err = kDosFileExists;
  } else if (exists && move) {
    // A move over a file must be able to give up its source, for once the copy has
    // replaced that file there is no going back: a source on a write-protected drive,
    // or a read-only one, stops the move before anything changes.
    program.toolbox.ProbeWritable(sourceFile, err);
  }
  if (err == 0) err = CopyIntoPlace(program.toolbox, sourceFile, destination, name, exists);
  // A move gives up its source only once the copy is in place. A source that cannot
  // go all the same makes the move a failure, and a copy onto a free name is taken
  // away again, so that nothing changed. (A copy that replaced a file stays: the file
  // it replaced is gone, and the copy holds the source's bytes.)
  if (err == 0 && move) {
    program.toolbox.DeleteFile(sourceFile, err);
    if (err != 0 && !exists) {
      int16_t ignored = 0;
      program.toolbox.DeleteFile(destinationFile, ignored);
    }
  }
  if (err != 0) PlayCue(program.pf.sound, kWarningCue);

  if (err == 0) {
    // The panes follow the copy (and the move's delete) without reading their
    // directories again.
    if (move) PaneAfterChange(program, side, name, "");
    PaneAfterChange(program, other, "", destinationFile);
    return;
  }
  // A failure may have met a source or a directory that another program took away:
  // both panes then show what the disk now holds.
  RereadPane(program, side);
  RereadPane(program, other);
}

}  // namespace morvante
