#include "host/outputs.h"

#include <fstream>

#include "host/png.h"
#include "host/printable.h"

namespace host {

std::vector<uint8_t> ComposeScreen(const pc::FrameSource& frame) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kScreenWidth) * kScreenHeight * 3, 0);
  frame.Compose(rgb.data());
  return rgb;
}

std::string WriteScreenshot(const std::filesystem::path& path, const std::vector<uint8_t>& rgb) {
  std::string error;
  if (rgb.size() != static_cast<size_t>(kScreenWidth) * kScreenHeight * 3) return Printable(path.string()) + ": no screen";
  if (!WritePng(path.string(), rgb.data(), kScreenWidth, kScreenHeight, &error)) return error;
  return "";
}

std::string TonesText(const std::vector<pc::Tone>& tones) {
  std::string text;
  for (const pc::Tone& t : tones) text += std::to_string(t.hz) + " " + std::to_string(t.steps) + "\n";
  return text;
}

std::string WriteTones(const std::filesystem::path& path, const std::vector<pc::Tone>& tones) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Printable(path.string()) + ": cannot be written";
  out << TonesText(tones);
  out.close();
  if (!out) return Printable(path.string()) + ": write failed";
  return "";
}

}  // namespace host
