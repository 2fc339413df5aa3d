#include "pc/dos/directory.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

namespace pc::dos {
namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The slot hash of a DOS name: its 11 bytes as two numbers, mixed so that every byte
// moves the low bits the table goes by (the names of one folder mostly differ in a
// few bytes). A read of 10,000 names hashes each once, and this costs a few
// instructions where a general string hash costs some sixty.
size_t NameHash(const Fcb11& name) {
  uint64_t a = 0, b = 0;
  std::memcpy(&a, name.data(), 8);
  std::memcpy(&b, name.data() + 8, 3);
  uint64_t x = a * 0x9E3779B97F4A7C15ull + b;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return static_cast<size_t>(x ^ (x >> 31));
}

// The first eight bytes of a name as a big-endian number, shorter names padded with
// zero bytes: host names hold no zero byte, so one prefix below another means the
// name sorts before it in byte order, and equal prefixes leave it to the full names.
uint64_t NamePrefix(const std::string& name) {
  uint64_t prefix = 0;
  if (name.size() >= 8) {
    std::memcpy(&prefix, name.data(), 8);
    if constexpr (std::endian::native == std::endian::little) prefix = __builtin_bswap64(prefix);
    return prefix;
  }
  for (size_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
  return prefix;
}

// An entry of a read in the making: its name's first eight bytes as one number, and
// where it stands in the read.
struct NameKey {
  uint64_t prefix = 0;
  uint32_t index = 0;
};

// The keys in byte order of the names they stand for. A read of thousands of entries
// sorts by the prefixes first, a byte at a time from the last (a radix sort, which
// passes over the bytes that all prefixes share, as the names of one folder mostly
// share their first bytes), then each run of equal prefixes by the full names; for a
// folder of 10,000 it takes a few passes over the keys instead of some 130,000
// comparisons.
void SortByName(std::vector<NameKey>& keys, const std::vector<HostEntry>& found) {
  const auto by_name = [&found](const NameKey& a, const NameKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return found[a.index].host < found[b.index].host;
  };
  if (keys.size() < 256) {
    std::sort(keys.begin(), keys.end(), by_name);
    return;
  }
  std::array<std::array<uint32_t, 256>, 8> counts{};
  for (const NameKey& k : keys)
    for (size_t b = 0; b < 8; ++b) ++counts[b][(k.prefix >> (8 * b)) & 0xFF];
  std::vector<NameKey> other(keys.size());
  for (size_t b = 0; b < 8; ++b) {
    auto& count = counts[b];
    if (count[(keys.front().prefix >> (8 * b)) & 0xFF] == keys.size()) continue;  // one byte for all
    uint32_t at = 0;
    for (uint32_t& c : count) {
      const uint32_t n = c;
      c = at;
      at += n;
    }
    for (const NameKey& k : keys) other[count[(k.prefix >> (8 * b)) & 0xFF]++] = k;
    keys.swap(other);
  }
  for (size_t i = 0; i < keys.size();) {
    size_t j = i + 1;
    while (j < keys.size() && keys[j].prefix == keys[i].prefix) ++j;
    if (j - i > 1)
      std::sort(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.begin() + static_cast<std::ptrdiff_t>(j), by_name);
    i = j;
  }
}

}  // namespace

int64_t MonotonicNow_ns() {
  // The coarse clock, a few milliseconds fine: every step of a search reads it, and
  // it times windows of a quarter second; the fine one cost a listing of 10,000 files
  // 2 ms of its CPU.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

void Directory::ResetIndex(size_t entries) {
  size_t slots = 16;
  while (slots < 2 * entries) slots <<= 1;
  by_dos_.assign(slots, 0);
}

size_t Directory::SlotOf(const std::vector<DirEntry>& entries, const Fcb11& name) const {
  const size_t mask = by_dos_.size() - 1;
  size_t slot = NameHash(name) & mask;
  while (by_dos_[slot] != 0 && entries[by_dos_[slot] - 1].fcb != name) slot = (slot + 1) & mask;
  return slot;
}

const DirEntry* Directory::FindDos(const Fcb11& dos_name) const {
  if (by_dos_.empty()) return nullptr;
  const uint32_t at = by_dos_[SlotOf(entries_, dos_name)];
  return at == 0 ? nullptr : &entries_[at - 1];
}

size_t Directory::IndexAfter(const std::string& host_name) const {
  const auto it = std::upper_bound(entries_.begin(), entries_.end(), host_name,
                                   [](const std::string& h, const DirEntry& e) { return h < e.host; });
  return static_cast<size_t>(it - entries_.begin());
}

size_t Directory::IndexOf(const std::string& host_name) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), host_name,
                                   [](const DirEntry& e, const std::string& h) { return e.host < h; });
  return static_cast<size_t>(it - entries_.begin());
}

