#pragma once
// What the disk should hold: each drive's tree of directories and files by DOS name,
// with the host name, the bytes and the read-only bit of each file, and the sentinel
// files around the drives' directories. It compares itself with the host directories
// and says what was lost, changed or created.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace soak {

struct Node {
  std::string host;  // the host name; the DOS name is the key in the parent
  bool dir = false;
  bool hidden = false;    // a host name beginning with a point
  bool readOnly = false;  // a file without the owner's write bit
  std::string content;
  std::map<std::string, Node> children;  // a directory's entries by DOS name

  static Node File(std::string host, std::string content, bool readOnly = false) {
    Node n;
    n.hidden = !host.empty() && host[0] == '.';
    n.host = std::move(host);
    n.content = std::move(content);
    n.readOnly = readOnly;
    return n;
  }
  static Node Directory(std::string host) {
    Node n;
    n.host = std::move(host);
    n.dir = true;
    return n;
  }
};

struct DriveModel {
  char letter = 'C';
  std::filesystem::path root;
  bool readOnly = false;
  int32_t freeBytes = -1;  // the figure DOS reports for the drive
  Node tree = Node::Directory("");
  // A second letter on a directory of another drive ("C:\SUB1"): its tree is that
  // directory's, and only the other drive's tree holds it.
  std::string sameAs;
};

class DiskModel {
 public:
  std::vector<DriveModel> drives;
  // Files outside the drives that nothing may touch, with their contents, and the
  // directory below which only they and the drives may exist.
  std::filesystem::path base;
  std::map<std::filesystem::path, std::string> sentinels;

  DriveModel* Drive(char letter);
  // The directory a pane path names ("C:\", "C:\SUB1\DEEP"), or null.
  Node* Dir(const std::string& dosPath);
  // The DOS names a search for normal *.ICO files in the directory finds, in byte order.
  std::vector<std::string> IconNames(const std::string& dosPath);
  // The path as DOS names it canonically: a second letter's paths by the first's.
  std::string Canonical(const std::string& dosPath) const;
  size_t FileCount() const;

  // The host directory of a pane path, or "" when the model has no such directory.
  std::filesystem::path HostDir(const std::string& dosPath);

  // Empty when the host holds exactly the model; else one line for each difference.
  // In the host directories `mayHoldParts`, and there alone, hidden files of creates
  // that a kill cut short may stand beside the model's.
  std::string Diff(const std::set<std::filesystem::path>& mayHoldParts = {}) const;
  // The DOS names as a new start of the PC gives them: plain names first in byte order
  // of the host names, then BASE~N.EXT aliases with the smallest free N.
  void FreshRunNames();
};

// True for a host name of the form that DOS gives the hidden file of a create while it
// is made: ".morvante-", 16 lower-case hexadecimal digits, ".part".
bool IsPartFileName(const std::string& name);

// Reads a whole file; "" when it cannot be read.
using testing_support::ReadFile;

}  // namespace soak
