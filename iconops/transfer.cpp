#include "iconops/transfer.h"

#include <cstdio>

#include "iconops/shared.h"

// CopyFile truncates what it writes to and leaves a short file behind when the disk
// fills up or a write fails. Written straight over an existing file, that would cost
// the user the old file and give a broken new one; so a replacement is copied under a
// temporary name first. A copy onto a free name needs no detour: what a failure left
// under that name can only be the copy's own remains, and it goes again.
namespace morvante {
namespace {

constexpr int kTemporaryNames = 1000;
// Every kind of entry a search can find: read-only, hidden, system, directory, archive.
constexpr int16_t kAnyEntry = 0x37;

// True when no entry of the directory has the name, whatever its attributes, also one
// that another program holds open so that it could not be opened to look.
bool NameIsFree(Toolbox& toolbox, const std::string& file) {
  int16_t count = 0, err = 0;
  toolbox.CountEntries(file, kAnyEntry, count, err);
  return count == 0 && (err == 0 || err == 2);
}

// A free name in the pane's directory: MORV0000.TMP, MORV0001.TMP, ... The extension
// keeps it out of the icon lists should it ever stay behind.
std::string FreeTemporaryName(Toolbox& toolbox, const Pane& pane) {
  for (int n = 0; n < kTemporaryNames; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "MORV%04d.TMP", n);
    const std::string file = PaneFileName(pane, name);
    if (NameIsFree(toolbox, file)) return file;
  }
  return {};
}

// Copies onto a name that was free; a failure takes away what it wrote.
int16_t CopyOntoFreeName(Toolbox& toolbox, const std::string& source, const std::string& target) {
  int16_t err = 0, ignored = 0;
  toolbox.CopyFile(source, target, err);
  if (err != 0) toolbox.DeleteFile(target, ignored);
  return err;
}

}  // namespace

int16_t CopyIntoPlace(Toolbox& toolbox, const std::string& source, const Pane& destination, const std::string& name,
                      bool replace) {
  const std::string target = PaneFileName(destination, name);
  if (!replace) {
    // A file of the name that the pane did not list (made since it was read, or
    // hidden) is not the user's to lose: DOS's "access denied".
    return NameIsFree(toolbox, target) ? CopyOntoFreeName(toolbox, source, target) : int16_t{5};
  }

  const std::string temporary = FreeTemporaryName(toolbox, destination);
  // No free name, or a directory that cannot be searched.
  if (temporary.empty()) return 5;
  int16_t err = CopyOntoFreeName(toolbox, source, temporary);
  if (err != 0) return err;
  // Only now does the old file give way. One that cannot be deleted (read-only, a
  // write-protected disk) stays as it is; one that has gone meanwhile (2) is no loss.
  int16_t ignored = 0;
  toolbox.DeleteFile(target, err);
  if (err != 0 && err != 2) {
    toolbox.DeleteFile(temporary, ignored);
    return err;
  }
  toolbox.RenameFile(temporary, target, err);
  if (err != 0) toolbox.DeleteFile(temporary, ignored);
  return err;
}

}  // namespace morvante
