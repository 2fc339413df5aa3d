#pragma once
// PNG files for screenshots and for tests that read them back: 8-bit RGB in, written as
// indexed colour when it can be, and any PNG out as 8-bit RGB.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"

namespace host {

// Writes width x height pixels of 8-bit RGB (3 bytes a pixel, rows top to bottom).
// When at most 256 colours show, the file is indexed colour at the smallest depth that
// holds them (a 16-colour screen and its pointer take 4 bits a pixel), with exactly
// those colours in its palette; else it is 8-bit RGB. Either way every pixel reads
// back exact. The file holds nothing that varies from run to run (no time stamp), so
// the same pixels always give the same bytes. On failure returns false and, when error
// is given, says why.
bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height, std::string* error = nullptr);

// Writes width x height colour indices (a byte a pixel, each 0 to 15, rows top to
// bottom) of the colours given: the same bytes as WritePng gives for the same pixels in
// RGB, without a picture's worth of RGB to make and read.
bool WriteIndexedPng(const std::string& path, const uint8_t* indices, const pc::Colours& colours, int width,
                     int height, std::string* error = nullptr);

// Reads any PNG (palette, grey, alpha, 16-bit) as 8-bit RGB; alpha is dropped.
bool ReadPng(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height);

}  // namespace host
