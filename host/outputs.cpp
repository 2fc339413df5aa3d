/*
 * Turns the frame source's current picture into a screenshot file and the played tones into a text
 * file. ComposeScreen copies the picture into a ScreenImage, which WriteScreenshot hands to a PNG
 * writer as indices and colours, without going through Rgb. That writer is the linked one if set,
 * else the module's entry.
 */
#include "host/outputs.h"

#include <cstring>
#include <fstream>

#include "host/modules.h"
#include "host/printable.h"

namespace host {

namespace {
constexpr size_t kPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;

IndexedPngWriter* linked_writer = nullptr;

struct LoadedWriter {
  IndexedPngWriter* write = nullptr;
  std::string why;  // what kept the module from loading
};

// The module's writer, loaded at the first call (one try a process: a module that is
// not there now does not come later).
const LoadedWriter& ModuleWriter() {
  static const LoadedWriter loaded = [] {
    LoadedWriter w;
    // The cast checks nothing: the module's entry must have exactly the signature of
    // IndexedPngWriter.
    w.write = reinterpret_cast<IndexedPngWriter*>(LoadModuleEntry("morvante-png.so", kPngWriterEntryName, w.why));
    return w;
  }();
  return loaded;
}
}  // namespace

void UseLinkedPngWriter(IndexedPngWriter* writer) { linked_writer = writer; }

std::vector<uint8_t> ScreenImage::Rgb() const {
  if (indices.size() != kPixels) return {};
  std::vector<uint8_t> rgb(kPixels * 3);
  // The mask keeps the lookup inside the 16 colours: an index of 17 takes colour 1.
  for (size_t i = 0; i < kPixels; ++i) std::memcpy(&rgb[i * 3], colours[indices[i] & 15].data(), 3);
  return rgb;
}

ScreenImage ComposeScreen(const pc::FrameSource& frame) {
  ScreenImage screen;
  screen.indices.resize(kPixels);
  frame.ComposeIndexed(screen.indices.data(), screen.colours);
  return screen;
}

std::string WriteScreenshot(const std::filesystem::path& path, const ScreenImage& screen) {
  std::string error;
  // The writer gets a bare pointer and no length, so the count must be right before the call.
  if (screen.indices.size() != kPixels) return Printable(path.string()) + ": no screen";
  IndexedPngWriter* write = linked_writer;
  if (write == nullptr) {
    const LoadedWriter& module = ModuleWriter();
    if (module.write == nullptr)
      return Printable(path.string()) + ": not written: the PNG writer cannot be loaded (" + Printable(module.why) + ")";
    write = module.write;
  }
  // A writer that fails must fill error, since an empty string means success to the caller.
  if (!write(path.string(), screen.indices.data(), screen.colours, kScreenWidth, kScreenHeight, &error)) return error;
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
  // Closing flushes the buffer, so a write that fails only then still shows in the check below.
  out.close();
  if (!out) return Printable(path.string()) + ": write failed";
  return "";
}

}  // namespace host
