// The canonical name of a path (21h/60h): DS:SI the path, ES:DI a 128-byte buffer that
// DOS fills with "L:\DIR\NAME.EXT", links resolved and the lowest drive letter that
// reaches the place. Two panes that show one directory under different names (two
// letters on one host directory, or a link) have one canonical name.
#include <algorithm>

#include "toolbox/guard.h"

namespace morvante {

void Toolbox::CanonicalName(std::string_view path, std::string& canonical, int16_t& err) {
  canonical.clear();
  if (!CanCall({path}, err)) return;
  CriticalErrorGuard guard(*this);
  platform::RegisterBlock r = Registers(0x6000);
  r.si = PrepareName(0, path).offset;
  r.di = layout::kCanonical;
  if ((err = ErrorOf(CallDos(r))) != 0) return;
  char answer[layout::kCanonicalSize] = {};
  pf_.bridge.Read(At(layout::kCanonical), answer, sizeof answer);
  // A DOS that filled the whole buffer without its NUL gives no usable name.
  const char* end = std::find(answer, answer + sizeof answer, '\0');
  if (end == answer + sizeof answer) {
    err = 3;
    return;
  }
  canonical.assign(answer, static_cast<size_t>(end - answer));
}

}  // namespace morvante
