#include "pc/dos/drives.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

namespace pc {

namespace dos {

bool Inside(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

namespace {

std::string Canonical(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

EntryKind KindOfTarget(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return EntryKind::kOther;
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

}  // namespace

Drives::Drives(const DosConfig& config, DirectoryCache& cache) : cache_(cache) {
  for (const DriveMapping& m : config.drives) {
    if (m.letter < 'A' || m.letter > 'Z') continue;
    Drive& d = drives_[m.letter - 'A'];
    d.mapped = true;
    d.floppy = m.floppy;
    d.read_only = m.read_only;
    d.empty = m.floppy && m.directory.empty();
    if (!d.empty) {
      std::error_code ec;
      d.root = Canonical(std::filesystem::absolute(m.directory, ec).string());
    }
  }
  const char start = StartDriveLetter(config);
  current_ = start != 0 ? start - 'A' : 2;
}

const Drive* Drives::Get(int drive) const {
  if (drive < 0 || drive >= 26 || !drives_[drive].mapped) return nullptr;
  return &drives_[drive];
}

bool Drives::FollowLink(const Drive& drive, const std::string& path, std::string& real, EntryKind& kind) const {
  real = Canonical(path);
  if (real.empty() || !Inside(drive.root, real)) return false;
  kind = KindOfTarget(real);
  return kind != EntryKind::kOther;
}

Outcome Drives::Resolve(const std::string& text, bool pattern, uint16_t bad_name_error, bool writing,
                        Resolved& out) {
  out = Resolved{};
  std::string_view rest = text;
  out.drive = current_;
  if (rest.size() >= 2 && rest[1] == ':') {
    const char c = static_cast<char>(rest[0] & ~0x20);
    if (c < 'A' || c > 'Z') return Outcome::Error(kErrPathNotFound);
    out.drive = c - 'A';
    rest.remove_prefix(2);
  }
  out.info = Get(out.drive);
  if (out.info == nullptr) return Outcome::Error(kErrPathNotFound);
  if (out.info->empty) return Outcome::Critical(kCritNotReady, writing, out.drive);
  if (out.info->root.empty()) return Outcome::Error(kErrPathNotFound);

  // The components, with "." and ".." taken as DOS takes them: by name, never
  // climbing above the root.
  std::vector<Fcb11> dirs;
  out.has_name = false;
  if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) rest.remove_prefix(1);
  while (!rest.empty()) {
    const size_t cut = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, cut);
    const bool last = cut == std::string_view::npos;
    rest = last ? std::string_view{} : rest.substr(cut + 1);
    if (part.empty()) {
      if (last) break;  // a trailing separator: the path names a directory
      return Outcome::Error(kErrPathNotFound);
    }
    if (last && pattern && (part == "." || part == "..")) {
      out.name = NameToFcb(part);
      out.has_name = true;
      break;
    }
    if (part == ".") {
      if (last) break;
      continue;
    }
    if (part == "..") {
      if (!dirs.empty()) dirs.pop_back();
      if (last) break;
      continue;
    }
    const auto fcb = ParseComponent(part, last && pattern);
    if (!fcb) return Outcome::Error(last ? bad_name_error : uint16_t{kErrPathNotFound});
    if (last) {
      out.name = *fcb;
      out.has_name = true;
      break;
    }
    dirs.push_back(*fcb);
  }

  std::string host = out.info->root;
  int error = 0;
  for (const Fcb11& d : dirs) {
    Directory* listing = cache_.Get(host, error);
    if (listing == nullptr) return FromErrno(error, writing, true).On(out.drive);
    const DirEntry* e = listing->FindDos(FcbToName(d));
    if (e == nullptr) return Outcome::Error(kErrPathNotFound);
    if (e->kind == EntryKind::kDirectory) {
      host = Join(host, e->host);
    } else if (e->kind == EntryKind::kLink) {
      std::string real;
      EntryKind kind{};
      if (!FollowLink(*out.info, Join(host, e->host), real, kind) || kind != EntryKind::kDirectory)
        return Outcome::Error(kErrPathNotFound);
      host = real;
    } else {
      return Outcome::Error(kErrPathNotFound);  // a path through a file
    }
  }
  out.listing = cache_.Get(host, error);
  if (out.listing == nullptr) return FromErrno(error, writing, true).On(out.drive);
  out.dir = host;
  out.at_root = host == out.info->root;
  if (!out.has_name || HasWildcards(out.name) || out.name[0] == '.') return Outcome::Ok();

  const DirEntry* found = out.listing->FindDos(FcbToName(out.name));
  if (found == nullptr) return Outcome::Ok();
  out.entry = *found;
  out.target = Join(host, out.entry->host);
  out.kind = out.entry->kind;
  if (out.kind == EntryKind::kLink) {
    std::string real;
    EntryKind kind{};
    out.kind = EntryKind::kOther;
    if (FollowLink(*out.info, out.target, real, kind)) {
      out.target = real;
      out.kind = kind;
    }
  }
  return Outcome::Ok();
}

std::string Drives::DosPathOf(const std::string& host_path) {
  for (int i = 0; i < 26; ++i) {
    const Drive& d = drives_[i];
    if (!d.mapped || d.root.empty() || !Inside(d.root, host_path)) continue;
    std::string dos = std::string(1, static_cast<char>('A' + i)) + ":\\";
    std::string host = d.root;
    std::string_view rest = std::string_view(host_path).substr(d.root == "/" ? 1 : d.root.size());
    bool first = true;
    while (!rest.empty()) {
      if (rest[0] == '/') rest.remove_prefix(1);
      const size_t cut = rest.find('/');
      const std::string part(rest.substr(0, cut));
      rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut);
      if (part.empty()) continue;
      int error = 0;
      Directory* listing = cache_.Get(host, error);
      const DirEntry* e = listing != nullptr ? listing->FindHost(part) : nullptr;
      if (e == nullptr) return {};
      if (!first) dos += "\\";
      dos += e->dos;
      first = false;
      host = Join(host, part);
    }
    return dos;
  }
  return {};
}

}  // namespace dos
}  // namespace pc
