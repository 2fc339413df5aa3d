/*
 * Models the drives' trees in memory: it resolves DOS paths, derives DOS names from host names and
 * reports where the host differs. A lookup first rewrites a path on a second letter to the drive
 * that owns the tree, then walks down the children part by part. The comparison matches entries by
 * host name, so giving out new DOS names after a restart does not disturb it. Drives with sameAs
 * set are skipped when whole trees are walked, because their files are reached through the owning
 * drive.
 */
#include "tests/soak/disk_model.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string_view>

namespace soak {
namespace fs = std::filesystem;
namespace {

// Looks at the mode bit instead of trying to open the file, because root could write despite a
// cleared bit. A file that cannot be examined counts as writable.
bool HostReadOnly(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Skips the three characters of the drive, so "C:\SUB1\DEEP" gives SUB1 and DEEP, and a bare root
// gives an empty list, which callers take as the drive's own tree.
std::vector<std::string> Components(const std::string& dosPath) {
  std::vector<std::string> parts;
  std::string rest = dosPath.size() > 3 ? dosPath.substr(3) : std::string{};
  std::stringstream in(rest);
  for (std::string part; std::getline(in, part, '\\');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

void DiffDir(const Node& model, const fs::path& host, const std::string& where, const std::set<fs::path>& mayHoldParts,
             std::ostringstream& out) {
  std::map<std::string, fs::directory_entry> present;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(host, ec)) present.emplace(e.path().filename().string(), e);
  if (ec) out << where << ": cannot list " << host << ": " << ec.message() << "\n";
  std::set<std::string> expected;
  for (const auto& [dos, node] : model.children) {
    // Noted before the checks below, so an entry reported as lost or of another kind is not
    // reported again as created.
    expected.insert(node.host);
    const std::string name = where + dos + " (" + node.host + ")";
    const auto it = present.find(node.host);
    if (it == present.end()) {
      out << "lost: " << name << "\n";
      continue;
    }
    const fs::path path = host / node.host;
    if (node.dir != it->second.is_directory()) {
      out << "changed kind: " << name << "\n";
      continue;
    }
    if (node.dir) {
      DiffDir(node, path, where + dos + "\\", mayHoldParts, out);
      continue;
    }
    const std::string bytes = ReadFile(path);
    if (bytes != node.content)
      out << "changed: " << name << " (" << bytes.size() << " bytes, expected " << node.content.size() << ")\n";
    if (HostReadOnly(path) != node.readOnly) out << "changed read-only bit: " << name << "\n";
  }
  for (const auto& [hostName, entry] : present) {
    if (expected.count(hostName)) continue;
    if (!IsPartFileName(hostName))
      out << "created: " << where << hostName << "\n";
    else if (!mayHoldParts.count(host))
      out << "left behind: " << where << hostName << " (a hidden file of a create, where none may stay)\n";
  }
}

bool DosChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The host name upper-cased when that is a valid DOS name, else "".
std::string Plain(const std::string& host) {
  const std::string up = Upper(host);
  // Splitting at the first point leaves a second one in the extension, where DosChar refuses it:
  // "a.b.c" gives the extension "B.C" and so no plain name.
  const auto dot = up.find('.');
  const std::string base = up.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : up.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3 || (dot != std::string::npos && ext.empty())) return {};
  for (const char c : base + ext)
    if (!DosChar(static_cast<unsigned char>(c))) return {};
  return up;
}

// Splits at the last point, drops characters that DosChar refuses and cuts the base so that it
// fits in 8 with its tail: "my long icon.ico" becomes MYLONG~1.ICO, and with n = 10 MYLON~10.ICO.
std::string Alias(const std::string& host, unsigned n) {
  const auto dot = host.rfind('.');
  std::string base, ext;
  for (const char c : host.substr(0, dot))
    if (DosChar(static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)))))
      base += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (dot != std::string::npos)
    for (const char c : host.substr(dot + 1))
      if (ext.size() < 3 && DosChar(static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)))))
        ext += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string tail = "~" + std::to_string(n);
  return base.substr(0, 8 - tail.size()) + tail + (ext.empty() ? "" : "." + ext);
}

// Rebuilds the keys of a directory and of those below it. With the hosts "A.ICO" and "a.ico", the
// capital sorts first and takes A.ICO, so the other waits in unnamed and becomes A~1.ICO.
void FreshNames(Node& dir) {
  std::map<std::string, Node> byHost;  // byte order of the host names
  for (auto& [dos, node] : dir.children) {
    if (node.dir) FreshNames(node);
    byHost.emplace(node.host, std::move(node));
  }
  std::map<std::string, Node> children;
  std::vector<std::string> unnamed;
  for (auto& [host, node] : byHost) {
    const std::string plain = Plain(host);
    // A node without a free plain name stays unmoved in byHost until the second loop fetches it.
    // Aliases must wait until the plain names are placed, or one could take a name that a later
    // host file bears itself.
    if (plain.empty() || children.count(plain))
      unnamed.push_back(host);
    else
      children.emplace(plain, std::move(node));
  }
  for (const std::string& host : unnamed) {
    unsigned n = 1;
    while (children.count(Alias(host, n))) ++n;
    children.emplace(Alias(host, n), std::move(byHost.at(host)));
  }
  dir.children = std::move(children);
}

}  // namespace

