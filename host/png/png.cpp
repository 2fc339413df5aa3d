#include "host/png.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "host/png/png_rows.h"
#include "host/printable.h"

namespace host {
namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng reports errors through longjmp; the handlers below store the message so the
// caller can give it back as text.
struct ErrorState {
  std::string message;
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
  if (state != nullptr) state->message = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// zlib's effort for every file written here: its fastest. Measured on the screen of
// 32 icons as 4-bit indexed colour, the whole write: level 1 takes 1.3 to 1.4 ms and
// gives 14.6 KB, level 3 1.5 to 1.6 ms and 11.7 KB, zlib's default (6) 2.6 ms and 9.8
// KB; the same screen as RGB at the default took 10 to 12 ms for 18.2 KB.
constexpr int kZlibLevel = 1;
// And its memory: a 16 KiB window and memory level 6 (zlib's defaults are 32 KiB and
// 8). A process that writes one screenshot pays for every page of zlib's tables it
// touches, about 2.5 us each on the machines measured, and a smaller window costs
// CPU in sliding it: measured on the 32-icon screen, 32 KiB and level 8 wrote in 0.64
// ms and touched 303 pages in all, this 0.74 ms and 263 pages, a 4 KiB window 0.83 ms
// and 248 pages; the file grows from 18.0 to 18.3 KB.
constexpr int kZlibMemLevel = 6;
constexpr int kZlibWindowBits = 14;

// A picture as colour indices, one byte a pixel, and the colours they stand for.
struct Indexed {
  std::vector<uint8_t> indices;  // width * height, when the picture was given as RGB
  std::vector<png_color> colours;
};

// The picture given as RGB as indices into the colours that show, in the order they
// first appear (so the same pixels always give the same palette), or false when more
// than 256 colours show. Kept out of WritePng: a function that calls setjmp keeps its
// variables in memory rather than in registers, and this loop over every pixel ran at
// half its speed inlined there.
[[gnu::noinline]] bool ToIndexed(const uint8_t* rgb, size_t count, Indexed& out) {
  out.indices.assign(count, 0);
  // An open-addressed table from colour to palette index; a slot holds colour + 1, so
  // that 0 marks it free. 1024 slots keep it at most a quarter full.
  constexpr uint32_t kSlots = 1024;
  std::vector<uint32_t> keys(kSlots, 0);
  std::vector<uint8_t> values(kSlots, 0);
  uint32_t last = 0xFFFFFFFFu;
  uint8_t last_index = 0;
  const uint8_t* p = rgb;
  for (size_t i = 0; i < count; ++i, p += 3) {
    const uint32_t colour = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    if (colour != last) {
      uint32_t slot = (colour * 2654435761u) >> 22;
      while (keys[slot] != 0 && keys[slot] != colour + 1) slot = (slot + 1) % kSlots;
      if (keys[slot] == 0) {
        if (out.colours.size() == 256) return false;
        keys[slot] = colour + 1;
        values[slot] = static_cast<uint8_t>(out.colours.size());
        out.colours.push_back(png_color{p[0], p[1], p[2]});
      }
      last = colour;
      last_index = values[slot];
    }
    out.indices[i] = last_index;
  }
  return true;
}

// Writes the picture: indexed when palette is given, else the rows of rgb. The rows of
// an indexed picture are packed one at a time, so that no second copy of the picture
// is made.
bool WriteFile(const std::string& path, int width, int height, const uint8_t* indices, const Palette* palette,
               const uint8_t* rgb, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return fail(Printable(path) + ": " + std::strerror(errno));
  const size_t w = static_cast<size_t>(width);
  // Made before setjmp and not changed after it, and behind a pointer, so a longjmp
  // out of libpng finds it as it was.
  const auto row = std::make_unique<std::vector<uint8_t>>(palette != nullptr ? (w * static_cast<size_t>(palette->depth) + 7) / 8 : 0);

  ErrorState state;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (png == nullptr) return fail("out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return fail("out of memory");
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return fail(Printable(path) + ": " + state.message);
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, kZlibLevel);
  png_set_compression_mem_level(png, kZlibMemLevel);
  png_set_compression_window_bits(png, kZlibWindowBits);
  const auto pw = static_cast<png_uint_32>(width), ph = static_cast<png_uint_32>(height);
  if (palette != nullptr) {
    png_set_IHDR(png, info, pw, ph, palette->depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette->colours.data(), static_cast<int>(palette->colours.size()));
    // Filters do not help indexed pixels: neighbouring indices are not near in value.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  } else {
    png_set_IHDR(png, info, pw, ph, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(png, info);
  // Every index written is in the palette by construction; libpng's check of each
  // pixel against it would take a tenth of the write.
  if (palette != nullptr) png_set_check_for_invalid_index(png, 0);
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    if (palette != nullptr) {
      PackRow(indices + y * w, w, *palette, row->data());
      png_write_row(png, row->data());
    } else {
      png_write_row(png, rgb + y * w * 3);
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) return fail(Printable(path) + ": write failed");
  if (std::fclose(file.release()) != 0) return fail(Printable(path) + ": write failed");
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0 || rgb == nullptr) {
    if (error != nullptr) *error = "empty image";
    return false;
  }
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  Indexed indexed;
  if (!ToIndexed(rgb, count, indexed)) return WriteFile(path, width, height, nullptr, nullptr, rgb, error);
  const Palette palette = PaletteInOrder(indexed.colours);
  return WriteFile(path, width, height, indexed.indices.data(), &palette, nullptr, error);
}

bool WriteIndexedPng(const std::string& path, const uint8_t* indices, const pc::Colours& colours, int width,
                     int height, std::string* error) {
  if (width <= 0 || height <= 0 || indices == nullptr) {
    if (error != nullptr) *error = "empty image";
    return false;
  }
  const Palette palette =
      PaletteOf16(indices, static_cast<size_t>(width), static_cast<size_t>(height), colours);
  return WriteFile(path, width, height, indices, &palette, nullptr, error);
}

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  uint8_t signature[8] = {};
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) return false;

  ErrorState state;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // The buffers live behind a pointer made before setjmp: a longjmp out of libpng then
  // skips no destructor, and nothing the buffers hold sits in a register it restores.
  struct Buffers {
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
  };
  const auto buffers = std::make_unique<Buffers>();
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);

  const png_byte colour_type = png_get_color_type(png, info);
  const png_byte bit_depth = png_get_bit_depth(png, info);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bit_depth == 16) png_set_strip_16(png);
  if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_strip_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const auto w = png_get_image_width(png, info);
  const auto h = png_get_image_height(png, info);
  const auto row_bytes = png_get_rowbytes(png, info);
  if (row_bytes != static_cast<size_t>(w) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  buffers->pixels.resize(row_bytes * h);
  buffers->rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) buffers->rows[y] = buffers->pixels.data() + y * row_bytes;
  png_read_image(png, buffers->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  rgb = std::move(buffers->pixels);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace host
