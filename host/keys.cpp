/*
 * Turns typed characters and key names into PC key pairs of character and scan code. Characters
 * are found by their position in rows of the keyboard, names in a fixed table once lowered in
 * case; neither lookup keeps state.
 */
#include "host/keys.h"

#include <array>
#include <cctype>
#include <string>

namespace host {
namespace {

// Scan codes of the US keyboard: each row of keys with its unshifted and shifted
// characters, starting at the scan code of its first key.
struct KeyRow {
  uint8_t first_scan;
  std::string_view plain;
  std::string_view shifted;
};

// Both strings of a row must have the same length, since one index reads both. The last row starts
// with the backslash at 0x2B, so z gets 0x2C.
constexpr std::array<KeyRow, 4> kRows = {{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
}};

}  // namespace

std::optional<PcKey> KeyForCharacter(char c) {
  if (c == ' ') return PcKey{32, 0x39};
  if (c == '\t') return PcKey{9, 0x0F};
  for (const KeyRow& row : kRows) {
    for (size_t i = 0; i < row.plain.size(); ++i) {
      if (row.plain[i] == c || row.shifted[i] == c) {
        // 'D' is shifted[2] in the row at 0x1E and gives {68, 0x20}; 'd' gives {100, 0x20}.
        return PcKey{static_cast<uint8_t>(c), static_cast<uint8_t>(row.first_scan + i)};
      }
    }
  }
  return std::nullopt;
}

std::optional<PcKey> KeyForName(std::string_view name) {
  std::string lower;
  // Without the cast, a byte above 127 could reach tolower as a negative value, which is
  // undefined.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Named {
    std::string_view name;
    PcKey key;
  };
  static constexpr std::array<Named, 19> kNamed = {{
      {"enter", {13, 0x1C}}, {"esc", {27, 0x01}},  {"backspace", {8, 0x0E}}, {"tab", {9, 0x0F}},
      {"space", {32, 0x39}}, {"up", {0, 0x48}},    {"down", {0, 0x50}},      {"left", {0, 0x4B}},
      {"right", {0, 0x4D}},  {"f1", {0, 0x3B}},    {"f2", {0, 0x3C}},        {"f3", {0, 0x3D}},
      {"f4", {0, 0x3E}},     {"f5", {0, 0x3F}},    {"f6", {0, 0x40}},        {"f7", {0, 0x41}},
      {"f8", {0, 0x42}},     {"f9", {0, 0x43}},    {"f10", {0, 0x44}},
  }};
  for (const Named& n : kNamed) {
    if (n.name == lower) return n.key;
  }
  return std::nullopt;
}

}  // namespace host
