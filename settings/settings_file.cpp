#include "settings/settings_file.h"

#include "grafprin/grafprin.h"
#include "platform/files.h"
#include "settings/failure.h"
#include "settings/item_reader.h"

namespace morvante {
namespace {

using platform::FileError;

// The settings file is the runtime's only file, open only for the length of one read
// or write; the failure screen closes it.
void Check(platform::Platform& pf, platform::Files& files, FileError error) {
  if (error != FileError::kNone) ShowFailureScreen(pf, files, error);
}

}  // namespace

std::string SettingsLine(int16_t colour) {
  const std::string digits = NumberText(colour);
  return (colour < 0 ? digits : " " + digits) + " \r\n";
}

int16_t LoadBackgroundColour(Toolbox& toolbox, platform::Platform& pf) {
  if (toolbox.FileExists(kSettingsFile) == 0) return kDefaultBackground;
  platform::Files files(pf.bridge);
  int file = 0;
  Check(pf, files, files.OpenInput(kSettingsFile, file));
  // The file is read a block at a time only as far as its item goes.
  ItemReader reader;
  std::string block;
  bool over = false;
  while (!over) {
    Check(pf, files, files.Read(file, block));
    if (block.empty()) break;
    for (const char c : block) {
      if ((over = reader.Take(static_cast<uint8_t>(c)))) break;
    }
  }
  Check(pf, files, files.Close(file));
  const SettingsItem item = reader.Result();
  Check(pf, files, item.error);
  return item.colour;
}

void SaveBackgroundColour(platform::Platform& pf, int16_t colour) {
  platform::Files files(pf.bridge);
  int file = 0;
  Check(pf, files, files.OpenOutput(kSettingsFile, file));
  Check(pf, files, files.Write(file, SettingsLine(colour)));
  Check(pf, files, files.Close(file));
}

}  // namespace morvante
