// The start of a C++ process and nothing else, for bench/big-folders.sh: an empty
// program linked, as MORVANTE is, with the shared C++ runtime (libstdc++, libm and
// libgcc_s loaded and bound at its start). The error below is libstdc++'s own, made
// out of line, so that the link keeps the library. It has a folder of its own, for the
// .cpp files of bench/ itself are the sources of morvante_bench.
#include <stdexcept>

int main(int argc, char**) {
  const std::runtime_error error(argc > 1 ? "arguments" : "");
  return error.what()[0] == '\0' ? 0 : 1;
}
