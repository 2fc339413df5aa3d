#include "panes/explattr.h"

// Placeholder until the attribute texts land.
namespace morvante {

std::string AttributeText(int16_t, int16_t) { return {}; }

}  // namespace morvante
