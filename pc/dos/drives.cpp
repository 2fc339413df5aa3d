/*
 * Fills a table of drive letters once from the configuration, then translates names between DOS
 * and the host in both directions. Resolve first settles a path's components by name alone, then
 * looks them up one by one in the drive's views, ending with a directory, its view and, where the
 * name exists, the entry. DosPathOf goes the other way, from a drive-relative path to DOS names.
 * The change notices share ForEachHolder, which restates one directory for each letter that
 * reaches it, because drives may overlap on the host and each keeps views of its own.
 */
#include "pc/dos/drives.h"

#include <system_error>

#include "pc/dos/paths.h"
#include "pc/dos/host_drive.h"

namespace pc {

namespace dos {

Drives::Drives(const DosConfig& config) {
  for (const DriveMapping& m : config.drives) {
    // The letter becomes an index into the 26 slots below, so anything outside 'A' to 'Z',
    // lowercase included, is passed over.
    if (m.letter < 'A' || m.letter > 'Z') continue;
    Letter& d = letters_[m.letter - 'A'];
    d.mapped = true;
    d.floppy = m.floppy;
    d.read_only = m.read_only;
    const auto own = config.own_drives.find(m.letter);
    d.empty = m.floppy && m.directory.empty() && own == config.own_drives.end();
    // A drive handed over in own_drives wins over the mapping's directory, and also makes a floppy
    // without a directory count as filled.
    if (own != config.own_drives.end()) {
      d.files = own->second;
    } else if (!d.empty) {
      // Only a drive on a host directory has a trash: a drive handed over whole
      // deletes as it always does.
      d.files = OpenHostDrive(m.directory, m.read_only, config.faults, config.trash);
    }
  }
  const char start = StartDriveLetter(config);
  // Without a start letter the current drive is 2, which is C.
  current_ = start != 0 ? start - 'A' : 2;
}

const Letter* Drives::Get(int drive) const {
  if (drive < 0 || drive >= 26 || !letters_[drive].mapped) return nullptr;
  return &letters_[drive];
}

Drive* Drives::Files(int drive) const {
  const Letter* l = Get(drive);
  return l != nullptr ? l->files.get() : nullptr;
}

Outcome Drives::Resolve(const std::string& text, const ResolveOptions& options, Resolved& out) {
  out = Resolved{};
  if (text.size() > kMaxPathText) return Outcome::Error(kErrPathNotFound);
  std::string_view rest = text;
  out.drive = current_;
  if (rest.size() >= 2 && rest[1] == ':') {
    // Clearing bit 20h turns a lowercase letter into its capital: 'c' (63h) becomes 'C' (43h),
    // index 2.
    const char c = static_cast<char>(rest[0] & ~0x20);
    if (c < 'A' || c > 'Z') return Outcome::Error(kErrPathNotFound);
    out.drive = c - 'A';
    rest.remove_prefix(2);
  }
  out.info = Get(out.drive);
  if (out.info == nullptr) return Outcome::Error(kErrPathNotFound);
  // This comes before the test of `files`, which is null for an empty drive too: the caller must
  // get the critical error here, not "path not found".
  if (out.info->empty) return Outcome::Critical(kCritNotReady, options.access, out.drive);
  out.files = out.info->files.get();
  if (out.files == nullptr) return Outcome::Error(kErrPathNotFound);

  // The components, with "." and ".." taken as DOS takes them: by name, never
  // climbing above the root.
  std::vector<Fcb11> dirs;
  out.has_name = false;
  // The walk starts at the root with or without a leading separator, so "C:A.TXT" and "C:\A.TXT"
  // lead to the same place.
  if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) rest.remove_prefix(1);
  // For "ICONS\" the first round pushes ICONS as a directory and leaves `rest` empty, so the loop
  // ends with has_name false.
  while (!rest.empty()) {
    const size_t cut = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, cut);
    const bool last = cut == std::string_view::npos;
    rest = last ? std::string_view{} : rest.substr(cut + 1);
    if (part.empty()) {
      if (last) break;  // a trailing separator: the path names a directory
      return Outcome::Error(kErrPathNotFound);
    }
    // In a search these are names to match against the listing's own "." and "..", not steps of
    // the walk.
    if (last && options.pattern && (part == "." || part == "..")) {
      out.name = NameToFcb(part);
      out.has_name = true;
      break;
    }
    if (part == ".") {
      if (last) break;
      continue;
    }
    if (part == "..") {
      // No lookup has happened yet, so "NOSUCH\..\A.TXT" finds A.TXT even when NOSUCH does not
      // exist, and ".." after a link drops the link's name instead of going to its target's
      // parent.
      if (!dirs.empty()) dirs.pop_back();
      if (last) break;
      continue;
    }
    const auto fcb = ParseComponent(part, last && options.pattern);
    // Only the last component gives the caller's error; a bad name earlier in the path is always
    // "path not found".
    if (!fcb) return Outcome::Error(last ? options.bad_name_error : uint16_t{kErrPathNotFound});
    if (last) {
      out.name = *fcb;
      out.has_name = true;
      break;
    }
    dirs.push_back(*fcb);
  }

