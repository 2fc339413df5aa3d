#include "pc/dos/find.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "pc/dos/paths.h"

namespace pc::dos {
namespace {

constexpr uint8_t kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrVolume = 0x08, kAttrDirectory = 0x10,
                  kAttrArchive = 0x20;

// What a listing shows of a host status: mode, the size DOS shows and the DOS time.
EntryStatus ShownStatus(uint32_t epoch, const struct stat& st) {
  EntryStatus shown{epoch, st.st_mode,
                    static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), 0xFFFFFFFFu))};
  ToDosTime(st.st_mtim.tv_sec, shown.time, shown.date);
  return shown;
}

// How many of the 8 bytes of `word`, in memory order on a little-endian host, come
// before its first space: 8 when it holds none.
unsigned BytesBeforeSpace(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t x = word ^ (kOnes * ' ');
  const uint64_t zeros = (x - kOnes) & ~x & (kOnes * 0x80);  // exact for the first zero byte
  return zeros == 0 ? 8 : static_cast<unsigned>(std::countr_zero(zeros)) / 8;
}

}  // namespace

Finder::~Finder() {
  for (Search& s : searches_) End(s);
}

void Finder::End(Search& s) { s.held.reset(); }

Outcome Finder::First(const std::string& pattern, uint8_t attribute, uint32_t dta) {
  Resolved r;
  const Outcome o = drives_.Resolve(pattern, {.pattern = true, .bad_name_error = kErrFileNotFound}, r);
  if (!o.ok()) return o;
  if (!r.has_name) return Outcome::Error(kErrPathNotFound);

  const uint32_t serial = next_serial_++;
  if (next_serial_ == 0) next_serial_ = 1;
  Search& s = searches_[serial % kSearches];
  End(s);
  s = Search{};
  s.serial = serial;
  s.drive = r.drive;
  s.dir = r.dir;
  s.at_root = r.at_root;
  s.pattern = r.name;
  s.one_name = std::find(r.name.begin(), r.name.end(), '?') == r.name.end();
  // The places a name must match are those where the pattern has no '?': for "*.ICO"
  // the three of the extension. As two words in memory order, the name's first 8 bytes
  // and its last 3, with the bytes that must match and what they must be.
  std::array<uint8_t, 12> mask{}, want{};
  for (size_t i = 0; i < 11; ++i) {
    if (r.name[i] == '?') continue;
    mask[i] = 0xFF;
    want[i] = static_cast<uint8_t>(r.name[i]);
  }
  std::memcpy(&s.mask_head, mask.data(), 8);
  std::memcpy(&s.want_head, want.data(), 8);
  std::memcpy(&s.mask_tail, mask.data() + 8, 4);
  std::memcpy(&s.want_tail, want.data() + 8, 4);
  s.attribute = attribute;
  s.generation = r.listing->generation();
  s.listing = r.listing;
  s.position = r.at_root ? 2 : 0;
  s.held = r.files->Hold(r.dir);

  memory_.Fill(dta, 0, 21);
  memory_.Write8(dta, static_cast<uint8_t>(r.drive + 1));
  memory_.Write(dta + 1, s.pattern.data(), 11);
  memory_.Write8(dta + 0x0C, attribute);
  memory_.Write32(dta + 0x0D, serial);
  if (attribute == kAttrVolume) return Outcome::Error(kErrNoMoreFiles);
  return Continue(s, dta);
}

bool Finder::Matches(const Search& s, const Fcb11& name) {
  uint64_t head = 0;
  uint32_t tail = 0;
  std::memcpy(&head, name.data(), 8);
  std::memcpy(&tail, name.data() + 8, 3);
  return (head & s.mask_head) == s.want_head && (tail & s.mask_tail) == s.want_tail;
}

Outcome Finder::Next(uint32_t dta) {
  const uint32_t serial = memory_.Read32(dta + 0x0D);
  Search& s = searches_[serial % kSearches];
  if (serial == 0 || s.serial != serial || s.attribute == kAttrVolume) return Outcome::Error(kErrNoMoreFiles);
  return Continue(s, dta);
}