const DirEntry* Directory::FindHost(const std::string& host_name) const {
  const size_t i = IndexOf(host_name);
  return (i < entries_.size() && entries_[i].host == host_name) ? &entries_[i] : nullptr;
}

void Directory::ForgetStatuses() {
  // Epoch 0 is no status's: past the last number, every entry's status is forgotten
  // and the count starts again.
  if (++status_epoch_ != 0) return;
  for (const DirEntry& e : entries_) e.status.epoch = 0;
  status_epoch_ = 1;
}

void Directory::ForgetStatus(const std::string& host) {
  if (const DirEntry* e = FindHost(host)) e->status.epoch = 0;
}

bool Directory::Current(const struct stat& st) const {
  return !stale_ && st.st_dev == dev_ && st.st_ino == ino_ && SameTime(st.st_mtim, mtime_) &&
         SameTime(st.st_ctim, ctime_);
}

void Directory::Stamp(const struct stat& st) {
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  mtime_ = st.st_mtim;
  ctime_ = st.st_ctim;
}

void Directory::Take(std::vector<HostEntry> raw, const struct stat& st, bool doubt) {
  Stamp(st);
  stale_ = doubt;
  recheck_ = false;
  verified_ns_ = 0;
  Rebuild(std::move(raw));
}

bool Directory::SameAsLastRead(const std::vector<HostEntry>& found) const {
  if (found.size() != read_order_.size()) return false;
  for (size_t k = 0; k < found.size(); ++k) {
    const DirEntry& e = entries_[read_order_[k]];
    if (e.kind != found[k].kind || e.host != found[k].host) return false;
  }
  return true;
}

void Directory::Rebuild(std::vector<HostEntry> found) {
  // A directory read again because the last read could not be trusted yet (its times
  // lay within the host clock's tick) mostly turns out unchanged, and the host lists
  // an unchanged directory in the same order: then the view stays as it is, names,
  // statuses and all, as a rebuild would make it again. A new generation still tells
  // searches and the kept file that the directory was read again.
  if (!found.empty() && SameAsLastRead(found)) {
    ++generation_;
    return;
  }
  // Sorted by index, with the first eight bytes of each name as one big-endian number
  // beside it, so that most comparisons are one of integers and only names that share
  // those bytes are compared in full; then each entry is made once, in its place.
  std::vector<DirEntry> raw;
  {
    std::vector<NameKey> order(found.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = NameKey{NamePrefix(found[i].host), i};
    SortByName(order, found);
    // Room for DOS's own creates to come, so that an entry added in place moves no
    // other (a view of 10,000 entries is some 640 KB; room never filled costs nothing).
    raw.reserve(found.size() + found.size() / 16 + 16);
    raw.resize(found.size());
    read_order_.resize(found.size());
    for (size_t i = 0; i < order.size(); ++i) {
      HostEntry& f = found[order[i].index];
      raw[i].host = std::move(f.host);
      raw[i].kind = f.kind;
      read_order_[order[i].index] = static_cast<uint32_t>(i);
    }
  }
  ResetIndex(raw.size());
  auto claim = [&](size_t i, const Fcb11& name) { return Claim(raw, i, name); };
  // First the names already shown during this run, so that they stay; then plain
  // names in byte order; then aliases for the rest, so that an alias never takes a
  // plain name that a later entry would have had. The last view and the new read are
  // both in host byte order, so one merge finds each entry's name of before, carries
  // over the statuses read of entries still there and keeps the names of the entries
  // that are gone.
  std::vector<DirEntry>& old = entries_;
  for (size_t i = 0, j = 0; i < raw.size() || j < old.size();) {
    const int order = i == raw.size() ? 1 : j == old.size() ? -1 : raw[i].host.compare(old[j].host);
    if (order == 0) {
      raw[i].status = old[j].status;
      claim(i++, old[j++].fcb);
    } else if (order < 0) {
      if (!given_.empty()) {
        const auto it = given_.find(raw[i].host);
        if (it != given_.end()) claim(i, it->second);
      }
      ++i;
    } else {
      given_[old[j].host] = old[j].fcb;
      ++j;
    }
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i].named()) continue;
    if (const auto plain = PlainDosFcb(raw[i].host)) claim(i, *plain);
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    if (!raw[i].named()) GiveAlias(raw, i);
  }
  // More twins of one stem than aliases can number are not shown.
  const bool unnamed = std::any_of(raw.begin(), raw.end(), [](const DirEntry& e) { return !e.named(); });
  entries_ = std::move(raw);
  if (unnamed) {
    read_order_.clear();
    std::erase_if(entries_, [](const DirEntry& e) { return !e.named(); });
    IndexEntries();
  }
  ++generation_;
}

