#include "platform/console.h"

#include <cstdio>

#include "pc/host.h"

namespace platform {

void WriteStandardError(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void WaitEndingWith(Platform&, int status, const std::function<void()>& wait) {
  try {
    wait();
  } catch (const pc::PowerOff&) {
    throw pc::PowerOff{status};
  }
}

}  // namespace platform
