#include "iconops/transfer.h"

#include <cstdio>

#include "iconops/shared.h"

// CopyFile truncates what it writes to and leaves a short file behind when the disk
// fills up or a write fails. Written straight onto the destination, that would cost the
// user the old file and give a broken new one; through a temporary name it costs nothing.
namespace morvante {
namespace {

constexpr int kTemporaryNames = 1000;

// A name in the pane's directory that no file has yet: MORV0000.TMP, MORV0001.TMP, ...
// The extension keeps it out of the icon lists should it ever stay behind.
std::string FreeTemporaryName(Toolbox& toolbox, const Pane& pane) {
  for (int n = 0; n < kTemporaryNames; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "MORV%04d.TMP", n);
    const std::string file = PaneFileName(pane, name);
    if (toolbox.FileExists(file) == 0) return file;
  }
  return {};
}

}  // namespace

int16_t CopyIntoPlace(Toolbox& toolbox, const std::string& source, const Pane& destination, const std::string& name,
                      bool replace) {
  const std::string target = PaneFileName(destination, name);
  const std::string temporary = FreeTemporaryName(toolbox, destination);
  // No free name, or a directory that cannot be looked into: DOS's "access denied".
  if (temporary.empty()) return 5;

  int16_t err = 0, ignored = 0;
  toolbox.CopyFile(source, temporary, err);
  if (err != 0) {
    toolbox.DeleteFile(temporary, ignored);
    return err;
  }
  if (replace) {
    // The old file may have gone meanwhile (2); one that cannot be deleted (read-only,
    // a write-protected disk) stays as it is, and so does the source.
    toolbox.DeleteFile(target, err);
    if (err != 0 && err != 2) {
      toolbox.DeleteFile(temporary, ignored);
      return err;
    }
  }
  // DOS never renames onto an existing file, so a file of the name that nobody asked to
  // replace refuses the copy here.
  toolbox.RenameFile(temporary, target, err);
  if (err != 0) toolbox.DeleteFile(temporary, ignored);
  return err;
}

}  // namespace morvante
