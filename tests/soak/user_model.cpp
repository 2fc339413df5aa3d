#include "tests/soak/user_model.h"

#include <algorithm>
#include <string>

#include "iconops/shared.h"
#include "screentext/layout.h"

namespace soak {
namespace {

using morvante::LayoutOf;
using morvante::Pane;
using morvante::Span;
namespace buttons = morvante::buttons;
namespace rows = morvante::rows;

// What a copy needs beyond the file's size on the destination drive.
constexpr int64_t kSpareBytes = 5000;
// The overwrite prompt's answer boxes.
constexpr Span kAnswerX{308, 328}, kYesY{276, 290};
// The CLOSE areas of delete mode and of rename mode.
constexpr Span kCloseX{280, 351}, kDeleteCloseY{70, 92}, kRenameCloseY{80, 92};

// The side whose drag presses take x, or 0 for neither.
int SideAt(int x) {
  if (LayoutOf(1).dragHit.Holds(x)) return 1;
  if (LayoutOf(2).dragHit.Holds(x)) return 2;
  return 0;
}

bool ValidNameCharacters(const std::string& typed) {
  return std::all_of(typed.begin(), typed.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= '@' && c <= 'Z'); });
}

}  // namespace

const char* WhereName(Where w) {
  switch (w) {
    case Where::kMain:
      return "the main screen";
    case Where::kDelete:
      return "delete mode";
    case Where::kRename:
      return "rename mode";
    case Where::kForm:
      return "the rename form";
    case Where::kPrompt:
      return "the overwrite prompt";
    case Where::kColour:
      return "the colour chooser";
    case Where::kHelpMenu:
      return "the help menu";
    case Where::kHelpTopic:
      return "a help topic";
  }
  return "?";
}

Point Clamped(Point p) { return {std::clamp(p.x, 14, 622), std::clamp(p.y, 25, 464)}; }

void InFlight::Apply(DiskModel& disk, size_t s) const {
  for (size_t i = 0; i < names.size(); ++i) {
    Node& dir = *disk.Dir(names[i].dir);
    if (const std::optional<Node>& node = states[s].nodes[i])
      dir.children[names[i].name] = *node;
    else
      dir.children.erase(names[i].name);
  }
}

void UserModel::KilledOnTheWay(const std::string& found) {
  outcome_ = "killed in " + inFlight_->what + ": " + found;
  StartedAgain();
}

void UserModel::StartedAgain() {
  exited_ = false;
  where_ = Where::kMain;
  unreadKeys_ = 0;
  const auto& root = disk_.Drive('C')->tree.children;
  const auto it = root.find("MORVINFO.DAT");
  colour_ = it == root.end() ? 15 : static_cast<int16_t>(std::stoi(it->second.content));
  colourOnEntry_ = colour_;
}

bool UserModel::ColourPress(Point p, int button) {
  if (button != 1) return false;
  const auto box = [&](int x1, int x2, int y1, int y2) { return x1 <= p.x && p.x <= x2 && y1 <= p.y && p.y <= y2; };
  if (box(280, 351, 35, 47)) {
    // SAVE writes the colour into the root of the current drive, C:, as one line.
    DriveModel& c = *disk_.Drive('C');
    const std::string line = " " + std::to_string(colour_) + " \r\n";
    const auto it = c.tree.children.find("MORVINFO.DAT");
    std::optional<Node> before;
    if (it == c.tree.children.end()) {
      c.tree.children["MORVINFO.DAT"] = Node::File("MORVINFO.DAT", line);
    } else {
      before = it->second;
      it->second.content = line;
    }
    // A new file takes the name, or a replacement the old file's place, whole.
    inFlight_ = InFlight{"save",
                         {{"C:\\", "MORVINFO.DAT"}},
                         {{"old colour", {before}}, {"new colour", {c.tree.children.at("MORVINFO.DAT")}}},
                         {"C:\\"},
                         before && before->content != line};
    where_ = Where::kMain;
    outcome_ = "colour saved";
    return true;
  }
  if (box(280, 351, 55, 67)) {
    colour_ = colourOnEntry_;
    where_ = Where::kMain;
    outcome_ = "colour closed";
    return true;
  }
  const int by = box(280, 301, 75, 87) ? 1 : box(330, 351, 75, 87) ? -1 : 0;
  if (by == 0) return false;
  colour_ = static_cast<int16_t>((colour_ + by + 16) % 16);
  outcome_ = "colour step";
  return true;
}

