#pragma once
// The DOS view of one host directory: every host entry (but "." and "..") with the
// DOS name it shows under, in find order (byte order of the host names). Names are
// given once and kept for the run: a host name that is a valid DOS name once
// upper-cased shows as that, unless another entry already holds it (of case twins,
// the first in byte order keeps it); every other name gets BASE~N.EXT with the
// smallest N not yet handed out for that stem. The drive that owns the view reads it
// again when the directory's identity, modification time or change time moves, so
// changes that another program makes show in the next listing; lookups by DOS name
// are one hash probe. The view itself touches no host file.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pc/dos/names.h"

namespace pc::dos {

enum class EntryKind : uint8_t { kFile, kDirectory, kLink, kOther };

// What a search last read of an entry's host status: only what a listing shows of
// it, already in DOS's terms, for a view of 10,000 entries holds one per entry and a
// whole `struct stat` would more than double the view's memory (so the size is the
// one DOS shows, cut to 32 bits, and the time the packed time and date).
struct EntryStatus {
  uint32_t epoch = 0;  // the directory's status epoch it belongs to; 0: none
  mode_t mode = 0;
  uint32_t size = 0;
  uint16_t time = 0;
  uint16_t date = 0;
};

// One host entry as a read of the directory finds it, before it has a DOS name.
struct HostEntry {
  std::string host;
  EntryKind kind = EntryKind::kOther;
};

struct DirEntry {
  std::string host;  // the host name
  // The DOS name in directory-entry form ("ICON    ICO"); all zero bytes while the
  // entry has none. The name with its point is FcbToName of it: keeping only this form
  // makes an entry a quarter smaller, and a search matches and fills in from it.
  Fcb11 fcb{};
  EntryKind kind = EntryKind::kOther;
  mutable EntryStatus status;

  bool named() const { return fcb[0] != '\0'; }
  std::string dos() const { return FcbToName(fcb); }
};

// 64 bytes, most of them the host name (kept within the string itself up to 15 bytes):
// a view of 10,000 entries is 640 KB of its own.
static_assert(sizeof(DirEntry) <= 64);

class Directory {
 public:
  const std::vector<DirEntry>& entries() const { return entries_; }
  // Bumped at every reread, so a search can tell its position may have moved.
  uint64_t generation() const { return generation_; }

  // The entry that shows under `dos_name` (directory-entry form), or nullptr.
  const DirEntry* FindDos(const Fcb11& dos_name) const;
  const DirEntry* FindHost(const std::string& host_name) const;
  // The index of the first entry whose host name sorts after `host_name`.
  size_t IndexAfter(const std::string& host_name) const;
  // The index of the first entry whose host name does not sort before `host_name`.
  size_t IndexOf(const std::string& host_name) const;

  // True when `st`, the directory's status now, shows no change since the last read
  // that could be trusted.
  bool Current(const struct stat& st) const;
  // Takes the host entries of a new read (any order) and the directory's status
  // before it; `doubt`: the read may have missed a change made in the same tick, so
  // the next look reads again.
  void Take(std::vector<HostEntry> raw, const struct stat& st, bool doubt);
  void MarkStale() { stale_ = true; }

  // DOS's own changes, brought into the view in place, as a read of the directory
  // right after them would show it: the entry with host name `host` left the directory
  // (its DOS name stays its own for the run, should it come back)...
  void RemoveEntry(const std::string& host);
  // ... or joined it, named as a read would name it (the name it showed under before
  // in this run, else its plain name, else an alias); its status is read at the next
  // search.
  void AddEntry(const std::string& host, EntryKind kind);
  // `st` is the directory's status after such a change, made while the view was
  // current: the view is current as of it. The host stamps a change from a coarse
  // clock, so another program's change in the same tick could leave the times as they
  // are: the drive reads the directory once more, at its first look after that tick
  // (`recheck`), and goes by the view until then.
  void TakeOwnChange(const struct stat& st, int64_t now_ns);
  bool recheck() const { return recheck_; }
  // The view was found current (or read and trusted) at `now_ns` (CLOCK_MONOTONIC).
  void MarkVerified(int64_t now_ns) { verified_ns_ = now_ns; }
  // True when the view is trusted and was found current less than `life_ns` ago: an
  // open by name may go by it without looking at the directory again, for the open
  // itself then finds out whether the entry is still what the view says.
  bool VerifiedWithin(int64_t now_ns, int64_t life_ns) const {
    return !stale_ && verified_ns_ != 0 && now_ns - verified_ns_ < life_ns;
  }
  // Entry statuses are kept while searches of the directory follow one another, so
  // that a count and the list that follows it read each file's status once, however
  // long the count took; a write through a handle in this directory forgets them all.
  uint32_t status_epoch() const { return status_epoch_; }
  void ForgetStatuses();
  // A search read or went by the statuses at `now_ns` (CLOCK_MONOTONIC).
  void UseStatuses(int64_t now_ns) { statuses_used_ns_ = now_ns; }
  // True when no search has read or gone by them for `life_ns`: then they no longer
  // serve.
  bool StatusesAged(int64_t now_ns, int64_t life_ns) const { return now_ns - statuses_used_ns_ >= life_ns; }
  // A write through a handle changed only the entry with host name `host`.
  void ForgetStatus(const std::string& host);