bool Directory::Claim(std::vector<DirEntry>& entries, size_t i, const Fcb11& name) {
  const size_t slot = SlotOf(entries, name);
  if (by_dos_[slot] != 0) return false;
  entries[i].fcb = name;
  by_dos_[slot] = static_cast<uint32_t>(i + 1);
  return true;
}

bool Directory::GiveAlias(std::vector<DirEntry>& entries, size_t i) {
  const AliasStem stem = MakeAliasStem(entries[i].host);
  // Aliases of one stem share a counter, so a directory of thousands of similar long
  // names takes linear time, not quadratic.
  for (unsigned digits = 1; digits <= 6; ++digits) {
    unsigned low = 1, high = 10;
    for (unsigned d = 1; d < digits; ++d) low *= 10, high *= 10;
    const std::string key = stem.base.substr(0, 7 - digits) + "|" + stem.ext;
    unsigned& next = next_alias_[key];
    next = std::max(next, low);
    while (next < high && !Claim(entries, i, NameToFcb(AliasName(stem, next)))) ++next;
    if (next < high) {
      ++next;
      return true;
    }
  }
  return false;
}

void Directory::IndexEntries() {
  ResetIndex(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].named()) by_dos_[SlotOf(entries_, entries_[i].fcb)] = static_cast<uint32_t>(i + 1);
}

void Directory::RemoveEntry(const std::string& host) {
  const DirEntry* e = FindHost(host);
  if (e == nullptr) return;
  given_[host] = e->fcb;
  entries_.erase(entries_.begin() + (e - entries_.data()));
  // The host lists the directory in an order of its own after a change: the next read
  // is compared with nothing and builds the view anew.
  read_order_.clear();
  IndexEntries();
  ++generation_;
}

void Directory::AddEntry(const std::string& host, EntryKind kind) {
  const size_t i = IndexOf(host);
  if (i < entries_.size() && entries_[i].host == host) return;
  DirEntry added;
  added.host = host;
  added.kind = kind;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), std::move(added));
  read_order_.clear();
  if (by_dos_.size() < 2 * entries_.size()) {
    IndexEntries();
  } else {
    // The entries from i on moved one place on: so do their places in the lookup.
    for (uint32_t& slot : by_dos_)
      if (slot > i) ++slot;
  }
  const auto before = given_.find(host);
  bool named = before != given_.end() && Claim(entries_, i, before->second);
  if (!named) {
    const auto plain = PlainDosFcb(host);
    named = plain && Claim(entries_, i, *plain);
  }
  if (!named && !GiveAlias(entries_, i)) {
    // More twins of one stem than aliases can number: not shown, as a read leaves it.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    IndexEntries();
  }
  ++generation_;
}

void Directory::TakeOwnChange(const struct stat& st, int64_t now_ns) {
  Stamp(st);
  stale_ = false;
  recheck_ = true;
  verified_ns_ = now_ns;
}

Directory& DirectoryCache::Slot(const std::string& path) {
  auto& slot = dirs_[path];
  if (!slot) slot = std::make_unique<Directory>();
  return *slot;
}

Directory* DirectoryCache::Peek(const std::string& path) {
  const auto it = dirs_.find(path);
  return it == dirs_.end() ? nullptr : it->second.get();
}

void DirectoryCache::ForgetStatuses(const std::string& path) {
  const auto it = dirs_.find(path);
  if (it != dirs_.end()) it->second->ForgetStatuses();
}

void DirectoryCache::ForgetStatus(const std::string& path, const std::string& host) {
  const auto it = dirs_.find(path);
  if (it != dirs_.end()) it->second->ForgetStatus(host);
}

void DirectoryCache::Invalidate(const std::string& path) {
  const auto it = dirs_.find(path);
  if (it != dirs_.end()) it->second->MarkStale();
}

}  // namespace pc::dos
