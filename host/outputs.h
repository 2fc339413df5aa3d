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

// What the frame source shows now, 640 * 480 * 3 bytes of RGB.
std::vector<uint8_t> ComposeScreen(const pc::FrameSource& frame);

// Each returns "" on success, else one line saying what failed.
std::string WriteScreenshot(const std::filesystem::path& path, const std::vector<uint8_t>& rgb);
std::string WriteTones(const std::filesystem::path& path, const std::vector<pc::Tone>& tones);

// The text of a tones file.
std::string TonesText(const std::vector<pc::Tone>& tones);

}  // namespace host
