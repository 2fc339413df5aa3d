#pragma once
// The program started on a drive with two icons, with a host that plays mouse input
// and runs actions (a snapshot of the screen, a key, a mark on the screen) at given
// program times, for the tests of the colour chooser and the help.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "morvante/morvante.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "state/program.h"
#include "tests/program/scripted_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pc.h"

namespace dialog_tests {

class ActionHost : public program_tests::ScriptedHost {
 public:
  // Runs the action at the first wait at or after t (after that wait's input).
  void At(double t, std::function<void()> action) { actions_.emplace(t, std::move(action)); }

  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override {
    program_tests::ScriptedHost::Waiting(kind, delay_s, input, frame);
    while (!actions_.empty() && actions_.begin()->first <= Elapsed()) {
      auto action = std::move(actions_.begin()->second);
      actions_.erase(actions_.begin());
      action();
    }
  }

 private:
  std::multimap<double, std::function<void()>> actions_;
};

// A 766-byte icon whose every pixel has the bitmap nibble c.
inline std::string SolidIcon(int c) {
  std::string bytes(766, '\0');
  for (size_t i = 0; i < 512; ++i) bytes[126 + i] = static_cast<char>((c << 4) | c);
  return bytes;
}

using Pixels = std::vector<uint8_t>;

struct DialogPc {
  // With a colour from 0 to 15, the settings file holds it when the program starts.
  explicit DialogPc(bool read_only = false, int colour = -1)
      : machine(host, Config(dir, read_only)), pf(machine), program(pf) {
    if (colour >= 0) dir.Write("MORVINFO.DAT", " " + std::to_string(colour) + " \r\n");
    dir.Write("A.ICO", SolidIcon(2));
    dir.Write("B.ICO", SolidIcon(12));
    morvante::StartUp(program);
    t0 = host.Elapsed();
    // Nothing here may run on for a minute; the run then ends with the script's status.
    host.EndAt(t0 + 60);
  }
  static pc::MachineConfig Config(const testing_support::TempDir& dir, bool read_only) {
    pc::MachineConfig config;
    config.dos.drives.push_back(pc::DriveMapping{'C', dir.path(), false, read_only});
    return config;
  }

  int Pixel(int x, int y) const { return machine.display.Pixel(x, y); }
  // The screen's palette indices at t seconds after the start-up, kept in *into.
  void SnapAt(double t, Pixels* into) {
    host.At(t0 + t, [this, into] { *into = machine.display.pixels(); });
  }
  void ClickAt(double t, int x, int y, uint8_t bits = 1) { host.ClickAt(t0 + t, x, y, bits); }

  testing_support::TempDir dir;
  ActionHost host;
  pc::Machine machine;
  platform::Platform pf;
  morvante::Program program;
  double t0 = 0;
};

inline int At(const Pixels& p, int x, int y) { return p[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; }

// The rectangle's pixels, row by row.
inline Pixels Rect(const Pixels& p, int x1, int y1, int x2, int y2) {
  Pixels out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.push_back(static_cast<uint8_t>(At(p, x, y)));
  return out;
}

// Text at scale 1 as the dialogs draw it: every glyph pixel of the face in faceColour,
// and every pixel of the shadow one row lower that the face leaves in shadowColour.
inline ::testing::AssertionResult ShowsText(const Pixels& p, std::string_view text, int x, int y, int faceColour,
                                            int shadowColour) {
  auto set = [&](int px, int py) {
    const int i = (px - x) / 8, c = (px - x) % 8, r = py - y;
    if (i < 0 || static_cast<size_t>(i) >= text.size() || r < 0 || r > 7 || px < x) return false;
    const auto code = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
    return (platform::kFont8x8[code < 128 ? code : 0][static_cast<size_t>(r)] & (0x80 >> c)) != 0;
  };
  const int width = static_cast<int>(text.size()) * 8;
  for (int py = y; py <= y + 8; ++py) {
    for (int px = x; px < x + width; ++px) {
      const int want = set(px, py) ? faceColour : set(px, py - 1) ? shadowColour : -1;
      if (want >= 0 && At(p, px, py) != want)
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << px << "," << py << ") is " << At(p, px, py) << ", not " << want;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace dialog_tests
