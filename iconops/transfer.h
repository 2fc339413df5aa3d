#pragma once
// A copy that never leaves a part of a file under the destination's name and never
// costs an old file before its replacement is whole.
#include <cstdint>
#include <string>

#include "state/pane.h"
#include "toolbox/toolbox.h"

namespace morvante {

// Copies source to the file name in the destination pane's directory, keeping the
// source's date and time. With replace, an existing file of that name gives way, but only
// once the new copy is whole, in one step; without it, a file of that name that is there
// all the same (one made since the pane was read, or a hidden one) stays, and the copy
// fails with 80. Returns 0, or the error of the step that failed; a failure leaves the
// name as it was.
int16_t CopyIntoPlace(Toolbox& toolbox, const std::string& source, const Pane& destination, const std::string& name,
                      bool replace);

}  // namespace morvante