  Drive& files = *out.files;
  std::string dir;
  int error = 0;
  const auto look = [&](const std::string& at) {
    Directory* recent = options.recent ? files.RecentListing(at) : nullptr;
    return recent != nullptr ? recent : files.Listing(at, error);
  };
  for (const Fcb11& d : dirs) {
    Directory* listing = look(dir);
    if (listing == nullptr) return FromErrno(error, options.access, Missing::kPath).On(out.drive);
    const DirEntry* e = listing->FindDos(d);
    if (e == nullptr) return Outcome::Error(kErrPathNotFound);
    if (e->kind == EntryKind::kDirectory) {
      dir = JoinPath(dir, e->host);
    } else if (e->kind == EntryKind::kLink) {
      std::string real;
      EntryKind kind{};
      if (!files.FollowLink(JoinPath(dir, e->host), real, kind) || kind != EntryKind::kDirectory)
        return Outcome::Error(kErrPathNotFound);
      // The walk goes on from the link's target, so out.dir and the paths joined to it hold the
      // resolved place, not the link.
      dir = real;
    } else {
      return Outcome::Error(kErrPathNotFound);  // a path through a file
    }
  }
  out.listing = look(dir);
  if (out.listing == nullptr) return FromErrno(error, options.access, Missing::kPath).On(out.drive);
  out.dir = dir;
  out.at_root = dir.empty();
  if (!out.has_name || HasWildcards(out.name) || out.name[0] == '.') return Outcome::Ok();

  const DirEntry* found = out.listing->FindDos(out.name);
  // A missing name is still Ok, with `entry` unset and the directory filled in, which a caller
  // about to make the file needs; callers must test `entry`.
  if (found == nullptr) return Outcome::Ok();
  out.entry = *found;
  out.target = JoinPath(dir, out.entry->host);
  out.kind = out.entry->kind;
  if (out.kind == EntryKind::kLink) {
    std::string real;
    EntryKind kind{};
    // Set before the link is followed, so that one leading out of the drive stays kOther, with
    // `target` still the link's own path.
    out.kind = EntryKind::kOther;
    if (files.FollowLink(out.target, real, kind)) {
      out.target = real;
      out.kind = kind;
    }
  }
  return Outcome::Ok();
}

namespace {

// True when drive `i`, `files`, holds the host path `host`; a drive on no host
// directory (`alone`, its number) holds only its own paths.
bool Holds(const Drive& files, int i, const std::string& host, int alone) {
  // With `alone` at -1 drives are compared by host path, which a drive without a host root cannot
  // take part in.
  if (alone >= 0) return i == alone;
  return !files.HostRoot().empty() && Inside(files.HostRoot(), host);
}

}  // namespace

