#pragma once
// The reader of the settings file's one item: leading spaces skipped, then the
// characters up to the next space, comma, CR or LF, or the end of the file, where a
// byte 1Ah also ends the file. A file that ends before an item begins (empty, or
// nothing but spaces) is an input past its end.
//
// What the program writes is a number from 0 to 15, and that is what the item gives.
// Any other item (text that is not a decimal number, a number outside 0 to 15 or
// outside 16 bits, an empty item before a comma or a line end) gives the colour of a
// missing file, 15, so that no colour outside the palette ever reaches the screen.
#include <cstdint>
#include <string_view>

#include "names/names.h"
#include "platform/files.h"

namespace morvante {

// The colour of a missing or unusable settings file.
inline constexpr int16_t kDefaultBackground = kWhite;

struct SettingsItem {
  platform::FileError error = platform::FileError::kNone;  // kInputPastEnd or kNone
  int16_t colour = kDefaultBackground;
};

// Fed the file's bytes one by one until it says the item is over, so that a file
// longer than its item is not read to its end.
class ItemReader {
 public:
  // Takes the next byte; true once the item is over and no more bytes are wanted.
  bool Take(uint8_t byte);
  // The item once Take said so or the file has ended.
  SettingsItem Result() const;

 private:
  enum class State { kLeading, kItem, kOver };
  State state_ = State::kLeading;
  bool started_ = false;   // a byte other than a leading space was seen
  bool negative_ = false;  // a leading minus sign
  bool signSeen_ = false;
  int digits_ = 0;
  bool number_ = true;  // every byte of the item so far fits a decimal number
  int32_t value_ = 0;   // the magnitude, held at 16 once it is past the palette
};

// The whole file at once: the entry of the tests and of the fuzz target.
SettingsItem ReadSettingsItem(std::string_view bytes);

}  // namespace morvante
