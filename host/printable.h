#pragma once
// Text from outside (an option value, a file name, a line of a script) made safe to
// show on a terminal: a control character (C0, DEL, or C1 written as UTF-8) and every
// byte that is not part of well-formed UTF-8 show as \xNN, so that no escape sequence
// in the input reaches the terminal; the rest, UTF-8 names included, show as they are.
#include <string>
#include <string_view>

namespace host {

std::string Printable(std::string_view text);

}  // namespace host
