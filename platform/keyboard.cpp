/*
 * Joins the characters of one key press into a single string, so a leading zero and the scan code
 * after it leave together.
 */
#include "platform/keyboard.h"

#include "pc/machine.h"

namespace platform {

std::string Keyboard::ReadKey() {
  machine_.Wait(pc::WaitKind::kKeyboard);
  const auto first = machine_.keyboard.ReadChar();
  if (!first) return {};
  std::string key(1, static_cast<char>(*first));
  if (*first == 0) {
    const auto scan = machine_.keyboard.ReadChar();
    key.push_back(static_cast<char>(scan.value_or(0)));
  }
  return key;
}

}  // namespace platform
