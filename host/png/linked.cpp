// Linked into the programs that carry the PNG writer themselves (the tests and the
// benchmarks, which read and write PNG files of their own): their screenshots are
// written by it, and the module is not loaded.
#include "host/outputs.h"
#include "host/png.h"

namespace {
const bool kLinked = (host::UseLinkedPngWriter(&host::WriteIndexedPng), true);
}  // namespace
