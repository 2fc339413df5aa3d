/*
 * Forwards each port access to its mapped device, using find so that an unmapped port adds no null
 * entry.
 */
#include "pc/ports.h"

namespace pc {

uint8_t PortBus::In(uint16_t port) {
  const auto found = devices_.find(port);
  return found == devices_.end() ? 0xFF : found->second->In(port);
}

void PortBus::Out(uint16_t port, uint8_t value) {
  const auto found = devices_.find(port);
  if (found != devices_.end()) found->second->Out(port, value);
}

}  // namespace pc
