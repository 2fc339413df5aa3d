#include "host/printable.h"

#include <gtest/gtest.h>

namespace {

// Text from outside as a message shows it: control characters and bytes that are not
// well-formed UTF-8 escaped, all else as it is.
TEST(Printable, EscapesControlsAndBrokenUtf8Only) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain name.png", "plain name.png"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"a\nb\rc\td\x7f", "a\\x0ab\\x0dc\\x09d\\x7f"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},  // é, €, an emoji
      {"\x9b" "2J", "\\x9b2J"},                      // a lone C1 byte
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},             // C1 CSI written as UTF-8
      {"\xc2\xa0", "\xc2\xa0"},                      // the first code point past C1
      {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"cut \xe2\x82", "cut \\xe2\\x82"},            // a sequence cut short at the end
      {"\xe2(x", "\\xe2(x"},                         // a lead byte without its followers
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(host::Printable(text), shown) << shown;
}

}  // namespace
