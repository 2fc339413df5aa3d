#pragma once
// DOS file names: the 8.3 form that DOS keeps in a directory entry (an 8-byte name
// field and a 3-byte extension field, both padded with spaces), the parse of a name a
// program hands to DOS, and the rules by which a host file name shows as a DOS name or
// gets a BASE~N.EXT alias. Searches match patterns against these names (find.h).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pc::dos {

// A name in directory-entry form: bytes 0-7 the name field, 8-10 the extension field.
using Fcb11 = std::array<char, 11>;

// The characters of a DOS name besides A-Z and 0-9.
inline constexpr std::string_view kDosNameSymbols = "!#$%&'()-@^_`{}~";

// True for a character that may stand in a DOS name (upper-case letters only).
bool IsDosNameChar(unsigned char c);

// Parses one path component as DOS reads it: letters are upper-cased, a name field
// longer than 8 or an extension longer than 3 is cut, as DOS cuts them. With
// `pattern`, '?' stands for any character and '*' fills the rest of its field with
// '?'. Nullopt for an empty name field, a second point, any character outside the
// DOS set, or a wildcard without `pattern`. "." and ".." are never accepted here.
std::optional<Fcb11> ParseComponent(std::string_view text, bool pattern);

// The name field, then a point and the extension when there is one: "ICON.ICO".
std::string FcbToName(const Fcb11& fcb);
// The directory-entry form of a name that FcbToName made (or "." and "..").
Fcb11 NameToFcb(std::string_view name);

bool HasWildcards(const Fcb11& fcb);

// The host name, upper-cased, when that is exactly a valid DOS name (base of 1 to 8,
// optional point and extension of 1 to 3, DOS characters only); else nullopt.
std::optional<std::string> PlainDosName(std::string_view host_name);
// The same name in directory-entry form, as NameToFcb of PlainDosName gives it: the
// form a directory view keeps, made without a string between.
std::optional<Fcb11> PlainDosFcb(std::string_view host_name);

// What an alias is built from: the allowed characters before the last point,
// upper-cased, and the first three allowed ones after it.
struct AliasStem {
  std::string base;
  std::string ext;
};
AliasStem MakeAliasStem(std::string_view host_name);
// BASE~N.EXT with BASE cut so that BASE~N has at most 8 characters.
std::string AliasName(const AliasStem& stem, unsigned n);

}  // namespace pc::dos
