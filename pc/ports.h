#pragma once
// The I/O port bus: IN and OUT of single bytes. Devices map the ports they decode;
// an unmapped port reads FFh and ignores writes, like an empty ISA bus.
#include <cstdint>
#include <unordered_map>

namespace pc {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t In(uint16_t /*port*/) { return 0xFF; }
  virtual void Out(uint16_t /*port*/, uint8_t /*value*/) {}
};

class PortBus {
 public:
  void Map(uint16_t port, PortDevice& device) { devices_[port] = &device; }
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);

 private:
  std::unordered_map<uint16_t, PortDevice*> devices_;
};

}  // namespace pc