// With C on "/srv/c" and D on "/srv/c/games", the path "ICONS/A.ICO" on D becomes
// "/srv/c/games/ICONS/A.ICO"; C is met first and holds it, so the answer starts with "C:\",
// followed by the DOS names that C's views give for games, ICONS and A.ICO.
std::string Drives::DosPathOf(int drive, const std::string& path) {
  const Drive* own = Files(drive);
  if (own == nullptr) return {};
  const std::string& own_root = own->HostRoot();
  const std::string host = path.empty() ? own_root : own_root == "/" ? "/" + path : own_root + "/" + path;
  for (int i = 0; i < 26; ++i) {
    Drive* files = Files(i);
    if (files == nullptr || !Holds(*files, i, host, own_root.empty() ? drive : -1)) continue;
    const std::string& root = files->HostRoot();
    std::string dos = std::string(1, static_cast<char>('A' + i)) + ":\\";
    std::string dir;
    std::string_view rest = std::string_view(host).substr(root == "/" ? 1 : root.size());
    bool first = true;
    while (!rest.empty()) {
      if (rest[0] == '/') rest.remove_prefix(1);
      const size_t cut = rest.find('/');
      const std::string part(rest.substr(0, cut));
      rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut);
      if (part.empty()) continue;
      int error = 0;
      Directory* listing = files->Listing(dir, error);
      const DirEntry* e = listing != nullptr ? listing->FindHost(part) : nullptr;
      if (e == nullptr) return {};
      // The root's text already ends in a backslash, so one is added only from the second
      // component on.
      if (!first) dos += "\\";
      dos += e->dos();
      first = false;
      dir = JoinPath(dir, part);
    }
    return dos;
  }
  return {};
}

// Calls `each` with every drive that holds the directory and its path there: for "ICONS" on a D
// rooted at "/srv/c/games", a C rooted at "/srv/c" gets "games/ICONS" and D gets "ICONS".
template <typename Each>
void Drives::ForEachHolder(int drive, const std::string& dir, Each each) {
  Drive* own = Files(drive);
  if (own == nullptr) return;
  const std::string& own_root = own->HostRoot();
  const std::string host = dir.empty() ? own_root : own_root == "/" ? "/" + dir : own_root + "/" + dir;
  for (int i = 0; i < 26; ++i) {
    Drive* files = Files(i);
    if (files == nullptr || !Holds(*files, i, host, own_root.empty() ? drive : -1)) continue;
    const std::string& root = files->HostRoot();
    // The separator after the root goes too, but a root of "/" is itself that separator, so only
    // one byte is skipped.
    const size_t skip = root == "/" ? 1 : root.size() + 1;
    each(*files, host.size() > root.size() ? host.substr(skip) : std::string());
  }
}

void Drives::Invalidate(int drive, const std::string& dir) {
  ForEachHolder(drive, dir, [](Drive& files, const std::string& path) { files.Invalidate(path); });
}

void Drives::AfterOwnChange(int drive, const std::string& dir) {
  const Drive* own = Files(drive);
  ForEachHolder(drive, dir, [&](Drive& files, const std::string& path) {
    // Only the drive that made the change can have updated its view along with it; the others did
    // not see it and must read again. Drives are compared by object, so a second letter on the
    // same Drive counts as the one that made it.
    if (&files == own && path == dir)
      files.AfterOwnChange(path);
    else
      files.Invalidate(path);
  });
}

void Drives::ForgetStatuses(int drive, const std::string& dir) {
  ForEachHolder(drive, dir, [](Drive& files, const std::string& path) { files.ForgetStatuses(path); });
}

void Drives::ForgetStatus(int drive, const std::string& dir, const std::string& host) {
  // Only the directory's path differs from drive to drive; the entry's host name is the same on
  // each.
  ForEachHolder(drive, dir, [&host](Drive& files, const std::string& path) { files.ForgetStatus(path, host); });
}

}  // namespace dos
}  // namespace pc