bool UserModel::HelpMenuPress(Point p, int button) {
  if (button != 1 || p.x < 268 || p.x > 370) return false;
  // The topics' hit rows, 17 apart, with two rows between them that pick nothing.
  for (int top = 12; top <= 80; top += 17) {
    if (top <= p.y && p.y <= top + 14) {
      where_ = Where::kHelpTopic;
      outcome_ = "help topic";
      return true;
    }
  }
  return false;
}

bool UserModel::HelpTopicPress(Point p, int button) {
  if (button != 1 || p.x < 288 || p.x > 350 || p.y < 100 || p.y > 113) return false;
  where_ = Where::kMain;
  outcome_ = "help closed";
  return true;
}

bool UserModel::IsExit(Point p) const {
  const Point c = Clamped(p);
  return where_ == Where::kMain && buttons::kColumn.Holds(c.x) && buttons::kExit.Holds(c.y);
}

void UserModel::Press(Point p, int button, bool drag, Point drop, const std::array<Pane, 2>& panes) {
  outcome_ = "nothing";
  inFlight_.reset();
  p = Clamped(p);
  drop = Clamped(drop);
  // Every loop of the program takes a press of one button alone.
  if (button != 1 && button != 2) return;
  if (!At(p, button, drag, drop, panes) && drag) At(drop, button, true, drop, panes);
}

bool UserModel::At(Point p, int button, bool drag, Point drop, const std::array<Pane, 2>& panes) {
  switch (where_) {
    case Where::kMain:
      return MainPress(p, button, drag, drop, panes);
    case Where::kPrompt:
      return Answer(p, button);
    case Where::kDelete:
      return DeletePress(p, button, panes);
    case Where::kRename:
      return RenamePress(p, button, panes);
    case Where::kForm:
      return true;  // the form reads only the keyboard
    case Where::kColour:
      return ColourPress(p, button);
    case Where::kHelpMenu:
      return HelpMenuPress(p, button);
    case Where::kHelpTopic:
      return HelpTopicPress(p, button);
  }
  return true;
}

bool UserModel::MainPress(Point p, int button, bool drag, Point drop, const std::array<Pane, 2>& panes) {
  if (buttons::kColumn.Holds(p.x)) {
    if (buttons::kExit.Holds(p.y)) {
      exited_ = true;
      outcome_ = "exit";
      return true;
    }
    if (buttons::kDelete.Holds(p.y)) {
      where_ = Where::kDelete;
      outcome_ = "delete mode";
      return true;
    }
    if (buttons::kRename.Holds(p.y)) {
      where_ = Where::kRename;
      outcome_ = "rename mode";
      return true;
    }
    if (buttons::kBackground.Holds(p.y)) {
      where_ = Where::kColour;
      colourOnEntry_ = colour_;
      outcome_ = "colour chooser";
      return true;
    }
    if (buttons::kHelp.Holds(p.y)) {
      // The menu reads the button that opened it, still held, at once.
      where_ = Where::kHelpMenu;
      outcome_ = "help";
      if (!HelpMenuPress(p, button) && drag) HelpMenuPress(drop, button);
      return true;
    }
  }
  // A click in an icon area is let go before it can become a drag; the top row and the
  // page buttons only move the panes about.
  if (rows::kDragRows.Holds(p.y)) {
    if (const int side = SideAt(p.x); side != 0 && drag) Drag(side, p, drop, button, panes);
    return true;
  }
  if (rows::kTopRow.Holds(p.y)) {
    for (int side = 1; side <= 2; ++side) {
      const auto& l = LayoutOf(side);
      for (const Span& hit : {l.driveArrowsHit, l.driveHit, l.dirHit, l.dirArrowsHit})
        if (hit.Holds(p.x)) return true;
    }
    return false;
  }
  return rows::kPageButtons.Holds(p.y);
}

