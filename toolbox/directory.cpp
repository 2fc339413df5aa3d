// The directory and drive routines: counting and listing the entries that match a
// search (find first 4Eh and find next 4Fh through a private disk transfer area), the
// drive probe (47h, current directory) and free space (36h).
//
// DOS's find buffer: 21 bytes of its own search state, then at offset 21 the attribute
// byte, time (2), date (2), size (4) and at 30 the name as 13 bytes ending in a NUL.
// A DirEntryRecord is those 9 bytes from the attribute on, then the name padded with
// spaces to 12 characters.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "toolbox/guard.h"

namespace morvante {
namespace {

constexpr uint16_t kFoundAttribute = 21;
// The record's fields and the name up to its twelfth character lie in the find buffer
// as they lie in a record, from the attribute on.
static_assert(kFoundAttribute + DirEntryRecord::kSize <= layout::kFindSize);
constexpr int16_t kNoMoreFiles = 18;

// The order the kept records are in.
constexpr auto NameBefore = DirEntryRecord::NameBefore;

// The records of a listing, at most capacity of them. Once more entries come than it
// holds, it keeps the ones whose names come first: the array becomes a heap with the
// greatest name on top, which each smaller newcomer replaces, and at the end of the
// search it is sorted by name (the panes then find their lists in order). DOS mostly
// finds a directory's entries in name order: while they come so, the array is in order
// already, its last name the greatest, and a newcomer after it cannot come in; the
// heap is made only when one comes out of order.
class Kept {
 public:
  Kept(std::vector<DirEntryRecord>& records, int32_t capacity)
      : capacity_(capacity < 0 ? 0 : static_cast<size_t>(capacity)), records_(records) {
    records_.clear();
  }

  void Add(const DirEntryRecord& record) {
    if (records_.size() < capacity_) {
      if (in_order_ && !records_.empty() && NameBefore(record, records_.back())) in_order_ = false;
      records_.push_back(record);
      return;
    }
    if (capacity_ == 0) return;
    if (!heap_) {
      if (in_order_ && !NameBefore(record, records_.back())) return;
      std::make_heap(records_.begin(), records_.end(), NameBefore);
      heap_ = true;
    }
    if (!NameBefore(record, records_.front())) return;
    std::pop_heap(records_.begin(), records_.end(), NameBefore);
    records_.back() = record;
    std::push_heap(records_.begin(), records_.end(), NameBefore);
  }

  void Finish() {
    if (heap_) std::sort_heap(records_.begin(), records_.end(), NameBefore);
  }

 private:
  size_t capacity_;
  bool heap_ = false;
  bool in_order_ = true;
  std::vector<DirEntryRecord>& records_;
};

// How many bytes of `word` (in memory order, little-endian) come before its first zero
// byte: sizeof(Word) when it holds none.
template <typename Word>
unsigned BytesBeforeNul(Word word) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;  // 0x0101...
  const Word zeros = (word - kOnes) & ~word & (kOnes * 0x80);  // exact for the first zero byte
  return zeros == 0 ? sizeof(Word) : static_cast<unsigned>(std::countr_zero(zeros)) / 8;
}

// `word` with its bytes from the `at`-th on made spaces.
template <typename Word>
Word SpacesFrom(Word word, unsigned at) {
  constexpr Word kSpaces = static_cast<Word>(~Word{0}) / 0xFF * ' ';
  if (at >= sizeof(Word)) return word;
  const Word kept = at == 0 ? Word{0} : static_cast<Word>(~Word{0}) >> (8 * (sizeof(Word) - at));
  return (word & kept) | (kSpaces & ~kept);
}

// A found name padded with spaces from its NUL on.
void PadFromNul(std::array<char, 12>& name) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t head = 0;
    uint32_t tail = 0;
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + 8, 4);
    const unsigned stem = BytesBeforeNul(head);
    head = SpacesFrom(head, stem);
    tail = SpacesFrom(tail, stem < 8 ? 0 : BytesBeforeNul(tail));
    std::memcpy(name.data(), &head, 8);
    std::memcpy(name.data() + 8, &tail, 4);
  } else if (const void* nul = std::memchr(name.data(), '\0', name.size())) {
    const size_t at = static_cast<size_t>(static_cast<const char*>(nul) - name.data());
    std::memset(name.data() + at, ' ', name.size() - at);
  }
}

// The DOS drive number of a drive text: the first character's code AND 31, 0 (the
// current drive) for an empty text.
uint8_t DriveNumber(std::string_view drive) {
  return drive.empty() ? 0 : static_cast<uint8_t>(static_cast<unsigned char>(drive.front()) & 31);
}

}  // namespace

