#pragma once
// The keyboard buffer: (character, scan code) pairs as the BIOS keeps them, at most 15
// keys ahead of the program, as in the BIOS's 16-word ring; a key typed into a full
// buffer is dropped. An extended key (arrows, function keys) has character 0 and reads
// as two characters: 0, then its scan code.
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace pc {

class Keyboard {
 public:
  static constexpr size_t kCapacity = 15;

  // False when the buffer was full and the key is lost.
  bool Push(uint8_t character, uint8_t scan_code);
  bool HasKey() const { return pending_scan_.has_value() || !queue_.empty(); }
  // The next character, or nullopt when none is waiting.
  std::optional<uint8_t> ReadChar();

 private:
  std::deque<std::pair<uint8_t, uint8_t>> queue_;
  std::optional<uint8_t> pending_scan_;
};

}  // namespace pc
