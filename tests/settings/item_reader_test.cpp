// The settings file's item reader on the bytes of a file: what the program writes,
// the reader's own rules (leading spaces, the item's end, 1Ah), and files the program
// never writes, which all give the colour of a missing file.
#include "settings/item_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using morvante::ReadSettingsItem;
using platform::FileError;

struct Case {
  const char* what;
  std::string bytes;
  FileError error;
  int colour;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class Reader : public ::testing::TestWithParam<Case> {};

TEST_P(Reader, GivesTheColourOrAnError) {
  const auto item = ReadSettingsItem(GetParam().bytes);
  EXPECT_EQ(item.error, GetParam().error);
  EXPECT_EQ(item.colour, GetParam().colour);
}

const std::string kSpaces(5000, ' ');

INSTANTIATE_TEST_SUITE_P(
    Files, Reader,
    ::testing::Values(
        // What SAVE writes.
        Case{"written_9", " 9 \r\n", FileError::kNone, 9}, Case{"written_15", " 15 \r\n", FileError::kNone, 15},
        Case{"written_0", " 0 \r\n", FileError::kNone, 0},
        // The reader's rules.
        Case{"space_3_no_line_end", " 3", FileError::kNone, 3}, Case{"bare_digits", "12", FileError::kNone, 12},
        Case{"many_leading_spaces", kSpaces + "7", FileError::kNone, 7},
        Case{"comma_ends_item", "4,9", FileError::kNone, 4}, Case{"cr_ends_item", "5\r9", FileError::kNone, 5},
        Case{"lf_ends_item", "6\n9", FileError::kNone, 6},
        Case{"eof_byte_ends_item", std::string("1\x1A") + "2", FileError::kNone, 1},
        Case{"leading_zeros", " 007 ", FileError::kNone, 7}, Case{"plus_sign", "+8", FileError::kNone, 8},
        Case{"minus_zero", "-0", FileError::kNone, 0},
        // Nothing before the end of the file.
        Case{"empty", "", FileError::kInputPastEnd, 15}, Case{"only_spaces", "    ", FileError::kInputPastEnd, 15},
        Case{"eof_byte_first", std::string("\x1A") + " 9 \r\n", FileError::kInputPastEnd, 15},
        Case{"spaces_then_eof_byte", "   \x1A", FileError::kInputPastEnd, 15},
        // Files the program never writes: the default colour.
        Case{"above_palette", " 16 \r\n", FileError::kNone, 15}, Case{"negative", " -1 \r\n", FileError::kNone, 15},
        Case{"largest_16_bit", "32767", FileError::kNone, 15}, Case{"past_16_bits", "65545", FileError::kNone, 15},
        Case{"endless_digits", std::string(100000, '9'), FileError::kNone, 15},
        Case{"text", "BLUE", FileError::kNone, 15}, Case{"digits_then_text", "9x", FileError::kNone, 15},
        Case{"decimal_point", "3.0", FileError::kNone, 15}, Case{"sign_alone", "-", FileError::kNone, 15},
        Case{"two_signs", "--3", FileError::kNone, 15}, Case{"empty_item_before_comma", " ,9", FileError::kNone, 15},
        Case{"line_end_first", "\r\n9", FileError::kNone, 15}, Case{"tab_inside", "\t9", FileError::kNone, 15},
        Case{"binary", std::string("\x00\xFF\x80\x01", 4), FileError::kNone, 15}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
