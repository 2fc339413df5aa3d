/*
 * Writes a line by its length, as a view may lack a NUL, and sets the close status before waiting.
 */
#include "platform/console.h"

#include <cstdio>


namespace platform {

void WriteStandardError(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void WaitEndingWith(Platform& pf, int status, const std::function<void()>& wait) {
  pf.end.SetCloseStatus(status);
  wait();
}

}  // namespace platform
