#include "grafprin/grafprin.h"

// Placeholder until the scaled text lands.
namespace morvante {

void DrawScaledText(platform::Screen&, std::string_view, int16_t, int16_t, int16_t, int16_t, int16_t) {}
std::string NumberText(int16_t n) { return std::to_string(n); }

}  // namespace morvante
