#include "pc/mouse.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace pc {

namespace {

// The arrow shown until the program sets a shape of its own: a black outline with a
// white face, tip at the top left, which is the hot spot.
constexpr std::array<uint16_t, 16> kArrowScreenMask = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                                       0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x00FF,
                                                       0xF0FF, 0xF87F, 0xF87F, 0xFCFF};
// Row 1 pairs 1FFFh with 4000h: the first clears the three leftmost pixels to black, the second
// turns the middle one white.
constexpr std::array<uint16_t, 16> kArrowPointerMask = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                                        0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
                                                        0x0600, 0x0300, 0x0300, 0x0000};

}  // namespace

MouseDriver::MouseDriver(Memory& memory) : memory_(memory) { Reset(); }

// Keeps the buttons, which mirror the host, and the version, which Handle judges from its
// snapshots.
void MouseDriver::Reset() {
  show_counter_ = -1;
  min_x_ = 0;
  max_x_ = Display::kWidth - 1;
  min_y_ = 0;
  max_y_ = Display::kHeight - 1;
  x_ = Display::kWidth / 2;
  y_ = Display::kHeight / 2;
  hot_x_ = 0;
  hot_y_ = 0;
  screen_mask_ = kArrowScreenMask;
  pointer_mask_ = kArrowPointerMask;
}

void MouseDriver::Clamp() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

// Limits 500 and 100 become 100 to 500, and a position of 50 then moves to 100. The sorting also
// gives Clamp the ordered bounds that std::clamp needs.
void MouseDriver::SetLimits(int16_t a, int16_t b, int& least, int& greatest, int& position) {
  least = std::min<int>(a, b);
  greatest = std::max<int>(a, b);
  position = std::clamp(position, least, greatest);
}

void MouseDriver::Handle(Regs& regs) {
  // The status, the call a program makes in every turn of its loop, changes nothing
  // about the pointer: it is answered before the pointer is looked at.
  if (regs.ax == 3) {
    regs.bx = buttons_;
    regs.cx = static_cast<uint16_t>(x_);
    regs.dx = static_cast<uint16_t>(y_);
    return;
  }
  const PointerImage before = Pointer();
  switch (regs.ax) {
    case 0:
      Reset();
      regs.ax = 0xFFFF;
      regs.bx = 2;
      break;
    case 1:
      if (show_counter_ < 0) ++show_counter_;
      break;
    case 2:
      // Hides nest without end in practice; the floor only keeps the count defined.
      if (show_counter_ > std::numeric_limits<int>::min()) --show_counter_;
      break;
    case 7: SetLimits(static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx), min_x_, max_x_, x_); break;
    case 8: SetLimits(static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx), min_y_, max_y_, y_); break;
    case 9: {
      hot_x_ = static_cast<int16_t>(regs.bx);
      hot_y_ = static_cast<int16_t>(regs.cx);
      // The block is addressed as ES:DX; offsets wrap within the segment.
      const auto byte = [&](size_t n) {
        return memory_.Read8(Memory::Linear(regs.es, static_cast<uint16_t>(regs.dx + n)));
      };
      const auto word = [&](size_t n) { return static_cast<uint16_t>(byte(n) | (byte(n + 1) << 8)); };
      for (size_t row = 0; row < 16; ++row) {
        screen_mask_[row] = word(row * 2);
        pointer_mask_[row] = word(32 + row * 2);
      }
      break;
    }
    default: break;
  }
  const PointerImage after = Pointer();
  if ((before.visible || after.visible) && before != after) ++version_;
}

void MouseDriver::HostMoved(int x, int y) {
  const PointerImage before = Pointer();
  x_ = x;
  y_ = y;
  Clamp();
  // A move cannot change visibility, so the earlier snapshot decides. Pushing against a limit
  // leaves the snapshots equal.
  if (before.visible && before != Pointer()) ++version_;
}

void MouseDriver::HostButtons(uint8_t bits) { buttons_ = bits & 3; }

PointerImage MouseDriver::Pointer() const {
  PointerImage image;
  image.visible = show_counter_ == 0;
  image.x = x_;
  image.y = y_;
  image.hot_x = hot_x_;
  image.hot_y = hot_y_;
  image.screen_mask = screen_mask_;
  image.pointer_mask = pointer_mask_;
  return image;
}

}  // namespace pc
