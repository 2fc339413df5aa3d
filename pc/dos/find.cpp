#include "pc/dos/find.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace pc::dos {
namespace {

constexpr uint8_t kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrVolume = 0x08, kAttrDirectory = 0x10,
                  kAttrArchive = 0x20;

// How long a status read by one search serves the next: long enough for a count
// and the list that follows it at once (a fraction of that for 20,000 files), short
// enough that a file another program rewrites in place shows its new size and time
// at the next look the user makes.
constexpr int64_t kStatusLife_ns = 250'000'000;

int64_t MonotonicNow_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Reading every file's status is most of what the first listing of a large directory
// costs, one host call per file. For many such files a few threads read the statuses
// at once before the search walks the entries in order; each thread writes only the
// entries of its own share, and the walk then finds them fresh.
void PrefetchStatuses(const Directory& listing, const Fcb11& pattern, int dir_fd) {
  constexpr size_t kWorthIt = 2048;
  const auto& entries = listing.entries();
  if (dir_fd < 0 || entries.size() < kWorthIt) return;
  const unsigned threads = std::min(std::thread::hardware_concurrency(), 4u);
  if (threads < 2) return;
  const int64_t now_ns = MonotonicNow_ns();
  const uint64_t epoch = listing.status_epoch();
  std::vector<const DirEntry*> todo;
  for (const DirEntry& e : entries) {
    const bool plain = e.kind == EntryKind::kFile || e.kind == EntryKind::kDirectory;
    const bool fresh = e.status.epoch == epoch && now_ns - e.status.taken_ns < kStatusLife_ns;
    if (plain && !fresh && FcbMatch(pattern, e.fcb)) todo.push_back(&e);
  }
  if (todo.size() < kWorthIt) return;
  std::vector<std::thread> pool;
  const size_t share = (todo.size() + threads - 1) / threads;
  for (size_t from = 0; from < todo.size(); from += share) {
    const size_t to = std::min(todo.size(), from + share);
    pool.emplace_back([&todo, from, to, dir_fd, epoch, now_ns] {
      for (size_t i = from; i < to; ++i) {
        struct stat st {};
        if (fstatat(dir_fd, todo[i]->host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
          todo[i]->status = EntryStatus{epoch, now_ns, st};
      }
    });
  }
  for (std::thread& t : pool) t.join();
}

std::string Parent(const std::string& dir) {
  const size_t cut = dir.rfind('/');
  return cut == 0 || cut == std::string::npos ? std::string("/") : dir.substr(0, cut);
}

}  // namespace

Finder::~Finder() {
  for (Search& s : searches_) End(s);
}

void Finder::End(Search& s) {
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

Outcome Finder::First(const std::string& spec, uint8_t attribute, uint32_t dta) {
  Resolved r;
  const Outcome o = drives_.Resolve(spec, true, kErrFileNotFound, false, r);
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
  s.attribute = attribute;
  s.generation = r.listing->generation();
  s.position = r.at_root ? 2 : 0;
  s.fd = ::open(r.dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);

  memory_.Fill(dta, 0, 21);
  memory_.Write8(dta, static_cast<uint8_t>(r.drive + 1));
  memory_.Write(dta + 1, s.pattern.data(), 11);
  memory_.Write8(dta + 0x0C, attribute);
  memory_.Write32(dta + 0x0D, serial);
  if (attribute == kAttrVolume) return Outcome::Error(kErrNoMoreFiles);
  PrefetchStatuses(*r.listing, s.pattern, s.fd);
  return Continue(s, dta);
}

Outcome Finder::Next(uint32_t dta) {
  const uint32_t serial = memory_.Read32(dta + 0x0D);
  Search& s = searches_[serial % kSearches];
  if (serial == 0 || s.serial != serial || s.attribute == kAttrVolume) return Outcome::Error(kErrNoMoreFiles);
  return Continue(s, dta);
}

Outcome Finder::Continue(Search& s, uint32_t dta) {
  const Drive* drive = drives_.Get(s.drive);
  // The directory was read afresh by find first; find next goes on with that view
  // (or a newer one that a lookup made), so a listing costs one read of the host
  // directory, not one per entry.
  Directory* listing = drive != nullptr ? drives_.cache().Peek(s.dir) : nullptr;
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
  while (s.position < 2 + entries.size()) {
    const size_t at = s.position++;
    struct stat st {};
    if (at < 2) {
      const std::string name = at == 0 ? "." : "..";
      if (!FcbMatch(s.pattern, NameToFcb(name)) || !wanted(kAttrDirectory)) continue;
      const std::string parent = Parent(s.dir);
      const std::string& whose = (at == 1 && Inside(drive->root, parent)) ? parent : s.dir;
      if (stat(whose.c_str(), &st) != 0) continue;
      Fill(dta, kAttrDirectory, st, name);
      return Outcome::Ok();
    }
    const DirEntry& e = entries[at - 2];
    if (!FcbMatch(s.pattern, e.fcb)) continue;
    EntryKind kind = e.kind;
    bool linked = false;
    if (kind == EntryKind::kLink) {
      // A link that leads out of the drive, or nowhere, is not listed.
      path = s.dir == "/" ? "/" + e.host : s.dir + "/" + e.host;
      if (!drives_.FollowLink(*drive, path, path, kind)) continue;
      linked = true;
    }
    if (kind == EntryKind::kOther) continue;
    uint8_t attribute = kind == EntryKind::kDirectory ? kAttrDirectory : kAttrArchive;
    if (e.host[0] == '.') attribute |= kAttrHidden;
    if (!wanted(attribute)) continue;
    int got = 0;
    if (linked) {
      got = stat(path.c_str(), &st);
    } else if (e.status.epoch == listing->status_epoch() && now_ns - e.status.taken_ns < kStatusLife_ns) {
      st = e.status.st;
    } else {
      if (s.fd >= 0) {
        got = fstatat(s.fd, e.host.c_str(), &st, AT_SYMLINK_NOFOLLOW);
      } else {
        path = s.dir == "/" ? "/" + e.host : s.dir + "/" + e.host;
        got = lstat(path.c_str(), &st);
      }
      if (got == 0) e.status = EntryStatus{listing->status_epoch(), now_ns, st};
    }
    if (got != 0 || S_ISLNK(st.st_mode)) continue;  // gone or changed since the directory was read
    if (kind == EntryKind::kFile && (st.st_mode & S_IWUSR) == 0) attribute |= kAttrReadOnly;
    s.last_host = e.host;
    Fill(dta, attribute, st, e.dos);
    return Outcome::Ok();
  }
  s.last_host = entries.empty() ? std::string() : entries.back().host;
  End(s);
  return Outcome::Error(kErrNoMoreFiles);
}

void Finder::Fill(uint32_t dta, uint8_t attribute, const struct stat& st, const std::string& name) {
  uint16_t time = 0, date = 0;
  ToDosTime(st.st_mtim.tv_sec, time, date);
  const bool directory = (attribute & kAttrDirectory) != 0;
  const uint64_t size = directory ? 0 : std::min<uint64_t>(static_cast<uint64_t>(st.st_size), 0xFFFFFFFFu);
  uint8_t record[22] = {};
  record[0] = attribute;
  record[1] = static_cast<uint8_t>(time);
  record[2] = static_cast<uint8_t>(time >> 8);
  record[3] = static_cast<uint8_t>(date);
  record[4] = static_cast<uint8_t>(date >> 8);
  for (int i = 0; i < 4; ++i) record[5 + i] = static_cast<uint8_t>(size >> (8 * i));
  for (size_t i = 0; i < name.size() && i < 12; ++i) record[9 + i] = static_cast<uint8_t>(name[i]);
  memory_.Write(dta + 0x15, record, sizeof record);
}

}  // namespace pc::dos
