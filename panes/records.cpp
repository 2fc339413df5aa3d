#include "panes/records.h"

#include <cstring>
#include <optional>

#include "names/names.h"

namespace morvante {

std::vector<DirEntryRecord> ReadEntries(Toolbox& toolbox, platform::Bridge& bridge, std::string_view pattern,
                                        int16_t attribute, bool* cut) {
  if (cut != nullptr) *cut = false;
  int16_t count = 0, err = 0;
  toolbox.CountEntries(pattern, attribute, count, err);
  int32_t n = count < 1 ? 1 : count;

  // Conventional memory has room for some 24,000 records beside the program's data
  // segment and the toolbox's buffers; a larger directory is shown
  // up to the largest array that fits (the entries whose names come first), found by
  // halving the range of sizes that may fit.
  const auto allocate = [&bridge](int32_t records) {
    return bridge.Allocate(static_cast<uint32_t>(records) * DirEntryRecord::kSize);
  };
  std::optional<platform::FarAddress> block = allocate(n);
  if (!block) {
    int32_t fits = 0, fails = n;
    while (fails - fits > 1) {
      const int32_t middle = fits + (fails - fits) / 2;
      if (const auto trial = allocate(middle)) {
        bridge.Free(*trial);
        fits = middle;
      } else {
        fails = middle;
      }
    }
    if (cut != nullptr) *cut = true;
    if (fits == 0) return std::vector<DirEntryRecord>(1);
    n = fits;
    block = allocate(n);
    if (!block) return std::vector<DirEntryRecord>(1);
  }

  toolbox.ListEntries(pattern, attribute, *block, n, err);
  std::vector<DirEntryRecord> records;
  records.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    records.push_back(
        DirEntryRecord::ReadFrom(bridge, platform::Advance(*block, static_cast<uint32_t>(i) * DirEntryRecord::kSize)));
  }
  bridge.Free(*block);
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
