// The attribute texts, the name offsets under the icons, and the page rule that every
// list follows.
#include <gtest/gtest.h>

#include "panes/dirlist.h"
#include "panes/drives.h"
#include "panes/explattr.h"
#include "panes/iconlist.h"
#include "panes/records.h"
#include "tests/browse/browse_support.h"

namespace {

using browse_test::Browser;
using morvante::AttributeText;

struct AttrCase {
  int16_t attributes;
  int16_t level;
  const char* text;
};

// Set bits give their words in rising bit order with one space between: 0x37 is 0x01, 0x02, 0x04,
// 0x10 and 0x20, hence "R H S D A" with no V. Bits 0x40 and 0x80 add nothing, so 0xD0 reads as
// 0x10 alone. A level outside 1 to 3 gives the error text whatever the attributes are, even 0.
TEST(AttributeText, EveryBitAtEveryLevelAndTheErrorText) {
  const AttrCase cases[] = {
      {0x01, 1, "R"},          {0x01, 2, "R-O"},        {0x01, 3, "Read-Only"},
      {0x02, 1, "H"},          {0x02, 2, "Hid"},        {0x02, 3, "Hidden"},
      {0x04, 1, "S"},          {0x04, 2, "Sys"},        {0x04, 3, "System"},
      {0x08, 1, "V"},          {0x08, 2, "Vol"},        {0x08, 3, "Volume"},
      {0x10, 1, "D"},          {0x10, 2, "Dir"},        {0x10, 3, "Directory"},
      {0x20, 1, "A"},          {0x20, 2, "Arc"},        {0x20, 3, "Archive"},
      {0x37, 1, "R H S D A"},  {0x11, 2, "R-O Dir"},    {0x30, 2, "Dir Arc"},
      {0x3F, 3, "Read-Only Hidden System Volume Directory Archive"},
      {0x00, 2, ""},           {0xC0, 2, ""},           {0xD0, 2, "Dir"},
      {0x10, 4, "Invalid AbbrevLevel%"}, {0x10, 0, "Invalid AbbrevLevel%"}, {0, -1, "Invalid AbbrevLevel%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AttributeText(c.attributes, c.level), c.text) << c.attributes << " level " << c.level;
  }
}

TEST(NameOffset, TheTableForOneToEightCharactersAndZeroOtherwise) {
  // Indexed by the length of the name. The steps are uneven (21 to 18, then 18 to 13), so no
  // straight line can replace the table.
  const int expected[] = {0, 29, 25, 21, 18, 13, 9, 5, 0, 0, 0, 0, 0};
  for (int n = 0; n <= 12; ++n) EXPECT_EQ(morvante::NameOffset(std::string(static_cast<size_t>(n), 'A')), expected[n]) << n;
}

// Direction 2 asks for the next page and 1 for the page before. The expected return value is
// unchanged: 1 when the offset stays, 0 when it moves to after.
struct PageCase {
  int16_t count;
  int16_t offset;
  int16_t direction;
  int16_t unchanged;
  int16_t after;
};

// One rule for all three lists, with pages of 7, 14 and 32.
TEST(PageRules, DriveColumnPagesBySeven) {
  // A step forward needs an entry at offset + 7: with 26 drives, 14 moves to 21, but 21 stays
  // because 28 is past the end.
  const PageCase cases[] = {{7, 0, 2, 1, 0}, {8, 0, 2, 0, 7}, {8, 7, 2, 1, 7}, {8, 7, 1, 0, 0},
                            {8, 0, 1, 1, 0}, {26, 21, 2, 1, 21}, {26, 14, 2, 0, 21}, {0, 0, 2, 1, 0}, {0, 0, 1, 1, 0}};
  for (const auto& c : cases) {
    Browser b;
    b.program.drives.driveCount = c.count;
    b.pane(2).driveScroll = c.offset;
    EXPECT_EQ(morvante::ScrollDriveList(b.program.pane(2), b.program.drives, c.direction), c.unchanged) << c.count << "/" << c.offset;
    EXPECT_EQ(b.pane(2).driveScroll, c.after);
    // The scroll was asked of pane 2, so the other pane's offset must not move.
    EXPECT_EQ(b.pane(1).driveScroll, 0);
  }
}

TEST(PageRules, DirectoryListPagesByFourteen) {
  // The last page may hold a single entry: 29 directories move from 14 to 28.
  const PageCase cases[] = {{14, 0, 2, 1, 0}, {15, 0, 2, 0, 14}, {15, 14, 2, 1, 14}, {15, 14, 1, 0, 0},
                            {15, 0, 1, 1, 0}, {29, 14, 2, 0, 28}, {0, 0, 2, 1, 0}};
  for (const auto& c : cases) {
    Browser b;
    b.pane(1).dirCount = c.count;
    b.pane(1).dirScroll = c.offset;
    EXPECT_EQ(morvante::ScrollDirList(b.program.pane(1), c.direction), c.unchanged) << c.count << "/" << c.offset;
    EXPECT_EQ(b.pane(1).dirScroll, c.after);
  }
}

TEST(PageRules, IconGridPagesByThirtyTwo) {
  // iconPage holds the index of the first icon shown, not a page number, so one page back from 64
  // is 32.
  const PageCase cases[] = {{32, 0, 2, 1, 0}, {33, 0, 2, 0, 32}, {33, 32, 2, 1, 32}, {33, 32, 1, 0, 0},
                            {33, 0, 1, 1, 0}, {1, 0, 2, 1, 0},   {1, 0, 1, 1, 0},    {96, 64, 1, 0, 32}};
  for (const auto& c : cases) {
    Browser b;
    b.pane(2).iconCount = c.count;
    b.pane(2).iconPage = c.offset;
    EXPECT_EQ(morvante::PageIcons(b.program.pane(2), c.direction), c.unchanged) << c.count << "/" << c.offset;
    EXPECT_EQ(b.pane(2).iconPage, c.after);
  }
}

// The lists' order is byte order, bytes as unsigned values, whether two names differ
// within their first eight bytes (compared as one number) or after them.
TEST(NameGreater, IsByteOrder) {
  // The \xC3 literal is split because a hex escape would otherwise take the letters A to F after
  // it as more digits.
  const std::string names[] = {"",         "A",           "A.ICO",         "A.ICO       ", "ABCDEFGH",
                               "ABCDEFGHI", "ABCDEFGH.ICO", "ABCDEFGI",     "\xC3" "ABCDEFG",  "ABCDEFG\xFF",
                               "ABCDEFG\x01", "B",          "ZZZZZZZZZZZZ", " ABCDEFGH"};
  // Every name also meets itself, where the answer must be false. The reference,
  // std::string::compare, orders chars as unsigned bytes.
  for (const std::string& a : names)
    for (const std::string& b : names) EXPECT_EQ(morvante::NameGreater(a, b), a.compare(b) > 0) << a << " / " << b;
}

// In place, a name comes out as TrimSpaces gives it, NUL bytes and inner spaces kept.
TEST(TrimSpaces, InPlaceGivesWhatTheCopyGives) {
  // The last case passes its length, since a plain literal would end at the NUL.
  const std::string cases[] = {"",           " ",          "            ", "A.ICO       ", "  A.ICO",
                               " A B.ICO  ", "A.ICO",      std::string(12, '\0'), std::string("A\0 ", 3)};
  for (const std::string& text : cases) {
    std::string trimmed = text;
    morvante::TrimSpacesInPlace(trimmed);
    EXPECT_EQ(trimmed, morvante::TrimSpaces(text)) << '"' << text << '"';
  }
}

}  // namespace
