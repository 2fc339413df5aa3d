#pragma once
// Reading a directory listing into the program's own records, and the small helpers
// that the three list columns share.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "toolbox/toolbox.h"

namespace morvante {

// The entries that pattern and attribute select, as an array of that many zero-filled
// records sized for conventional memory would hold them (at least one record, so that
// an empty search still gives the one all-zero record). When conventional memory cannot
// hold that many records, the array is as large as memory allows and holds the entries
// whose names come first in byte order; `cut`, when given, tells whether it was.
std::vector<DirEntryRecord> ReadEntries(Toolbox& toolbox, platform::Bridge& bridge, std::string_view pattern,
                                        int16_t attribute, bool* cut = nullptr);

// The pattern for the entries of a directory: path, a backslash unless path ends with
// one, then the wildcard.
std::string SearchPattern(const std::string& path, std::string_view wildcard);

// Whether every file of the directory at path can be named: the path, a backslash and
// the longest DOS name (8.3, 12 characters) fit the toolbox's names. A pane never enters
// a directory deeper than that, so nothing it shows names another file.
bool CanNameFilesIn(const std::string& path);

// The text without its leading and trailing spaces (other characters, NUL among them,
// are kept).
std::string TrimSpaces(std::string_view text);
// True when the text starts or ends with a space, so that trimming would change it.
inline bool HasOuterSpaces(std::string_view text) { return !text.empty() && (text.front() == ' ' || text.back() == ' '); }
// The same, where the text stands: a text with no space at either end is only looked at.
void TrimSpacesInPlace(std::string& text);

// Byte order of two names, comparing the bytes as unsigned values. Inline, and the
// first eight bytes compared as one big-endian number when both names have them: the
// lists' Shell sort compares a directory of 10,000 names some 130,000 times, and the
// names of a listing mostly differ within their first eight bytes.
inline bool NameGreater(const std::string& a, const std::string& b) {
  if (a.size() >= 8 && b.size() >= 8) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, a.data(), 8);
    std::memcpy(&y, b.data(), 8);
    if (x != y) {
      // As numbers whose highest byte is the name's first.
      if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x), y = __builtin_bswap64(y);
      return x > y;
    }
  }
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  const int c = std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c > 0;
  return a.size() > b.size();
}

// The lists' Shell sort over entries 1 to n: the gap starts at n / 2 and is halved
// after each pass; for each i from gap to n - 1 the walk j = i - gap + 1, i - 2 gap + 1,
// ... swaps entries j and j + gap while greater(j, j + gap), and ends at the first j
// where it is not.
template <typename Greater, typename Swap>
void ShellSort(int n, Greater greater, Swap swap) {
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i <= n - 1; ++i) {
      for (int j = i - gap + 1; j >= 1 && greater(j, j + gap); j -= gap) swap(j, j + gap);
    }
  }
}

// The Shell sort, left out when the entries are already in order, as a listing of a
// directory of plain names mostly gives them: the sort would then swap nothing, and
// checking the order costs n - 1 comparisons instead of the sort's some n log n.
template <typename Greater, typename Swap>
void SortUnlessSorted(int n, Greater greater, Swap swap) {
  bool sorted = true;
  for (int i = 1; i < n && sorted; ++i) sorted = !greater(i, i + 1);
  if (!sorted) ShellSort(n, greater, swap);
}

// The same page rule for every list: up by a page, not below 0; down by a page only
// when the new page starts at an existing entry. Returns unchanged.
int16_t PageOffset(int16_t& offset, int16_t count, int16_t page, int16_t direction);

}  // namespace morvante