void Toolbox::FindEntries(std::string_view pattern, int16_t attribute, uint16_t findBuffer,
                          std::vector<DirEntryRecord>* kept, int32_t capacity, int32_t& taken, int16_t& err) {
  taken = 0;
  CriticalErrorGuard guard(*this);
  FindBufferSwap swap(*this, findBuffer);
  // A negative attribute asks for entries whose attribute, archive bit aside, is
  // exactly its absolute value; a positive one takes all that DOS's inclusive rule finds.
  const int32_t wanted = std::abs(static_cast<int32_t>(attribute));
  const bool exact = attribute < 0;

  platform::RegisterBlock first = Registers(0x4E00);
  first.cx = static_cast<uint16_t>(wanted);
  first.dx = PrepareName(0, pattern).offset;
  err = ErrorOf(CallDos(first));
  std::optional<Kept> keep;
  if (kept != nullptr) keep.emplace(*kept, capacity);
  // Only the found entry's part of the buffer is read: the fields from the attribute
  // on and the name.
  const platform::FarAddress entry = At(static_cast<uint16_t>(findBuffer + kFoundAttribute));
  while (err == 0) {
    uint8_t found[DirEntryRecord::kSize];
    pf_.bridge.Read(entry, found, sizeof found);
    if (!exact || (found[0] & 0x1F) == wanted) {
      if (keep) {
        // The record as it lies there, then its name padded with spaces from its NUL on.
        DirEntryRecord record = DirEntryRecord::FromBytes(found);
        PadFromNul(record.name);
        keep->Add(record);
      }
      ++taken;
    }
    err = ErrorOf(CallDos(Registers(0x4F00)));
  }
  if (err == kNoMoreFiles) err = 0;
  if (keep) keep->Finish();
}

void Toolbox::CountEntries(std::string_view pattern, int16_t attribute, int16_t& count, int16_t& err) {
  count = 0;
  if (!CanCall({pattern}, err)) return;
  int32_t taken = 0;
  FindEntries(pattern, attribute, layout::kCountFind, nullptr, 0, taken, err);
  if (err == 0) count = static_cast<int16_t>(std::min<int32_t>(taken, INT16_MAX));
}

void Toolbox::ListEntries(std::string_view pattern, int16_t attribute, platform::FarAddress destination,
                          int32_t capacity, int16_t& err) {
  if (!CanCall({pattern}, err)) return;
  int32_t taken = 0;
  std::vector<DirEntryRecord> kept;
  // The caller sized its array for the count it found, so that many mostly come.
  kept.reserve(capacity < 0 ? 0 : static_cast<size_t>(capacity));
  FindEntries(pattern, attribute, layout::kListFind, &kept, capacity, taken, err);
  // Entries can appear between the count and the listing, and a directory can hold more
  // than conventional memory has room for: the caller's array holds only as many as it
  // was sized for.
  for (const DirEntryRecord& record : kept) {
    uint8_t raw[DirEntryRecord::kSize];
    record.ToBytes(raw);
    pf_.bridge.Write(destination, raw, sizeof raw);
    destination = platform::Advance(destination, DirEntryRecord::kSize);
  }
}

void Toolbox::CountAndListEntries(std::string_view pattern, int16_t attribute, int32_t capacity, int16_t& count,
                                  std::vector<DirEntryRecord>& records, int16_t& err) {
  count = 0;
  records.clear();
  if (!CanCall({pattern}, err)) return;
  int32_t taken = 0;
  FindEntries(pattern, attribute, layout::kListFind, &records, capacity, taken, err);
  if (err == 0) count = static_cast<int16_t>(std::min<int32_t>(taken, INT16_MAX));
}

int16_t Toolbox::DriveStatus(std::string_view drive) {
  if (!haveBuffers_) return 1;
  CriticalErrorGuard guard(*this);
  platform::RegisterBlock r = Registers(0x4700);
  r.dx = DriveNumber(drive);
  r.si = layout::kDirectory;
  const int16_t err = ErrorOf(CallDos(r));
  if (err == 0) return 0;
  switch (err & 0xFF) {
    case 15:
      return 3;
    case 21:
    case 92:
      return 2;
    default:
      return 1;
  }
}

void Toolbox::DiskFree(std::string_view drive, int32_t& availableClusters, int32_t& totalClusters,
                       int16_t& bytesPerSector, int16_t& sectorsPerCluster) {
  availableClusters = totalClusters = 0;
  bytesPerSector = 0;
  sectorsPerCluster = -1;
  if (!haveBuffers_) return;
  CriticalErrorGuard guard(*this);
  platform::RegisterBlock r = Registers(0x3600);
  r.dx = DriveNumber(drive);
  const platform::RegisterBlock out = CallDos(r);
  availableClusters = out.bx;
  totalClusters = out.dx;
  bytesPerSector = static_cast<int16_t>(out.cx);
  // DOS answers FFFFh in AX for an invalid drive; a critical error says the same.
  sectorsPerCluster = *recorded_ != 0 ? int16_t{-1} : static_cast<int16_t>(out.ax);
}

}  // namespace morvante
