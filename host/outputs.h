#pragma once
// The files a run leaves behind: the screenshot of what showed when it ended, and the
// tones file, one line "HZ STEPS" for every tone and silence the note player produced.
#include <filesystem>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/notes.h"

namespace host {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// What showed: a colour index a pixel, 640 * 480 of them, and the 16 colours they stand
// for; no indices when nothing was kept.
struct ScreenImage {
  std::vector<uint8_t> indices;
  pc::Colours colours{};
  bool empty() const { return indices.empty(); }
  // The picture as 640 * 480 * 3 bytes of RGB; empty when the image is.
  std::vector<uint8_t> Rgb() const;
};

// What the frame source shows now.
ScreenImage ComposeScreen(const pc::FrameSource& frame);

// Each returns "" on success, else one line saying what failed.
std::string WriteScreenshot(const std::filesystem::path& path, const ScreenImage& screen);
std::string WriteTones(const std::filesystem::path& path, const std::vector<pc::Tone>& tones);

// The text of a tones file.
std::string TonesText(const std::vector<pc::Tone>& tones);

}  // namespace host
