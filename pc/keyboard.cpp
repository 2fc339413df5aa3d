#include "pc/keyboard.h"

namespace pc {

void Keyboard::Push(uint8_t character, uint8_t scan_code) { queue_.emplace_back(character, scan_code); }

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
