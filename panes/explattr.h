#pragma once
// DOS attribute bits as text, at three levels of abbreviation.
#include <cstdint>
#include <string>

namespace morvante {

std::string AttributeText(int16_t attributes, int16_t AbbrevLevel);

}  // namespace morvante
