#include "showicon/showicon.h"

// Placeholder until the icon reader lands.
namespace morvante {

void DrawIconFile(Toolbox&, platform::Screen&, std::string_view, int16_t, int16_t, int16_t& error) { error = -1; }

}  // namespace morvante
