#include "pc/dos/names.h"

namespace pc::dos {
namespace {

unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// For every byte, the character it stands for in a DOS name (lower-case letters
// upper-cased), or 0 when it may not stand in one: a directory view names every entry
// it reads through this table.
constexpr std::array<unsigned char, 256> kNameChar = [] {
  // Starts all zero, so whatever the loops do not set is refused, among them the space, the point
  // and both wildcards.
  std::array<unsigned char, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<size_t>(c)] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[static_cast<size_t>(c)] = static_cast<unsigned char>(c - 32);
  for (int c = '0'; c <= '9'; ++c) table[static_cast<size_t>(c)] = static_cast<unsigned char>(c);
  for (const char c : kDosNameSymbols) table[static_cast<unsigned char>(c)] = static_cast<unsigned char>(c);
  return table;
}();

// The point only separates the fields.
static_assert(kNameChar['.'] == 0);

bool IsAllowed(unsigned char c) { return kNameChar[c] != 0; }

}  // namespace

// Lower-case letters need their own test, because the table maps them to upper case and so holds a
// nonzero value for them.
bool IsDosNameChar(unsigned char c) { return (c < 'a' || c > 'z') && kNameChar[c] != 0; }

std::optional<Fcb11> ParseComponent(std::string_view text, bool pattern) {
  Fcb11 fcb;
  fcb.fill(' ');
  const size_t point = text.find('.');
  const std::string_view base = text.substr(0, point);
  const std::string_view ext = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  // Fills one field; DOS ignores what stands after a '*' or beyond the field's width,
  // but every character must still be a valid one.
  auto fill = [&](std::string_view part, size_t at, size_t width) {
    bool star = false;
    size_t n = 0;
    for (const char ch : part) {
      const auto c = static_cast<unsigned char>(ch);
      // Wildcards have to be caught before IsAllowed, which refuses them.
      if (c == '?' || c == '*') {
        if (!pattern) return false;
        if (c == '*') {
          if (!star)
            for (size_t i = n; i < width; ++i) fcb[at + i] = '?';
          star = true;
          continue;
        }
      } else if (!IsAllowed(c)) {
        return false;
      }
      if (!star && n < width) fcb[at + n++] = static_cast<char>(Upper(c));
    }
    return true;
  };
  if (!fill(base, 0, 8) || !fill(ext, 8, 3)) return std::nullopt;
  return fcb;
}

// Stops at the first space of each field, so "ICON    ICO" gives "ICON.ICO" and a blank extension
// gives no point.
std::string FcbToName(const Fcb11& fcb) {
  std::string name;
  for (int i = 0; i < 8 && fcb[i] != ' '; ++i) name.push_back(fcb[i]);
  if (fcb[8] != ' ') {
    name.push_back('.');
    for (int i = 8; i < 11 && fcb[i] != ' '; ++i) name.push_back(fcb[i]);
  }
  return name;
}

Fcb11 NameToFcb(std::string_view name) {
  Fcb11 fcb;
  fcb.fill(' ');
  // Handled first, since the split at the point below would leave these two an empty name field.
  if (name == "." || name == "..") {
    for (size_t i = 0; i < name.size(); ++i) fcb[i] = '.';
    return fcb;
  }
  const size_t point = name.find('.');
  const std::string_view base = name.substr(0, point);
  for (size_t i = 0; i < base.size() && i < 8; ++i) fcb[i] = base[i];
  if (point != std::string_view::npos) {
    const std::string_view ext = name.substr(point + 1);
    for (size_t i = 0; i < ext.size() && i < 3; ++i) fcb[8 + i] = ext[i];
  }
  return fcb;
}

// Looking for '?' is enough: ParseComponent has already spread '*' into '?'.
bool HasWildcards(const Fcb11& fcb) {
  for (const char c : fcb)
    if (c == '?') return true;
  return false;
}

std::optional<std::string> PlainDosName(std::string_view host_name) {
  const auto fcb = PlainDosFcb(host_name);
  if (!fcb) return std::nullopt;
  return FcbToName(*fcb);
}

std::optional<Fcb11> PlainDosFcb(std::string_view host_name) {
  Fcb11 fcb;
  fcb.fill(' ');
  // A name field of 1 to 8 valid characters, then optionally one point and a field of 1
  // to 3 (a second point is no valid character).
  const char* p = host_name.data();
  const char* const end = p + host_name.size();
  size_t at = 0;
  for (; p != end && *p != '.'; ++p) {
    const unsigned char c = kNameChar[static_cast<unsigned char>(*p)];
    if (c == 0 || at == 8) return std::nullopt;
    fcb[at++] = static_cast<char>(c);
  }
  if (at == 0) return std::nullopt;
  if (p == end) return fcb;
  if (++p == end) return std::nullopt;  // nothing after the point
  for (at = 8; p != end; ++p) {
    const unsigned char c = kNameChar[static_cast<unsigned char>(*p)];
    if (c == 0 || at == 11) return std::nullopt;
    fcb[at++] = static_cast<char>(c);
  }
  return fcb;
}

// Splits at the last point and drops what DOS does not allow: "my.long name.jpeg" gives base
// "MYLONGNAME" and extension "JPE". The base keeps its full length, and may be empty, as for
// ".profile".
AliasStem MakeAliasStem(std::string_view host_name) {
  AliasStem stem;
  const size_t point = host_name.rfind('.');
  const std::string_view before = host_name.substr(0, point);
  for (const char ch : before) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsAllowed(c)) stem.base.push_back(static_cast<char>(Upper(c)));
  }
  if (point != std::string_view::npos) {
    for (const char ch : host_name.substr(point + 1)) {
      const auto c = static_cast<unsigned char>(ch);
      if (stem.ext.size() == 3) break;
      if (IsAllowed(c)) stem.ext.push_back(static_cast<char>(Upper(c)));
    }
  }
  return stem;
}

// Longer numbers take more of the base: "MYLONGNAME" with "JPE" gives "MYLONG~1.JPE" for 1 and
// "MYLON~12.JPE" for 12. From 10000000 on the tail alone exceeds 8 characters and the result is
// empty, which a caller must expect.
std::string AliasName(const AliasStem& stem, unsigned n) {
  const std::string tail = "~" + std::to_string(n);
  if (tail.size() > 8) return {};
  std::string name = stem.base.substr(0, 8 - tail.size()) + tail;
  if (!stem.ext.empty()) name += "." + stem.ext;
  return name;
}

}  // namespace pc::dos