void DiskModel::FreshRunNames() {
  for (auto& d : drives)
    if (d.sameAs.empty()) FreshNames(d.tree);
}

bool IsPartFileName(const std::string& name) {
  static const std::string kPrefix = ".morvante-", kSuffix = ".part";
  constexpr size_t kDigits = 16;
  // The length of 10 + 16 + 5 = 31 keeps the comparisons and the digit loop below within the name.
  if (name.size() != kPrefix.size() + kDigits + kSuffix.size()) return false;
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  for (size_t i = kPrefix.size(); i < kPrefix.size() + kDigits; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

DriveModel* DiskModel::Drive(char letter) {
  for (auto& d : drives)
    if (d.letter == letter) return &d;
  return nullptr;
}

// With sameAs "C:\SUB1", "D:\DEEP" becomes "C:\SUB1\DEEP" and "D:\" becomes "C:\SUB1". The
// replacement is made once, so sameAs must lie on a drive with a tree of its own.
std::string DiskModel::Canonical(const std::string& dosPath) const {
  for (const auto& d : drives) {
    if (d.letter != dosPath[0] || d.sameAs.empty()) continue;
    const std::string rest = dosPath.size() > 3 ? dosPath.substr(3) : std::string{};
    return rest.empty() ? d.sameAs : d.sameAs + "\\" + rest;
  }
  return dosPath;
}

Node* DiskModel::Dir(const std::string& path) {
  if (path.size() < 3) return nullptr;
  const std::string dosPath = Canonical(path);
  DriveModel* drive = Drive(dosPath[0]);
  if (drive == nullptr) return nullptr;
  Node* node = &drive->tree;
  for (const std::string& part : Components(dosPath)) {
    const auto it = node->children.find(part);
    // A part that names a file gives null just as a missing one does.
    if (it == node->children.end() || !it->second.dir) return nullptr;
    node = &it->second;
  }
  return node;
}

std::vector<std::string> DiskModel::IconNames(const std::string& dosPath) {
  std::vector<std::string> names;
  const Node* dir = Dir(dosPath);
  if (dir == nullptr) return names;
  for (const auto& [dos, node] : dir->children) {
    const bool icon = dos.size() > 4 && dos.compare(dos.size() - 4, 4, ".ICO") == 0;
    if (icon && !node.dir && !node.hidden) names.push_back(dos);
  }
  return names;  // std::map keeps byte order
}

size_t DiskModel::FileCount() const {
  size_t n = 0;
  const auto count = [&n](const Node& dir, const auto& self) -> void {
    for (const auto& [dos, node] : dir.children) {
      if (node.dir)
        self(node, self);
      else
        ++n;
    }
  };
  for (const auto& d : drives)
    if (d.sameAs.empty()) count(d.tree, count);
  return n;
}

fs::path DiskModel::HostDir(const std::string& path) {
  // Dir has walked the same path, so the drive is known to exist and at() below finds each part.
  if (Dir(path) == nullptr) return {};
  const std::string dosPath = Canonical(path);
  const DriveModel* drive = Drive(dosPath[0]);
  fs::path host = drive->root;
  const Node* node = &drive->tree;
  for (const std::string& part : Components(dosPath)) {
    node = &node->children.at(part);
    host /= node->host;
  }
  return host;
}

std::string DiskModel::Diff(const std::set<fs::path>& mayHoldParts) const {
  std::ostringstream out;
  for (const auto& d : drives)
    if (d.sameAs.empty()) DiffDir(d.tree, d.root, std::string(1, d.letter) + ":\\", mayHoldParts, out);
  // Outside the drives: exactly the sentinels, each as it was written.
  std::set<fs::path> drivePaths;
  for (const auto& d : drives) drivePaths.insert(d.root);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator(); ++it) {
    if (drivePaths.count(it->path())) {
      // DiffDir has covered the drives, so their contents are passed over here. Paths match by
      // their spelling, so roots and sentinels must be written as base followed by the rest.
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory()) continue;
    const auto s = sentinels.find(it->path());
    if (s == sentinels.end())
      out << "created outside the drives: " << it->path() << "\n";
    else if (ReadFile(it->path()) != s->second)
      out << "changed outside the drives: " << it->path() << "\n";
  }
  // The walk above cannot notice what is missing, so the sentinels are also looked up on the host.
  for (const auto& [path, content] : sentinels)
    if (!fs::exists(path)) out << "lost outside the drives: " << path << "\n";
  return out.str();
}

}  // namespace soak
