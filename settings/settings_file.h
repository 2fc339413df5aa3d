#pragma once
// The settings file MORVINFO.DAT in the current directory: one line, the background
// colour as a printed number. Read once at start-up, written only by SAVE, both
// through the runtime's sequential files; a failure of either ends the program with
// the failure screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "toolbox/toolbox.h"

namespace morvante {

inline constexpr std::string_view kSettingsFile = "MORVINFO.DAT";

// The line for a colour in the printed-number form: a space (a minus sign for a
// negative number), the digits, a space, then CR LF. Colour 9 is " 9 \r\n".
std::string SettingsLine(int16_t colour);

// The colour the settings file holds (see settings/item_reader.h), 15 when there is
// no file; an empty file or a failing read ends the program with the failure screen.
int16_t LoadBackgroundColour(Toolbox& toolbox, platform::Platform& pf);

// Writes the settings file anew with the colour's line (DOS puts it in place of the old
// one only once it is whole, so a failure leaves the old one); a failure ends
// the program with the failure screen.
void SaveBackgroundColour(platform::Platform& pf, int16_t colour);

}  // namespace morvante
