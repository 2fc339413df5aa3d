#include "pc/keyboard.h"

namespace pc {

bool Keyboard::Push(uint8_t character, uint8_t scan_code) {
  // Without a bound, keys typed while nothing reads the keyboard would outlast any
  // flush and come out later as a name the user never typed there.
  if (queue_.size() >= kCapacity) return false;
  queue_.emplace_back(character, scan_code);
  return true;
}

std::optional<uint8_t> Keyboard::ReadChar() {
  if (pending_scan_) {
    const uint8_t scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  if (queue_.empty()) return std::nullopt;
  const auto [character, scan] = queue_.front();
  queue_.pop_front();
  if (character == 0) pending_scan_ = scan;
  return character;
}

}  // namespace pc
