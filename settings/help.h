#pragma once
// The help screen's topics: the menu's five buttons and the lines each one shows.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace morvante {

struct HelpTopic {
  std::string_view button;  // the menu button's text
  int16_t buttonY;          // its text row; it is hit from buttonY - 4 to buttonY + 10
  int16_t textX;
  int16_t firstRow;  // the row of the first line's face; each next line 10 lower
  std::vector<std::string_view> lines;
};

// Top to bottom as the menu shows them: BKGRD COLOR, DELETE ICON, RENAME ICON, MOVE
// ICON, COPY ICON.
const std::array<HelpTopic, 5>& HelpTopics();

}  // namespace morvante
