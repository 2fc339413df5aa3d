#include "pc/dos/directory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace pc::dos {
namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

int64_t MonotonicNow_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

const DirEntry* Directory::FindDos(const std::string& dos_name) const {
  const auto it = by_dos_.find(dos_name);
  return it == by_dos_.end() ? nullptr : &entries_[it->second];
}

size_t Directory::IndexAfter(const std::string& host_name) const {
  const auto it = std::upper_bound(entries_.begin(), entries_.end(), host_name,
                                   [](const std::string& h, const DirEntry& e) { return h < e.host; });
  return static_cast<size_t>(it - entries_.begin());
}

const DirEntry* Directory::FindHost(const std::string& host_name) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), host_name,
                                   [](const DirEntry& e, const std::string& h) { return e.host < h; });
  return (it != entries_.end() && it->host == host_name) ? &*it : nullptr;
}

bool Directory::Current(const struct stat& st) const {
  return !stale_ && st.st_dev == dev_ && st.st_ino == ino_ && SameTime(st.st_mtim, mtime_) &&
         SameTime(st.st_ctim, ctime_);
}

void Directory::Take(std::vector<DirEntry> raw, const struct stat& st, bool doubt) {
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  mtime_ = st.st_mtim;
  ctime_ = st.st_ctim;
  stale_ = doubt;
  verified_ns_ = 0;
  Rebuild(std::move(raw));
}

void Directory::Rebuild(std::vector<DirEntry> raw) {
  std::sort(raw.begin(), raw.end(), [](const DirEntry& a, const DirEntry& b) { return a.host < b.host; });
  by_dos_.clear();
  by_dos_.reserve(raw.size() * 2);
  auto claim = [&](size_t i, const std::string& name) {
    if (name.empty() || !by_dos_.emplace(name, i).second) return false;
    raw[i].dos = name;
    return true;
  };
  // First the names already shown during this run, so that they stay; then plain
  // names in byte order; then aliases for the rest, so that an alias never takes a
  // plain name that a later entry would have had.
  for (size_t i = 0; i < raw.size(); ++i) {
    const auto it = given_.find(raw[i].host);
    if (it != given_.end()) claim(i, it->second);
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    if (!raw[i].dos.empty()) continue;
    if (const auto plain = PlainDosName(raw[i].host)) claim(i, *plain);
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    if (!raw[i].dos.empty()) continue;
    const AliasStem stem = MakeAliasStem(raw[i].host);
    // Aliases of one stem share a counter, so a directory of thousands of similar
    // long names takes linear time, not quadratic.
    for (unsigned digits = 1; digits <= 6 && raw[i].dos.empty(); ++digits) {
      unsigned low = 1, high = 10;
      for (unsigned d = 1; d < digits; ++d) low *= 10, high *= 10;
      const std::string key = stem.base.substr(0, 7 - digits) + "|" + stem.ext;
      unsigned& next = next_alias_[key];
      next = std::max(next, low);
      while (next < high && !claim(i, AliasName(stem, next))) ++next;
      if (next < high) ++next;
    }
  }
  bool unnamed = false;
  for (DirEntry& e : raw) {
    if (e.dos.empty()) {
      unnamed = true;  // more twins of one stem than aliases can number: not shown
      continue;
    }
    e.fcb = NameToFcb(e.dos);
    given_[e.host] = e.dos;
  }
  // Statuses read of entries that are still there stay good: both lists are in
  // host byte order, so one merge carries them over.
  for (size_t i = 0, j = 0; i < raw.size() && j < entries_.size();) {
    const int order = raw[i].host.compare(entries_[j].host);
    if (order == 0) raw[i++].status = entries_[j++].status;
    else if (order < 0) ++i;
    else ++j;
  }
  entries_ = std::move(raw);
  if (unnamed) {
    std::erase_if(entries_, [](const DirEntry& e) { return e.dos.empty(); });
    by_dos_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) by_dos_.emplace(entries_[i].dos, i);
  }
  ++generation_;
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

void DirectoryCache::Invalidate(const std::string& path) {
  const auto it = dirs_.find(path);
  if (it != dirs_.end()) it->second->MarkStale();
}

}  // namespace pc::dos