Outcome Finder::Continue(Search& s, uint32_t dta) {
  Drive* drive = drives_.Files(s.drive);
  // The directory was read afresh by find first; find next goes on with that view
  // (as a later lookup brought it up to date), so a listing costs one read of the host
  // directory, not one per entry.
  Directory* listing = drive != nullptr ? s.listing : nullptr;
  if (listing == nullptr) {
    End(s);
    return Outcome::Error(kErrNoMoreFiles);
  }
  if (listing->generation() != s.generation) {
    if (s.position > 2) s.position = 2 + listing->IndexAfter(s.last_host);
    s.generation = listing->generation();
  }
  const auto& entries = listing->entries();
  // Hidden, system and directory entries must be asked for; the others always come.
  const auto wanted = [&](uint8_t attribute) { return (attribute & 0x16 & ~s.attribute) == 0; };
  std::string path;
  const int64_t now_ns = MonotonicNow_ns();
  if (listing->StatusesAged(now_ns, kStatusLife_ns)) listing->ForgetStatuses();
  listing->UseStatuses(now_ns);
  while (s.position < 2 + entries.size()) {
    if (s.one_name && s.position >= 2) {
      // A name without wildcards matches the one entry that shows under it, if any:
      // the view's lookup finds it, so that a search for one file in a directory of
      // 10,000 neither walks the entries before it nor, at find next, those after.
      const DirEntry* named = listing->FindDos(s.pattern);
      const size_t index = named == nullptr ? entries.size() : static_cast<size_t>(named - entries.data());
      if (2 + index < s.position || index == entries.size()) break;  // none, or found already
      s.position = 2 + index;
    }
    const size_t at = s.position++;
    if (at < 2) {
      const Fcb11 name = NameToFcb(at == 0 ? "." : "..");
      if (!Matches(s, name) || !wanted(kAttrDirectory)) continue;
      // Outside a root, so ".." is the parent inside the drive.
      struct stat st {};
      const int got = at == 0 && s.held ? s.held->Status(st) : drive->Status(at == 0 ? s.dir : ParentPath(s.dir), st);
      if (got != 0) continue;
      Fill(dta, kAttrDirectory, ShownStatus(0, st), name);
      return Outcome::Ok();
    }
    const DirEntry& e = entries[at - 2];
    if (!Matches(s, e.fcb)) continue;
    EntryKind kind = e.kind;
    bool linked = false;
    if (kind == EntryKind::kLink) {
      // A link that leads out of the drive, or nowhere, is not listed.
      if (!drive->FollowLink(JoinPath(s.dir, e.host), path, kind)) continue;
      linked = true;
    }
    if (kind == EntryKind::kOther) continue;
    uint8_t attribute = kind == EntryKind::kDirectory ? kAttrDirectory : kAttrArchive;
    if (e.host[0] == '.') attribute |= kAttrHidden;
    if (!wanted(attribute)) continue;
    // What the listing shows of the entry: its mode, size and time.
    EntryStatus shown;
    if (linked || s.one_name || !StatusFresh(e, *listing)) {
      // The status buffer only where a host call fills it, and not zeroed first: every
      // drive fills the whole of it, and zeroing one at every step cost a listing whose
      // statuses were still fresh more than the rest of the step.
      struct stat st;
      const int got = linked            ? drive->Status(path, st)
                      : s.held          ? s.held->EntryStatus(e.host, st)
                                        : drive->Status(JoinPath(s.dir, e.host), st);
      if (got != 0) continue;  // gone since the directory was read
      shown = ShownStatus(listing->status_epoch(), st);
      if (!linked) e.status = shown;
    } else {
      shown = e.status;
    }
    if (S_ISLNK(shown.mode)) continue;  // changed into a link since the directory was read
    if (kind == EntryKind::kFile && (shown.mode & S_IWUSR) == 0) attribute |= kAttrReadOnly;
    s.last_host = e.host;
    Fill(dta, attribute, shown, e.fcb);
    return Outcome::Ok();
  }
  s.last_host = entries.empty() ? std::string() : entries.back().host;
  End(s);
  return Outcome::Error(kErrNoMoreFiles);
}

void Finder::Fill(uint32_t dta, uint8_t attribute, const EntryStatus& shown, const Fcb11& name) {
  const uint32_t size = (attribute & kAttrDirectory) != 0 ? 0 : shown.size;
  const uint16_t time = shown.time, date = shown.date;
  uint8_t record[22] = {};
  record[0] = attribute;
  record[1] = static_cast<uint8_t>(time);
  record[2] = static_cast<uint8_t>(time >> 8);
  record[3] = static_cast<uint8_t>(date);
  record[4] = static_cast<uint8_t>(date >> 8);
  for (int i = 0; i < 4; ++i) record[5 + i] = static_cast<uint8_t>(size >> (8 * i));
  // The name with its point, as FcbToName spells it, NUL-terminated by the zeros after.
  // Every search step fills one: on a little-endian host the name field goes in as one
  // word with the bytes from its first space on cleared, the extension as another.
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t base = 0;
    std::memcpy(&base, name.data(), 8);
    const unsigned n = BytesBeforeSpace(base);
    if (n < 8) base &= (uint64_t{1} << (8 * n)) - 1;
    std::memcpy(record + 9, &base, 8);
    if (name[8] != ' ') {
      uint32_t ext = 0;
      std::memcpy(&ext, name.data() + 8, 3);
      const unsigned m = name[9] == ' ' ? 1 : name[10] == ' ' ? 2 : 3;
      ext &= (uint32_t{1} << (8 * m)) - 1;
      record[9 + n] = '.';
      // At most 10 + 8 + 4 bytes: the word's last byte, always zero, is the record's last.
      std::memcpy(record + 10 + n, &ext, 4);
    }
  } else {
    size_t n = 9;
    for (size_t i = 0; i < 8 && name[i] != ' '; ++i) record[n++] = static_cast<uint8_t>(name[i]);
    if (name[8] != ' ') {
      record[n++] = '.';
      for (size_t i = 8; i < 11 && name[i] != ' '; ++i) record[n++] = static_cast<uint8_t>(name[i]);
    }
  }
  memory_.Write(dta + 0x15, record, sizeof record);
}

}  // namespace pc::dos
