#pragma once
// Settings files from outside: the input is the whole of C:\MORVINFO.DAT, on a memory
// drive. The item reader gives a colour from 0 to 15 for every file, or "Input past end
// of file" only for a file with nothing but spaces before its end (or a byte 1Ah); a
// file it reads gives the same colour when the start-up reads it from the drive block
// by block.
#include <algorithm>
#include <memory>

#include "fuzz/scratch.h"
#include "pc/dos/memory_drive.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "settings/item_reader.h"
#include "settings/settings_file.h"
#include "toolbox/toolbox.h"

namespace fuzz {

inline std::string Settings(const uint8_t* data, size_t size) {
  const std::string bytes(Bytes(data, size));
  const morvante::SettingsItem item = morvante::ReadSettingsItem(bytes);
  if (item.colour < 0 || item.colour > 15) return "a colour of " + std::to_string(item.colour);
  const std::string_view before_end = std::string_view(bytes).substr(0, bytes.find('\x1A'));
  const bool blank = std::all_of(before_end.begin(), before_end.end(), [](char c) { return c == ' '; });
  if ((item.error == platform::FileError::kInputPastEnd) != blank) return "past the end for a file with an item";
  if (item.error != platform::FileError::kNone) return "";

  auto drive = std::make_shared<pc::dos::MemoryDrive>();
  drive->AddFile("MORVINFO.DAT", bytes);
  pc::NullHost host;
  pc::MachineConfig config;
  config.dos.drives.push_back(pc::DriveMapping{'C', {}, false, false});
  config.dos.own_drives['C'] = drive;
  pc::Machine machine(host, config);
  platform::Platform pf(machine);
  morvante::Toolbox toolbox(pf);
  const int16_t loaded = morvante::LoadBackgroundColour(toolbox, pf);
  if (loaded != item.colour) return "the drive gave " + std::to_string(loaded);
  return "";
}

}  // namespace fuzz
