#pragma once
// PC keys as the keyboard buffer holds them: a character and the scan code of the key
// on a US keyboard. Arrows and function keys are extended keys: character 0.
#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

struct PcKey {
  uint8_t character = 0;
  uint8_t scan_code = 0;
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

// A printable ASCII character (32 to 126), or tab, as typed: the character and the
// scan code of its key. nullopt for any other byte.
std::optional<PcKey> KeyForCharacter(char c);

// A named key: enter, esc, backspace, tab, space, up, down, left, right, f1 to f10
// (case does not matter). nullopt for any other name.
std::optional<PcKey> KeyForName(std::string_view name);

}  // namespace host
