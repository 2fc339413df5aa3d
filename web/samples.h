#pragma once
// The sample icons that C: holds on a first visit, as a drive's image (drive_image.h),
// made at build time from the project's sample generator.
#include <cstddef>
#include <cstdint>

namespace web {

extern const uint8_t kSampleImage[];
extern const size_t kSampleImageSize;

}  // namespace web
