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

// The writer of a screenshot: libpng writing the colour indices as an indexed PNG
// (WriteIndexedPng of png.h). The executable does not link it: it is the module
// morvante-png.so, whose entry of this name WriteScreenshot loads at the first
// screenshot of a run, so that a run that writes none never loads libpng and zlib.
using IndexedPngWriter = bool(const std::string& path, const uint8_t* indices, const pc::Colours& colours, int width,
                              int height, std::string* error);
inline constexpr const char* kPngWriterEntryName = "MorvanteWriteIndexedPng";
// A program that links the writer in (the tests, the benchmarks) hands it here before
// its first screenshot, and the module is never loaded.
void UseLinkedPngWriter(IndexedPngWriter* writer);

// Each returns "" on success, else one line saying what failed.
std::string WriteScreenshot(const std::filesystem::path& path, const ScreenImage& screen);
std::string WriteTones(const std::filesystem::path& path, const std::vector<pc::Tone>& tones);

// The text of a tones file.
std::string TonesText(const std::vector<pc::Tone>& tones);

}  // namespace host
