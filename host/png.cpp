#include "host/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

// A picture as indexed colour: the colours that show, in the order they first appear
// (so the same pixels always give the same palette), and the rows packed at the
// smallest depth that holds them: 1, 2, 4 or 8 bits a pixel.
struct Indexed {
  bool fits = false;  // at most 256 colours show; else the rest is not filled in
  std::vector<png_color> palette;
  int depth = 8;
  size_t row_bytes = 0;
  std::vector<uint8_t> rows;
};

// Packs one row of indices, 8 / Depth to a byte with the leftmost in the highest bits;
// `from` holds a multiple of 8 / Depth indices, the last ones 0; `to` may be `from`.
template <int Depth>
void PackRow(const uint8_t* from, uint8_t* to, size_t row_bytes) {
  constexpr int kPerByte = 8 / Depth;
  for (size_t b = 0; b < row_bytes; ++b, from += kPerByte) {
    unsigned byte = 0;
    for (int k = 0; k < kPerByte; ++k) byte = (byte << Depth) | from[k];
    to[b] = static_cast<uint8_t>(byte);
  }
}

// The picture as indexed colour, or false when more than 256 colours show. Kept out of
// WritePng: a function that calls setjmp keeps its variables in memory rather than in
// registers, and this loop over every pixel ran at half its speed inlined there.
[[gnu::noinline]] bool ToIndexed(const uint8_t* rgb, int width, int height, Indexed& out) {
  // The indices one byte a pixel, each row padded with zeros to a whole number of
  // packed bytes at the smallest depth; packed in place afterwards, for one buffer of a
  // third of a megabyte less to fault in.
  const size_t w = static_cast<size_t>(width), stride = (w + 7) / 8 * 8;
  std::vector<uint8_t>& indices = out.rows;
  indices.assign(stride * static_cast<size_t>(height), 0);
  // An open-addressed table from colour to palette index; a slot holds colour + 1, so
  // that 0 marks it free. 1024 slots keep it at most a quarter full.
  constexpr uint32_t kSlots = 1024;
  std::vector<uint32_t> keys(kSlots, 0);
  std::vector<uint8_t> values(kSlots, 0);
  uint32_t last = 0xFFFFFFFFu;
  uint8_t last_index = 0;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = indices.data() + static_cast<size_t>(y) * stride;
    const uint8_t* p = rgb + static_cast<size_t>(y) * w * 3;
    for (size_t x = 0; x < w; ++x, p += 3) {
      const uint32_t colour = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      if (colour != last) {
        uint32_t slot = (colour * 2654435761u) >> 22;
        while (keys[slot] != 0 && keys[slot] != colour + 1) slot = (slot + 1) % kSlots;
        if (keys[slot] == 0) {
          if (out.palette.size() == 256) return false;
          keys[slot] = colour + 1;
          values[slot] = static_cast<uint8_t>(out.palette.size());
          out.palette.push_back(png_color{p[0], p[1], p[2]});
        }
        last = colour;
        last_index = values[slot];
      }
      row[x] = last_index;
    }
  }
  const size_t colours = out.palette.size();
  out.depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
  out.row_bytes = (w * static_cast<size_t>(out.depth) + 7) / 8;
  // Packed row y starts at or before row y of indices, and each packed byte is written
  // after the indices it is made of were read, so the rows can be packed in place.
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = indices.data() + static_cast<size_t>(y) * stride;
    uint8_t* to = out.rows.data() + static_cast<size_t>(y) * out.row_bytes;
    switch (out.depth) {
      case 1: PackRow<1>(from, to, out.row_bytes); break;
      case 2: PackRow<2>(from, to, out.row_bytes); break;
      case 4: PackRow<4>(from, to, out.row_bytes); break;
      default: PackRow<8>(from, to, out.row_bytes); break;
    }
  }
  out.rows.resize(out.row_bytes * static_cast<size_t>(height));
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (width <= 0 || height <= 0 || rgb == nullptr) return fail("empty image");
  // Made before setjmp and not changed after it, and behind a pointer, so a longjmp
  // out of libpng finds it as it was.
  const auto indexed = std::make_unique<Indexed>();
  indexed->fits = ToIndexed(rgb, width, height, *indexed);
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return fail(Printable(path) + ": " + std::strerror(errno));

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
  const auto w = static_cast<png_uint_32>(width), h = static_cast<png_uint_32>(height);
  if (indexed->fits) {
    png_set_IHDR(png, info, w, h, indexed->depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, indexed->palette.data(), static_cast<int>(indexed->palette.size()));
    // Filters do not help indexed pixels: neighbouring indices are not near in value.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  } else {
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = indexed->fits ? indexed->rows.data() + static_cast<size_t>(y) * indexed->row_bytes
                                 : rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) return fail(Printable(path) + ": write failed");
  if (std::fclose(file.release()) != 0) return fail(Printable(path) + ": write failed");
  return true;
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
