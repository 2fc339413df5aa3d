#include "panes/records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "names/names.h"

namespace morvante {

std::vector<DirEntryRecord> ReadEntries(Toolbox& toolbox, platform::Bridge& bridge, std::string_view pattern,
                                        int16_t attribute, bool* cut) {
  if (cut != nullptr) *cut = false;
  // Conventional memory has room for some 24,000 records beside the program's data
  // segment and the toolbox's buffers; a larger directory is shown up to the largest
  // array that fits (the entries whose names come first). One search counts the
  // entries and keeps the records of as many as that array could hold.
  const int32_t room = static_cast<int32_t>(
      std::min<uint32_t>(bridge.LargestFree() / DirEntryRecord::kSize, static_cast<uint32_t>(INT16_MAX)));
  int16_t count = 0, err = 0;
  std::vector<DirEntryRecord> records;
  toolbox.CountAndListEntries(pattern, attribute, room, count, records, err);
  int32_t n = count < 1 ? 1 : count;
  if (n > room) {
    if (cut != nullptr) *cut = true;
    if (room == 0) return std::vector<DirEntryRecord>(1);
    n = room;
  }
  // More kept than counted only when the count failed or stopped at its limit: the
  // array holds the first n of them by name, as a listing into it would.
  if (records.size() > static_cast<size_t>(n))
    std::nth_element(records.begin(), records.begin() + n, records.end(), DirEntryRecord::NameBefore);
  // An array of n zero-filled records: those the search did not fill stay zero (an
  // empty search gives the one all-zero record).
  records.resize(static_cast<size_t>(n));
  return records;
}

std::string SearchPattern(const std::string& path, std::string_view wildcard) {
  std::string pattern = path;
  if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
  pattern += wildcard;
  return pattern;
}

bool CanNameFilesIn(const std::string& path) {
  const std::string longest(DirEntryRecord{}.name.size(), 'N');
  return SearchPattern(path, longest).size() <= Toolbox::kMaxNameLength;
}

std::string TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

void TrimSpacesInPlace(std::string& text) {
  if (!HasOuterSpaces(text)) return;
  const auto last = text.find_last_not_of(' ');
  if (last == std::string::npos) {
    text.clear();
    return;
  }
  text.resize(last + 1);
  if (text.front() == ' ') text.erase(0, text.find_first_not_of(' '));
}

int16_t PageOffset(int16_t& offset, int16_t count, int16_t page, int16_t direction) {
  if (direction == kUpOrBack) {
    const int16_t unchanged = offset < page ? 1 : 0;
    offset = static_cast<int16_t>(offset - page < 0 ? 0 : offset - page);
    return unchanged;
  }
  if (direction == kDownOrForward) {
    const int next = offset + page;
    if (next > count - 1) return 1;
    offset = static_cast<int16_t>(next);
    return 0;
  }
  return 1;
}

}  // namespace morvante
