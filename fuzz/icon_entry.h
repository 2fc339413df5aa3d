#pragma once
// Icon files from outside: the input is the whole of C:\A.ICO, on a memory drive. A
// 766-byte file is plotted at (33, 115), each pixel its bitmap nibble through the
// colour table and nothing outside the 32 x 32 square; any other file leaves the screen
// as it was. Either way the reader closes the file again, so that it can be deleted.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "fuzz/scratch.h"
#include "pc/dos/memory_drive.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "showicon/showicon.h"
#include "toolbox/toolbox.h"

namespace fuzz {

inline std::string Icon(const uint8_t* data, size_t size) {
  constexpr std::array<int, 16> kTranslate{0, 4, 2, 14, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  constexpr int kX = 33, kY = 115, kBackground = 6;
  auto drive = std::make_shared<pc::dos::MemoryDrive>();
  drive->AddFile("A.ICO", std::string(Bytes(data, size)));

  pc::NullHost host;
  pc::MachineConfig config;
  config.dos.drives.push_back(pc::DriveMapping{'C', {}, false, false});
  config.dos.own_drives['C'] = drive;
  pc::Machine machine(host, config);
  platform::Platform pf(machine);
  morvante::Toolbox toolbox(pf);
  pf.screen.SetScreenMode(12);
  pf.screen.FillBox(0, 0, 639, 479, kBackground);

  int16_t error = 99;
  morvante::DrawIconFile(toolbox, pf.screen, "C:\\A.ICO", kX, kY, error);
  const bool plotted = size == 766;
  if (plotted != (error == 0)) return "a file of " + std::to_string(size) + " bytes gave error " + std::to_string(error);
  // The whole screen as it should be, compared in one go: a pixel loop here would
  // cost more than the reader itself.
  std::vector<uint8_t> expected(static_cast<size_t>(640) * 480, kBackground);
  for (int i = 0; plotted && i < 32 * 16; ++i) {
    const uint8_t b = data[126 + i];
    const size_t at = static_cast<size_t>(kY + 31 - i / 16) * 640 + static_cast<size_t>(kX + 2 * (i % 16));
    expected[at] = static_cast<uint8_t>(kTranslate[b >> 4]);
    expected[at + 1] = static_cast<uint8_t>(kTranslate[b & 15]);
  }
  const std::vector<uint8_t>& shown = machine.display.pixels();
  if (shown != expected) {
    const size_t at = static_cast<size_t>(std::mismatch(shown.begin(), shown.end(), expected.begin()).first - shown.begin());
    return "pixel (" + std::to_string(at % 640) + ", " + std::to_string(at / 640) + ") is " + std::to_string(shown[at]) +
           ", not " + std::to_string(expected[at]);
  }
  int16_t deleted = 99;
  toolbox.DeleteFile("C:\\A.ICO", deleted);
  if (deleted != 0) return "the icon file is still held after the read: delete gave " + std::to_string(deleted);
  return "";
}

}  // namespace fuzz
