/*
 * Sets up the main screen on a virtual PC and plays timed input to the operations under test.
 * PressAt, TypeAt, HeldDrag and SnapAt only enter events on a schedule, so they must come before
 * the Run that is to see them. When the program waits, DeskHost::Waiting hands over the due keys,
 * lets the base class act, and calls on_wait, which fills the due snapshots from the screen. The
 * free functions make icon files, list directories and check text pixel by pixel.
 */
#include "tests/iconops/desk.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "makescrn/makescrn.h"
#include "mice/mouse.h"
#include "panes/drives.h"
#include "panes/iconlist.h"
#include "platform/font.h"

namespace iconops_test {

// Keys go out in the order they were added: only the front one is tested, so a key queued behind a
// later one waits for it. Keys that are due together are handed over in one wait.
void DeskHost::Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) {
  const double now = Elapsed();
  while (next_ < keys_.size() && keys_[next_].at_s <= now) {
    input.KeyPressed(keys_[next_].character, keys_[next_].scan);
    ++next_;
  }
  program_tests::ScriptedHost::Waiting(kind, delay_s, input, frame);
  if (on_wait) on_wait(Elapsed());
}

pc::MachineConfig Config(const std::vector<DriveSpec>& drives) {
  pc::MachineConfig config;
  for (const auto& d : drives) {
    pc::DriveMapping m;
    m.letter = d.letter;
    m.directory = d.directory;
    m.read_only = d.read_only;
    m.free_bytes = d.free_bytes;
    config.dos.drives.push_back(m);
  }
  return config;
}

// The paths must be set before the main screen is drawn, as the panes' first lists come from them.
// The wait callback captures this, so a Desk has to stay where it was built.
Desk::Desk(const std::vector<DriveSpec>& drives, const std::string& leftPath, const std::string& rightPath)
    : machine(host, Config(drives)), pf(machine), program(pf) {
  morvante::BuildPointerShapes(program.mouse);
  pf.screen.SetScreenMode(12);
  pane(1).path = leftPath;
  pane(2).path = rightPath;
  morvante::DrawMainScreen(program);
  morvante::SetPointerShape(program.mouse, program.mouse.standardPointer);
  morvante::MouseCall(program.mouse, 1);
  host.on_wait = [this](double now) {
    for (auto& [t, snap] : snaps_) {
      // Empty pixels mark a snapshot not yet taken; once filled it is left alone, so it keeps the
      // picture of the first wait at or after its time.
      if (t > now || !snap.pixels.empty()) continue;
      snap.pixels = pf.screen.SaveRect(0, 0, 639, 479).pixels;
      snap.pointerRow1 = machine.mouse->Pointer().pointer_mask[1];
    }
  };
}

// The list is read before the grid is drawn from it; a test calls this after changing a path or
// iconPage.
void Desk::ShowPanes() {
  for (int16_t side : {int16_t{1}, int16_t{2}}) {
    morvante::ReadIconList(program, side);
    morvante::DrawIconGrid(program, side);
  }
}

void Desk::PressAt(double dt, int x, int y, uint8_t bits, double hold_s) {
  host.ClickAt(Now() + dt, x, y, bits, hold_s);
}

void Desk::HeldDrag(int x2, int y2, int x1, int y1, uint8_t bits) {
  const double t = Now();
  host.MoveAt(t, x1, y1);
  host.ButtonsAt(t, bits);
  host.MoveAt(t + 0.4, x2, y2);
  host.ButtonsAt(t + 0.7, 0);
}

void Desk::TypeAt(double dt, std::string_view text) {
  for (char c : text) {
    KeyAt(dt, static_cast<uint8_t>(c));
    dt += 0.1;
  }
}

// Takes absolute program time and returns the first entry at or after it, so Snap(0) is the
// earliest one. Such an entry must have been scheduled. The small margin absorbs rounding in the
// keys.
const Snapshot& Desk::Snap(double at) const {
  const auto it = snaps_.lower_bound(at - 1e-9);
  return it->second;
}

std::vector<const Snapshot*> Desk::Snaps() const {
  std::vector<const Snapshot*> all;
  for (const auto& [t, snap] : snaps_)
    if (!snap.pixels.empty()) all.push_back(&snap);
  return all;
}

// The comparison is with the whole button state, so both buttons down do not count as kLeft. Call
// it inside Run, whose time limit ends the loop if the press does not come.
void Desk::AwaitPress(uint8_t bits) {
  do {
    morvante::MouseCall(program.mouse, 3);
  } while (program.mouse.mouseButton != bits);
}

bool Desk::Run(const std::function<void(morvante::Program&)>& operation, double limit_s) {
  host.EndAt(Now() + limit_s);
  try {
    operation(program);
  } catch (const pc::PowerOff&) {
    return false;
  }
  // The limit is pushed far off again, so that it does not cut short what the test does next.
  host.EndAt(1e9);
  return true;
}

std::vector<uint8_t> Desk::DialogArea() const { return pf.screen.SaveRect(236, 0, 402, 100).pixels; }

// The pixels are bytes 126 to 637: 32 x 32 at two per byte is 512. c, from 0 to 15, fills both
// halves of a byte, so 2 gives 22h.
std::string SolidIcon(int c) {
  std::string bytes(766, '\0');
  bytes[2] = 1;
  bytes[4] = 1;
  for (size_t i = 126; i < 638; ++i) bytes[i] = static_cast<char>((c << 4) | c);
  return bytes;
}

// A directory that cannot be opened gives an empty list instead of an exception; sorting is needed
// because the iteration order is unspecified.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

::testing::AssertionResult ShowsText(const std::function<int(int, int)>& pixel, std::string_view text, int x, int y,
                                     int faceColour, int shadowColour, int shadowDy) {
  const auto points = [](std::string_view t, int px, int py) {
    std::vector<std::pair<int, int>> out;
    for (size_t k = 0; k < t.size(); ++k) {
      const auto& glyph = platform::kFont8x8[static_cast<uint8_t>(t[k]) & 0x7F];
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
          if ((glyph[static_cast<size_t>(r)] & (0x80 >> c)) != 0)
            out.emplace_back(px + 8 * static_cast<int>(k) + c, py + r);
    }
    return out;
  };
  const auto face = points(text, x, y);
  for (const auto& [px, py] : face)
    if (pixel(px, py) != faceColour)
      return ::testing::AssertionFailure() << "\"" << text << "\": (" << px << ", " << py << ") is " << pixel(px, py);
  for (const auto& [px, py] : points(text, x, y + shadowDy)) {
    // The face is drawn over the shadow, so a shadow point that is also a face point has the face
    // colour and is left out.
    if (std::find(face.begin(), face.end(), std::make_pair(px, py)) != face.end()) continue;
    if (pixel(px, py) != shadowColour)
      return ::testing::AssertionFailure()
             << "shadow of \"" << text << "\": (" << px << ", " << py << ") is " << pixel(px, py);
  }
  return ::testing::AssertionSuccess();
}

std::vector<pc::Tone> Cue4() { return {{208, 11}, {0, 1}, {0, 24}, {208, 11}, {0, 1}}; }
std::vector<pc::Tone> PromptNote() { return {{392, 18}, {0, 2}}; }

}  // namespace iconops_test
