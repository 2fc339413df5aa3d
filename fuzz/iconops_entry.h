#pragma once
// Whole icon operations from outside: the input, three bytes an action, is a session
// of a user at the main screen (the whole program, title and all, headless, on two
// memory drives): left and right drags from any icon cell to any other, clicks on the
// cells, the mode buttons, the overwrite prompt's answers, CLOSE, the drive and
// directory lists and the page buttons, and keys for the rename form. C: holds six
// icons, one of them read-only, one under a long host name, a folder with two more and
// a link to an icon; D: holds one icon and room for only three more, though DOS tells
// the program of some 60,000 bytes free, so that a disk that fills in the middle of a
// copy comes up.
//
// Whatever the session, afterwards: every file on both drives holds the bytes of one
// of the icons the drives began with (nothing half-made, nothing mixed), under a valid
// DOS name; no create is left unfinished; the DOS handed its drives only
// drive-relative paths; the read-only icon is still there, whole; and a session that
// never entered delete mode lost no icon's bytes.
#include <array>
#include <memory>
#include <set>
#include <string>

#include "fuzz/scratch.h"
#include "host/headless.h"
#include "pc/dos/memory_drive.h"
#include "pc/dos/names.h"

namespace fuzz {

namespace iconops {

// The centre of cell `cell` (0 to 63): side, column and row of the two 4 x 8 grids.
inline std::pair<int, int> CellPoint(uint8_t cell) {
  const int side = (cell >> 5) & 1;
  const int column = cell & 3;
  const int row = (cell >> 2) & 7;
  const int first_x = side == 0 ? 29 : 344;  // the first icon column of each grid
  return {first_x + 76 * column + 16, 115 + 42 * row + 16};
}

// The places outside the grids a user clicks: the mode buttons (delete, rename), the
// overwrite prompt's Y and N, the modes' CLOSE, the drive and directory lists' first
// two rows on both sides, and the four page buttons.
constexpr std::array<std::pair<int, int>, 16> kPlaces{{
    {317, 50},
    {317, 78},
    {318, 283},
    {318, 302},
    {315, 86},
    {315, 88},
    {46, 30},
    {46, 40},
    {594, 30},
    {594, 40},
    {100, 30},
    {100, 40},
    {20, 464},
    {55, 464},
    {585, 464},
    {615, 464},
}};
constexpr int kDeleteButton = 0;

inline std::string Icon(char fill) {
  std::string bytes(766, fill);
  bytes[0] = 0;  // the header of a 32 x 32, 16-colour icon file is not looked at
  return bytes;
}

}  // namespace iconops

inline std::string IconOps(const uint8_t* data, size_t size) {
  using pc::dos::MemoryDrive;
  auto c = std::make_shared<MemoryDrive>();
  auto d = std::make_shared<MemoryDrive>();
  const std::string locked = iconops::Icon('L');
  c->AddFile("A.ICO", iconops::Icon('a'));
  c->AddFile("B.ICO", iconops::Icon('b'));
  c->AddFile("C.ICO", iconops::Icon('c'));
  c->AddFile("long name.ico", iconops::Icon('n'));
  c->AddFile("LOCKED.ICO", locked, MemoryDrive::kDefaultTime_s, 0444);
  c->AddFile("SHORT.ICO", "not an icon");
  c->AddFile("MORE/E.ICO", iconops::Icon('e'));
  c->AddFile("MORE/F.ICO", iconops::Icon('f'));
  c->AddLink("LINKED.ICO", "A.ICO");
  d->AddFile("H.ICO", iconops::Icon('h'));
  d->SetRoom(3 * 766, 1 << 20);
  std::set<std::string> contents;
  for (const auto& drive : {c, d})
    for (const auto& [path, what] : drive->Snapshot())
      if (auto bytes = drive->Contents(path)) contents.insert(*bytes);

  // The session: the main screen is there at about 3.2 s.
  std::string script = "wait 3.5\n";
  bool deletes = false;
  for (size_t i = 0; i + 3 <= size && i < 3 * 24; i += 3) {
    const uint8_t what = data[i], a = data[i + 1], b = data[i + 2];
    auto point = [](std::pair<int, int> p) { return std::to_string(p.first) + " " + std::to_string(p.second); };
    switch (what % 6) {
      case 0:
      case 1: {
        const char* button = what % 6 == 0 ? "left" : "right";
        script += "drag " + point(iconops::CellPoint(a)) + " " + point(iconops::CellPoint(b)) + " " + button + "\n";
        break;
      }
      case 2:
        script += "click " + point(iconops::CellPoint(a)) + (b & 1 ? " right\n" : "\n");
        break;
      case 3: {
        const size_t place = a % iconops::kPlaces.size();
        deletes = deletes || place == iconops::kDeleteButton;
        script += "click " + point(iconops::kPlaces[place]) + "\n";
        break;
      }
      case 4: {
        // Two characters of a name, or one of the form's keys.
        static constexpr const char* kKeys[] = {"enter", "backspace", "esc", "space"};
        if (b < 0xC0) {
          const char text[3] = {static_cast<char>(0x21 + a % 0x5E), static_cast<char>(0x21 + b % 0x5E), 0};
          script += std::string("type ") + text + "\n";
        } else {
          script += std::string("key ") + kKeys[b & 3] + "\n";
        }
        break;
      }
      default:
        script += "wait " + std::to_string(0.1 * (a % 20)) + "\n";
        break;
    }
  }
  script += "wait 1\n";

  pc::MachineConfig config;
  config.dos.drives.push_back(pc::DriveMapping{'C', {}, false, false});
  config.dos.drives.push_back(pc::DriveMapping{'D', {}, false, false, 60000});
  config.dos.own_drives['C'] = c;
  config.dos.own_drives['D'] = d;
  const host::HeadlessResult result = host::RunScriptText(script, {}, config, 12 * 3600.0, {});
  if (result.status != 0) return "the session ended with status " + std::to_string(result.status);

  bool locked_there = false;
  std::set<std::string> kept;
  for (const auto& [letter, drive] : {std::pair{'C', c}, std::pair{'D', d}}) {
    if (!drive->misuse().empty())
      return std::string("the DOS handed ") + letter + ": the path \"" + drive->misuse() + "\"";
    if (drive->unfinished_creates() != 0) return std::string("a create on ") + letter + ": stayed unfinished";
    for (const auto& [path, what] : drive->Snapshot()) {
      const auto bytes = drive->Contents(path);
      if (!bytes) continue;
      const size_t cut = path.rfind('/');
      const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
      if (name == "MORVINFO.DAT") continue;
      if (contents.count(*bytes) == 0) return std::string(1, letter) + ":" + path + " holds bytes no icon had";
      if (name != "long name.ico" && pc::dos::PlainDosName(name) != name)
        return std::string(1, letter) + ":" + path + " is no DOS name";
      kept.insert(*bytes);
      if (*bytes == locked && what.find(" mode 444 ") != std::string::npos) locked_there = true;
    }
  }
  if (!locked_there) return "the read-only icon is gone";
  if (!deletes && kept != contents) return "an icon's bytes were lost without a delete";
  return "";
}

}  // namespace fuzz
