// The entry of the PNG writer module, morvante-png.so: the executable loads the module,
// and with it libpng and zlib, at the first screenshot a run writes.
#include <type_traits>

#include "host/outputs.h"
#include "host/png.h"

// By the name kPngWriterEntryName.
extern "C" bool MorvanteWriteIndexedPng(const std::string& path, const uint8_t* indices, const pc::Colours& colours,
                                        int width, int height, std::string* error) {
  return host::WriteIndexedPng(path, indices, colours, width, height, error);
}

static_assert(std::is_same_v<decltype(MorvanteWriteIndexedPng), host::IndexedPngWriter>);
