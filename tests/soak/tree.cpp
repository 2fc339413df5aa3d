#include "tests/soak/tree.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace soak {
namespace fs = std::filesystem;
namespace {

struct Writer {
  Rng& rng;
  int serial = 0;
  std::vector<std::string> pool;  // base names that recur between directories

  // A 766-byte 32 x 32, 16-colour icon: the header that the reader checks, random
  // pixels, and a serial number in the first pixels so that no two are alike.
  std::string Icon() {
    std::string bytes(766, '\0');
    bytes[2] = 1;
    bytes[4] = 1;
    for (size_t i = 126; i < 638; ++i) bytes[i] = static_cast<char>(rng.Next() & 0xFF);
    const int n = ++serial;
    bytes[126] = static_cast<char>(n & 0xFF);
    bytes[127] = static_cast<char>((n >> 8) & 0xFF);
    return bytes;
  }
  std::string Junk(size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng.Next() & 0xFF);
    if (size >= 2) bytes[0] = static_cast<char>(++serial & 0xFF), bytes[1] = 'J';
    return bytes;
  }

  void File(Node& dir, const fs::path& hostDir, const std::string& host, const std::string& dos, std::string content,
            bool readOnly = false) {
    const fs::path path = hostDir / host;
    std::ofstream(path, std::ios::binary) << content;
    if (readOnly) fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    dir.children[dos] = Node::File(host, std::move(content), readOnly);
  }
  Node& Dir(Node& dir, const fs::path& hostDir, const std::string& host, const std::string& dos) {
    fs::create_directory(hostDir / host);
    dir.children[dos] = Node::Directory(host);
    return dir.children[dos];
  }
  // count icons of names from the pool, some with a lower-case host name.
  void Icons(Node& dir, const fs::path& hostDir, int count) {
    std::set<std::string> taken;
    for (int i = 0; i < count; ++i) {
      const std::string name = rng.Pick(pool);
      if (!taken.insert(name).second || dir.children.count(name + ".ICO")) continue;
      std::string host = name + ".ICO";
      if (rng.Chance(20))
        for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      File(dir, hostDir, host, name + ".ICO", Icon());
    }
  }
};

}  // namespace

