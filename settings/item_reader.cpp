/*
 * Scans the settings file's bytes into one colour. Take moves from leading spaces through the item
 * to its end and only records sign, digits and magnitude; Result judges that record once the bytes
 * stop. ReadSettingsItem runs both over a complete string.
 */
#include "settings/item_reader.h"

#include <algorithm>

namespace morvante {
namespace {

constexpr uint8_t kEndOfFile = 0x1A;
// Every magnitude from 16 on gives the default colour alike.
constexpr int32_t kTooLarge = 16;

bool EndsItem(uint8_t byte) { return byte == ' ' || byte == ',' || byte == '\r' || byte == '\n'; }

}  // namespace

bool ItemReader::Take(uint8_t byte) {
  if (state_ == State::kOver) return true;
  if (byte == kEndOfFile) {
    state_ = State::kOver;
    return true;
  }
  if (state_ == State::kLeading) {
    if (byte == ' ') return false;
    state_ = State::kItem;
    started_ = true;
  }
  // The item already counts as started here, so a file beginning with a comma or line end gives
  // the default colour, not kInputPastEnd.
  if (EndsItem(byte)) {
    state_ = State::kOver;
    return true;
  }
  if ((byte == '-' || byte == '+') && !signSeen_ && digits_ == 0) {
    signSeen_ = true;
    negative_ = byte == '-';
  } else if (byte >= '0' && byte <= '9') {
    ++digits_;
    // Holding the magnitude at kTooLarge keeps an item of endless digits from
    // overflowing it.
    value_ = std::min(value_ * 10 + (byte - '0'), kTooLarge);
  } else {
    number_ = false;
  }
  return false;
}

SettingsItem ItemReader::Result() const {
  SettingsItem item;
  if (!started_) {
    item.error = platform::FileError::kInputPastEnd;
    return item;
  }
  const int32_t value = negative_ ? -value_ : value_;
  // A lone sign has no digits and keeps the default, as does -5, while -0 gives colour 0.
  if (number_ && digits_ > 0 && value >= 0 && value <= 15) item.colour = static_cast<int16_t>(value);
  return item;
}

SettingsItem ReadSettingsItem(std::string_view bytes) {
  ItemReader reader;
  for (const char c : bytes) {
    if (reader.Take(static_cast<uint8_t>(c))) break;
  }
  return reader.Result();
}

}  // namespace morvante
