// Host names that show as they are: the plain DOS name of a host name, as the string
// a listing shows and in the directory-entry form a view keeps; the two always agree.
#include "pc/dos/names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(PlainDosName, ValidNamesUpperCasedEverythingElseRefused) {
  const struct {
    std::string host;
    std::optional<std::string> shown;  // nullopt: it takes an alias
  } cases[] = {
      {"ICON.ICO", "ICON.ICO"},     {"icon.ico", "ICON.ICO"},     {"Icon", "ICON"},
      {"ABCDEFGH.ABC", "ABCDEFGH.ABC"}, {"A", "A"},               {"!#$%&'()-@^_`{}~", std::nullopt},
      {"{A}~1.$$$", "{A}~1.$$$"},   {"ABCDEFGHI", std::nullopt},  {"A.ABCD", std::nullopt},
      {"A.", std::nullopt},         {".A", std::nullopt},         {"A.B.C", std::nullopt},
      {"A B.ICO", std::nullopt},    {"a+b.ico", std::nullopt},    {"\xc3\xa9t\xc3\xa9.ico", std::nullopt},
      {"", std::nullopt},           {"..", std::nullopt},         {"12345678.123", "12345678.123"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::dos::PlainDosName(c.host), c.shown) << c.host;
    const std::optional<pc::dos::Fcb11> fcb = pc::dos::PlainDosFcb(c.host);
    ASSERT_EQ(fcb.has_value(), c.shown.has_value()) << c.host;
    if (fcb) {
      EXPECT_EQ(*fcb, pc::dos::NameToFcb(*c.shown)) << c.host;
    }
  }
}

// Every name of up to three characters from a set that holds each kind of byte.
TEST(PlainDosName, TheStringAndTheEntryFormAgreeOnEveryShortName) {
  const std::string bytes = "aZ9.~ +\xff";
  std::string name;
  for (size_t length = 0; length <= 3; ++length) {
    size_t count = 1;
    for (size_t i = 0; i < length; ++i) count *= bytes.size();
    for (size_t k = 0; k < count; ++k) {
      name.clear();
      for (size_t i = 0, rest = k; i < length; ++i, rest /= bytes.size()) name.push_back(bytes[rest % bytes.size()]);
      const auto shown = pc::dos::PlainDosName(name);
      const auto fcb = pc::dos::PlainDosFcb(name);
      ASSERT_EQ(fcb.has_value(), shown.has_value()) << name;
      if (fcb) {
        EXPECT_EQ(*fcb, pc::dos::NameToFcb(*shown)) << name;
      }
    }
  }
}

// The rule written out plainly (a name field of 1 to 8 valid characters, then at most one
// point and a field of 1 to 3), against names of every field length around the limits,
// with a bad character or a second point in each place.
TEST(PlainDosName, TheEntryFormFollowsTheRuleAtEveryFieldLength) {
  const auto rule = [](const std::string& host) -> std::optional<pc::dos::Fcb11> {
    const size_t point = host.find('.');
    const std::string stem = host.substr(0, point);
    const std::string ext = point == std::string::npos ? "" : host.substr(point + 1);
    if (stem.empty() || stem.size() > 8 || ext.size() > 3 || (point != std::string::npos && ext.empty()))
      return std::nullopt;
    pc::dos::Fcb11 fcb;
    fcb.fill(' ');
    for (size_t i = 0; i < stem.size() + ext.size(); ++i) {
      char c = i < stem.size() ? stem[i] : ext[i - stem.size()];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (!pc::dos::IsDosNameChar(static_cast<unsigned char>(c))) return std::nullopt;
      fcb[i < stem.size() ? i : 8 + i - stem.size()] = c;
    }
    return fcb;
  };
  for (size_t stem = 0; stem <= 9; ++stem) {
    for (int ext = -1; ext <= 4; ++ext) {  // -1: no point
      const std::string base = std::string(stem, 'a') + (ext < 0 ? "" : "." + std::string(static_cast<size_t>(ext), 'B'));
      std::vector<std::string> names{base};
      for (size_t at = 0; at < base.size(); ++at)
        for (const char bad : {' ', '.', '+', '\xff'}) names.push_back(base.substr(0, at) + bad + base.substr(at + 1));
      for (const std::string& name : names) EXPECT_EQ(pc::dos::PlainDosFcb(name), rule(name)) << '"' << name << '"';
    }
  }
}

}  // namespace