std::string UserModel::IconAt(int side, Point p, const Pane& pane) {
  const int cell =
      morvante::IconCellAt(static_cast<int16_t>(side), static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
  if (cell == 0) return {};
  const std::vector<std::string> names = disk_.IconNames(pane.path);
  const size_t index = static_cast<size_t>(cell + pane.iconPage);
  return index <= names.size() ? names[index - 1] : std::string{};
}

void UserModel::Drag(int side, Point press, Point drop, int button, const std::array<Pane, 2>& panes) {
  const Pane& source = panes[static_cast<size_t>(side - 1)];
  const int other = morvante::OtherSide(static_cast<int16_t>(side));
  const Pane& destination = panes[static_cast<size_t>(other - 1)];
  // Two views of one directory, by path or by the second letter on C:\SUB1, drag nothing.
  if (disk_.Canonical(source.path) == disk_.Canonical(destination.path)) {
    outcome_ = source.path == destination.path ? "one directory" : "one directory by a second letter";
    return;
  }
  const std::string name = IconAt(side, press, source);
  if (name.empty()) return;
  if (!LayoutOf(other).iconArea.Holds(drop.x) || !rows::kIconCellRows.Holds(drop.y)) return;
  const Node& file = disk_.Dir(source.path)->children.at(name);
  const DriveModel& target = *disk_.Drive(destination.path[0]);
  if (target.freeBytes < static_cast<int64_t>(file.content.size()) + kSpareBytes) {
    outcome_ = "no space";
    return;
  }
  const auto listed = disk_.IconNames(destination.path);
  if (std::find(listed.begin(), listed.end(), name) != listed.end()) {
    prompt_ = {source.path, name, destination.path, button == 2};
    where_ = Where::kPrompt;
    outcome_ = "prompt";
    return;
  }
  Transfer(source.path, name, destination.path, false, button == 2);
}

bool UserModel::Answer(Point p, int button) {
  // Only the left button answers; a left press outside Y is a no.
  if (button != 1) return false;
  where_ = Where::kMain;
  if (kAnswerX.Holds(p.x) && kYesY.Holds(p.y))
    Transfer(prompt_.from, prompt_.name, prompt_.to, true, prompt_.move);
  else
    outcome_ = "prompt no";
  return true;
}

void UserModel::Transfer(const std::string& from, const std::string& name, const std::string& to, bool replace,
                         bool move) {
  Node& source = disk_.Dir(from)->children.at(name);
  Node& destination = *disk_.Dir(to);
  const std::string kind = move ? "move" : "copy";
  if (disk_.Drive(to[0])->readOnly) {
    outcome_ = kind + " refused (write-protected)";
    return;
  }
  const bool sourceStays = disk_.Drive(from[0])->readOnly || source.readOnly;
  if (replace) {
    // The old file goes only when it may be deleted.
    if (destination.children.at(name).readOnly) {
      outcome_ = kind + " refused (read-only target)";
      return;
    }
  } else if (destination.children.count(name)) {
    outcome_ = kind + " refused (name taken)";
    return;
  }
  // A move over a file whose source could not go stops before the copy.
  if (move && replace && sourceStays) {
    outcome_ = kind + " over a file refused (source kept)";
    return;
  }
  // A new copy is a normal file under its DOS name; a replacement takes the old file's
  // place under its host name.
  std::optional<Node> old;
  if (replace) {
    old = destination.children.at(name);
    destination.children.at(name).content = source.content;
  } else {
    destination.children[name] = Node::File(name, source.content);
  }
  const Node copy = destination.children.at(name);
  outcome_ = kind + (replace ? " over a file" : "");
  // The copy takes its name whole or not at all; the old file stays whole until then.
  const std::string before = replace ? "old kept" : "not made", done = replace ? "replaced" : "made";
  inFlight_ =
      InFlight{outcome_, {{to, name}}, {{before, {old}}, {done, {copy}}}, {to}, old && old->content != copy.content};
  if (!move) return;
  Node& sourceDir = *disk_.Dir(from);
  const Node left = sourceDir.children.at(name);
  if (sourceStays) {
    // A move either completes or changes nothing: the new copy goes again.
    destination.children.erase(name);
    outcome_ += ", source kept";
    inFlight_->what = outcome_;
    return;
  }
  sourceDir.children.erase(name);
  // The source goes only once the copy is in place: never both gone.
  inFlight_->names.push_back({from, name});
  inFlight_->states = {{before, {old, left}}, {done + ", source kept", {copy, left}}, {"moved", {copy, std::nullopt}}};
}

bool UserModel::DeletePress(Point p, int button, const std::array<Pane, 2>& panes) {
  if (button != 1) return false;
  if (kCloseX.Holds(p.x) && kDeleteCloseY.Holds(p.y)) {
    where_ = Where::kMain;
    outcome_ = "delete mode closed";
    return true;
  }
  if (!rows::kDragRows.Holds(p.y)) return false;
  const int side = SideAt(p.x);
  if (side == 0) return true;
  const Pane& pane = panes[static_cast<size_t>(side - 1)];
  const std::string name = IconAt(side, p, pane);
  if (name.empty()) return true;
  Node& dir = *disk_.Dir(pane.path);
  if (disk_.Drive(pane.path[0])->readOnly || dir.children.at(name).readOnly) {
    outcome_ = "delete refused";
    return true;
  }
  inFlight_ = InFlight{
      "delete", {{pane.path, name}}, {{"kept", {dir.children.at(name)}}, {"deleted", {std::nullopt}}}, {}, false};
  dir.children.erase(name);
  outcome_ = "delete";
  return true;
}

bool UserModel::RenamePress(Point p, int button, const std::array<Pane, 2>& panes) {
  if (button != 1) return false;
  if (kCloseX.Holds(p.x) && kRenameCloseY.Holds(p.y)) {
    where_ = Where::kMain;
    outcome_ = "rename mode closed";
    return true;
  }
  if (!rows::kDragRows.Holds(p.y)) return false;
  const int side = SideAt(p.x);
  if (side == 0) return true;
  // One click in a grid ends the mode, on an icon through the form.
  const Pane& pane = panes[static_cast<size_t>(side - 1)];
  const std::string name = IconAt(side, p, pane);
  where_ = name.empty() ? Where::kMain : Where::kForm;
  outcome_ = name.empty() ? "rename mode ended" : "rename form";
  if (!name.empty()) {
    form_ = {pane.path, name, ""};
    unreadKeys_ = 0;
  }
  return true;
}

void UserModel::Keys(const std::vector<uint8_t>& characters) {
  outcome_ = "nothing";
  inFlight_.reset();
  if (where_ != Where::kForm) {
    unreadKeys_ += characters.size();
    return;
  }
  for (size_t i = 0; i < characters.size(); ++i) {
    uint8_t c = characters[i];
    if (c == 0) {  // an extended key: its scan code comes with it and both are ignored
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    std::string& typed = form_.typed;
    if (c == 27) {
      where_ = Where::kMain;
      outcome_ = "rename cancelled";
      return;
    }
    if (c == 13) {
      if (typed.empty()) continue;
      where_ = Where::kMain;
      Rename(form_.dir, form_.name, typed);
      return;
    }
    if (c == 8) {
      if (!typed.empty()) typed.pop_back();
    } else if (c >= 48 && c <= 90 && typed.size() < 8) {
      typed += static_cast<char>(c);
    }
  }
}

void UserModel::Rename(const std::string& dirPath, const std::string& name, const std::string& typed) {
  const std::string newName = typed + ".ICO";
  Node& dir = *disk_.Dir(dirPath);
  if (disk_.Drive(dirPath[0])->readOnly) {
    outcome_ = "rename refused (write-protected)";
  } else if (!ValidNameCharacters(typed)) {
    outcome_ = "rename refused (bad name)";
  } else if (dir.children.count(newName)) {
    outcome_ = "rename refused (name taken)";
  } else {
    Node node = dir.children.at(name);
    // Under one name or the other, never both, never neither.
    inFlight_ =
        InFlight{"rename", {{dirPath, name}, {dirPath, newName}}, {{"old name", {node, std::nullopt}}}, {}, false};
    node.host = newName;
    inFlight_->states.push_back({"new name", {std::nullopt, node}});
    dir.children.erase(name);
    dir.children[newName] = std::move(node);
    outcome_ = "rename";
  }
}

}  // namespace soak
