#include "panes/explattr.h"

#include <array>
#include <string_view>

// The attribute bits in their DOS order, each with its text at abbreviation levels 1
// to 3. The directory list keeps an entry only when level 2 gives exactly "Dir".
namespace morvante {
namespace {

struct BitText {
  int bit;
  std::array<std::string_view, 3> text;
};

constexpr std::array<BitText, 6> kBits{{
    {0x01, {" R", " R-O", " Read-Only"}},
    {0x02, {" H", " Hid", " Hidden"}},
    {0x04, {" S", " Sys", " System"}},
    {0x08, {" V", " Vol", " Volume"}},
    {0x10, {" D", " Dir", " Directory"}},
    {0x20, {" A", " Arc", " Archive"}},
}};

}  // namespace

std::string AttributeText(int16_t attributes, int16_t AbbrevLevel) {
  if (AbbrevLevel < 1 || AbbrevLevel > 3) return "Invalid AbbrevLevel%";
  std::string text;
  for (const auto& b : kBits) {
    if ((attributes & b.bit) != 0) text += b.text[static_cast<size_t>(AbbrevLevel - 1)];
  }
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string{} : text.substr(first);
}

}  // namespace morvante
