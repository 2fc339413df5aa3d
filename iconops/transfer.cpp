#include "iconops/transfer.h"

#include "iconops/shared.h"

// DOS makes a created file whole out of sight and gives it its name only at the close,
// in one step, with its date and time; a copy that fails never takes the name. So a
// copy onto a free name asks DOS for a new file (the name taken by another program
// meanwhile is refused, never overwritten), and a replacement, which only the
// overwrite prompt's Y asks for, takes the old file's place only once it is whole.
namespace morvante {

int16_t CopyIntoPlace(Toolbox& toolbox, const std::string& source, const Pane& destination, const std::string& name,
                      bool replace) {
  int16_t err = 0;
  toolbox.CopyFile(source, PaneFileName(destination, name), err,
                   replace ? Toolbox::CopyInto::kCreateOrReplace : Toolbox::CopyInto::kOnlyNew);
  return err;
}

}  // namespace morvante
