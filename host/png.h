#pragma once
// PNG files for screenshots and for tests that read them back: 8-bit RGB in, and any
// PNG out as 8-bit RGB.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Writes width x height pixels of 8-bit RGB (3 bytes a pixel, rows top to bottom).
// The file holds nothing that varies from run to run (no time stamp), so the same
// pixels always give the same bytes. On failure returns false and, when error is
// given, says why.
bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height, std::string* error = nullptr);

// Reads any PNG (palette, grey, alpha, 16-bit) as 8-bit RGB; alpha is dropped.
bool ReadPng(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height);

}  // namespace host
