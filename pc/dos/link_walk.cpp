#include "pc/dos/link_walk.h"

#include <string_view>
#include <vector>

#include "pc/dos/paths.h"

namespace pc::dos {

bool WalkLinks(const std::string& path, const LookAtEntry& look, std::string& real, EntryKind& kind) {
  // `done` holds the components reached so far (none of them a link), `todo` the rest
  // in reverse order.
  std::vector<std::string> done, todo;
  auto push = [&todo](std::string_view text) {
    std::vector<std::string> parts;
    while (!text.empty()) {
      const size_t cut = text.find('/');
      parts.emplace_back(text.substr(0, cut));
      text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
    }
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
  };
  auto joined = [&done] {
    std::string p;
    for (const std::string& d : done) p = JoinPath(p, d);
    return p;
  };
  push(path);
  int links = 0;
  EntryKind at = EntryKind::kDirectory;  // what `done` leads to
  while (!todo.empty()) {
    const std::string part = std::move(todo.back());
    todo.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (done.empty()) return false;
      done.pop_back();
      at = EntryKind::kDirectory;
      continue;
    }
    if (at != EntryKind::kDirectory) return false;  // a path through a file
    const std::string dir = joined();
    WalkEntry entry;
    if (!look(dir, part, entry)) return false;
    if (entry.kind != EntryKind::kLink) {
      done.push_back(part);
      at = entry.kind;
      continue;
    }
    if (++links > kMaxLinks || entry.target.empty()) return false;
    // A relative target starts in the link's own directory.
    if (entry.target[0] == '/') {
      done.clear();
      entry.target.erase(0, 1);
    }
    at = EntryKind::kDirectory;
    push(entry.target);
  }
  real = joined();
  kind = at;
  return kind == EntryKind::kFile || kind == EntryKind::kDirectory;
}

}  // namespace pc::dos