DiskModel MakeTree(Rng& rng, const fs::path& base) {
  DiskModel model;
  model.base = base;
  const fs::path drives = base / "drives";
  fs::create_directories(drives);
  Writer w{rng, 0, {}};
  for (int i = 0; i < 60; ++i) {
    std::string name;
    const int length = rng.Between(1, 8);
    for (int k = 0; k < length; ++k) name += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[rng.Between(0, k == 0 ? 25 : 35)];
    // The names the tree gives its special files stay theirs alone.
    static const std::set<std::string> kReserved{"DIR", "DUP", "EMPTY", "JUNK", "JUNK2", "LOCKED", "MIXED"};
    if (!kReserved.count(name)) w.pool.push_back(name);
  }
  // Sentinels where a path that escaped its drive would land: beside the drives'
  // directories and above them, with names that the drives' own files have.
  for (const fs::path& s : {base / "ABOVE.TXT", drives / "BESIDE.TXT", drives / "LOCKED.ICO", base / "JUNK.ICO"}) {
    const std::string content = "sentinel " + s.string();
    std::ofstream(s, std::ios::binary) << content;
    model.sentinels[s] = content;
  }

  DriveModel c;
  c.letter = 'C';
  c.root = drives / "C";
  c.freeBytes = kFreeOnC;
  DriveModel d;
  d.letter = 'D';
  d.root = drives / "D";
  d.readOnly = true;
  d.freeBytes = kFreeOnD;
  fs::create_directories(c.root);
  fs::create_directories(d.root);

  // C:\ holds more than a page of icons.
  Node& cr = c.tree;
  w.Icons(cr, c.root, rng.Between(36, 44));
  w.File(cr, c.root, "Long Name Icon.ico", "LONGNA~1.ICO", w.Icon());
  w.File(cr, c.root, "Mixed.Ico", "MIXED.ICO", w.Icon());
  w.File(cr, c.root, "a.b.ico", "AB~1.ICO", w.Icon());
  w.File(cr, c.root, "LOCKED.ICO", "LOCKED.ICO", w.Icon(), true);
  w.File(cr, c.root, "JUNK.ICO", "JUNK.ICO", w.Junk(2000));
  w.File(cr, c.root, "EMPTY.ICO", "EMPTY.ICO", "");
  w.File(cr, c.root, "README.TXT", "README.TXT", w.Junk(300));
  w.File(cr, c.root, ".hidden.ico", "HIDDEN~1.ICO", w.Icon());
  // The user's own files whose names come near those of the program's: the temporary
  // name it once copied under, and hidden files of a create's form but for a detail.
  w.File(cr, c.root, "MORV0001.TMP", "MORV0001.TMP", w.Junk(766));
  w.File(cr, c.root, ".morvante-0123456789ABCDEF.part", "MORVAN~1.PAR", w.Junk(766));
  w.File(cr, c.root, ".morvante-x.part", "MORVAN~2.PAR", w.Junk(100));
  Node& sub1 = w.Dir(cr, c.root, "SUB1", "SUB1");
  const fs::path sub1Host = c.root / "SUB1";
  w.Icons(sub1, sub1Host, rng.Between(4, 8));
  w.Dir(sub1, sub1Host, "DIR.ICO", "DIR.ICO");
  w.File(sub1, sub1Host, "my icon.ico", "MYICON~1.ICO", w.Icon());
  w.File(sub1, sub1Host, "x+y.ico", "XY~1.ICO", w.Icon());
  w.File(sub1, sub1Host, "notes.doc", "NOTES.DOC", w.Junk(766));
  // Of a create's form exactly, but no file of a create: a link to a file and a
  // directory that holds one, which DOS never lists and never takes away.
  fs::create_symlink("notes.doc", sub1Host / ".morvante-00000000000000ee.part");
  sub1.children["MORVAN~1.PAR"] = Node::File(".morvante-00000000000000ee.part", sub1.children.at("NOTES.DOC").content);
  Node& kept = w.Dir(sub1, sub1Host, ".morvante-00000000000000ff.part", "MORVAN~2.PAR");
  w.File(kept, sub1Host / ".morvante-00000000000000ff.part", "KEEP.ICO", "KEEP.ICO", w.Icon());
  Node& deep = w.Dir(sub1, sub1Host, "DEEP", "DEEP");
  w.Icons(deep, sub1Host / "DEEP", rng.Between(2, 4));
  Node& mine = w.Dir(cr, c.root, "My Icons", "MYICON~1");
  const fs::path mineHost = c.root / "My Icons";
  w.Icons(mine, mineHost, rng.Between(2, 5));
  w.File(mine, mineHost, "DUP.ICO", "DUP.ICO", w.Icon());
  w.File(mine, mineHost, "dup.ico", "DUP~1.ICO", w.Icon());
  w.File(mine, mineHost, "caf\xc3\xa9.ico", "CAF~1.ICO", w.Icon());

  // D:\ shares names with C:\ and holds a file C has a directory of the name of.
  Node& dr = d.tree;
  w.Icons(dr, d.root, rng.Between(10, 20));
  w.File(dr, d.root, "DIR.ICO", "DIR.ICO", w.Icon());
  w.File(dr, d.root, "LONGNA~1.ICO", "LONGNA~1.ICO", w.Icon());
  w.File(dr, d.root, "JUNK2.ICO", "JUNK2.ICO", w.Junk(3000));
  w.File(dr, d.root, "ICONS.BAK", "ICONS.BAK", w.Junk(766));
  Node& ro1 = w.Dir(dr, d.root, "RO1", "RO1");
  w.Icons(ro1, d.root / "RO1", rng.Between(3, 6));
  w.Dir(dr, d.root, "EMPTYDIR", "EMPTYDIR");

  // E: is C:\SUB1 under a second letter: two paths to one directory.
  DriveModel e;
  e.letter = 'E';
  e.root = c.root / "SUB1";
  e.freeBytes = kFreeOnC;
  e.sameAs = "C:\\SUB1";

  model.drives.push_back(std::move(c));
  model.drives.push_back(std::move(d));
  model.drives.push_back(std::move(e));
  return model;
}

}  // namespace soak
