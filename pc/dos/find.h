#pragma once
// Find first and find next (21h/4Eh, 4Fh) with DOS's matching and attribute rules.
//
// Matching is by fields: the pattern and each name in directory-entry form (8 name
// bytes, 3 extension bytes, space-padded), '?' matching any byte, '*' having filled
// the rest of its field with '?'. So "*" selects the names without an extension and
// "." and "..", and "*.ICO" the names whose extension is ICO. Attributes are
// inclusive: normal and read-only files always, hidden (02h), system (04h) and
// directory (10h) entries only when the search asks for those bits; a search for
// 08h alone asks for the volume label, and these drives have none.
//
// Find order: "." and ".." first (every directory but a root has them), then the
// host entries in byte order of their host names. A search keeps its place by the
// host name it returned last, so entries that come or go between two calls move
// nothing else.
//
// The disk transfer area (43 bytes): 21 reserved bytes (00h drive + 1, 01h the
// pattern in directory-entry form, 0Ch the search attribute, 0Dh the number of the
// search, dword), then 15h attribute, 16h time, 18h date, 1Ah size (dword), 1Eh the
// name with point, NUL-terminated, in 13 bytes.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/dos/drives.h"
#include "pc/memory.h"

namespace pc::dos {

class Finder {
 public:
  Finder(Drives& drives, Memory& memory) : drives_(drives), memory_(memory) {}
  ~Finder();
  Finder(const Finder&) = delete;
  Finder& operator=(const Finder&) = delete;

  Outcome First(const std::string& pattern, uint8_t attribute, uint32_t dta);
  Outcome Next(uint32_t dta);

 private:
  struct Search {
    uint32_t serial = 0;  // 0: a free slot
    int drive = 0;
    std::string dir;  // drive-relative
    bool at_root = false;
    Fcb11 pattern{};
    // A pattern without wildcards names one file: its status is read afresh, for a
    // look at one file asks what the file is now (it may have been replaced since).
    bool one_name = false;
    // A name matches when every byte is the pattern's or the pattern has '?' there:
    // its first 8 bytes and its last 3 as words, the bytes of the mask as the want.
    uint64_t mask_head = 0, want_head = 0;
    uint32_t mask_tail = 0, want_tail = 0;
    uint8_t attribute = 0;
    uint64_t generation = 0;
    size_t position = 0;  // 0 ".", 1 "..", 2 + i the listing's entry i
    std::string last_host;
    // The drive's view of the directory, as find first found it: a view lives as long
    // as its drive, and every later read of the directory brings that one up to date.
    Directory* listing = nullptr;
    // The directory, held while the search runs: entries are looked at relative to
    // it, without walking the whole path each time.
    std::unique_ptr<HeldDirectory> held;
  };
  void End(Search& s);

  Outcome Continue(Search& s, uint32_t dta);
  static bool Matches(const Search& s, const Fcb11& name);
  // The found entry's part of the disk transfer area (a directory shows size 0).
  void Fill(uint32_t dta, uint8_t attribute, const EntryStatus& shown, const Fcb11& name);

  // A program may leave searches unfinished; the oldest are forgotten.
  static constexpr size_t kSearches = 64;
  std::array<Search, kSearches> searches_{};
  uint32_t next_serial_ = 1;
  Drives& drives_;
  Memory& memory_;
};

}  // namespace pc::dos
