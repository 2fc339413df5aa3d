#include "settings/settings_file.h"

#include "grafprin/grafprin.h"
#include "settings/failure.h"
#include "settings/item_reader.h"

namespace morvante {
namespace {

using platform::FileError;

// A failure that leaves the file open closes it before the screen shows, as the
// failure screen closes every file anyway.
void Check(platform::Platform& pf, FileError error) {
  if (error != FileError::kNone) ShowFailureScreen(pf, error);
}

}  // namespace

std::string SettingsLine(int16_t colour) {
  const std::string digits = NumberText(colour);
  return (colour < 0 ? digits : " " + digits) + " \r\n";
}

int16_t LoadBackgroundColour(Toolbox& toolbox, platform::Platform& pf) {
  if (toolbox.FileExists(kSettingsFile) == 0) return kDefaultBackground;
  int file = 0;
  Check(pf, pf.files.OpenInput(kSettingsFile, file));
  // The file is read a block at a time only as far as its item goes.
  ItemReader reader;
  std::string block;
  bool over = false;
  while (!over) {
    Check(pf, pf.files.Read(file, block));
    if (block.empty()) break;
    for (const char c : block) {
      if ((over = reader.Take(static_cast<uint8_t>(c)))) break;
    }
  }
  Check(pf, pf.files.Close(file));
  const SettingsItem item = reader.Result();
  Check(pf, item.error);
  return item.colour;
}

void SaveBackgroundColour(platform::Platform& pf, int16_t colour) {
  int file = 0;
  Check(pf, pf.files.OpenOutput(kSettingsFile, file));
  Check(pf, pf.files.Write(file, SettingsLine(colour)));
  Check(pf, pf.files.Close(file));
}

}  // namespace morvante