 private:
  // Keeps what `st` says of the directory itself, for Current.
  void Stamp(const struct stat& st);
  void Rebuild(std::vector<HostEntry> raw);
  // Entry `i` of `entries` (which the lookup indexes) takes DOS name `name` when no
  // entry holds it.
  bool Claim(std::vector<DirEntry>& entries, size_t i, const Fcb11& name);
  // Entry `i` takes the first free alias of its stem; false when none is free.
  bool GiveAlias(std::vector<DirEntry>& entries, size_t i);
  // The lookup by DOS name made anew from the named entries.
  void IndexEntries();
  // True when a new read lists exactly the entries of the last, by name and kind, in
  // the same order: then the view it would build is the one there is.
  bool SameAsLastRead(const std::vector<HostEntry>& found) const;
  // The lookup by DOS name: an open-addressed table of entry index + 1 (0: free), at
  // most half full, hashed on the name; the names themselves stay in the entries, so a
  // read of a directory of 10,000 files makes no node and copies no name for it.
  void ResetIndex(size_t entries);
  // The slot that holds `name` among `entries`, or the free slot where it would go.
  size_t SlotOf(const std::vector<DirEntry>& entries, const Fcb11& name) const;

  std::vector<DirEntry> entries_;
  std::vector<uint32_t> by_dos_;
  // For each entry of the last read, in the order the host listed them, its index in
  // `entries_`; empty when the view holds fewer entries than that read found.
  std::vector<uint32_t> read_order_;
  uint64_t generation_ = 0;
  uint32_t status_epoch_ = 1;
  int64_t statuses_used_ns_ = 0;
  bool stale_ = true;
  bool recheck_ = false;
  int64_t verified_ns_ = 0;  // when last found current; 0: never
  // What the last read saw of the directory itself.
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  timespec mtime_{};
  timespec ctime_{};
  // Names handed out during the run: those of the entries in view are in the view
  // itself, those of entries that left it here, for the name they showed under stays
  // theirs if they come back. Then the next alias number to try per stem.
  std::unordered_map<std::string, Fcb11> given_;
  std::unordered_map<std::string, unsigned> next_alias_;
};

// How long the statuses that searches read serve after the last search that read or
// went by them: long enough for the list that follows a count at once, short enough
// that a file another program rewrites in place shows its new size and time at the
// next look the user makes. It counts from the last search, not from each read, so
// that a count of 100,000 files that takes longer than this (a slow machine, a
// tracer) does not make the list read every status again.
inline constexpr int64_t kStatusLife_ns = 250'000'000;
// The host's monotonic clock (coarse, a few milliseconds fine), which times those
// statuses.
int64_t MonotonicNow_ns();
// True when the status a search read of `e` still serves.
inline bool StatusFresh(const DirEntry& e, const Directory& d) { return e.status.epoch == d.status_epoch(); }

// Every directory of one drive seen, by drive-relative path.
class DirectoryCache {
 public:
  // The view of a directory, made empty at its first use.
  Directory& Slot(const std::string& path);
  // The view as last read, without looking at the host: a search in progress goes
  // on with it (a new search, or a lookup by name, looks again).
  Directory* Peek(const std::string& path);
  void Invalidate(const std::string& path);
  void ForgetStatuses(const std::string& path);
  void ForgetStatus(const std::string& path, const std::string& host);

 private:
  std::unordered_map<std::string, std::unique_ptr<Directory>> dirs_;
};

}  // namespace pc::dos
