#include "platform/end.h"

#include <cstdio>

#include "pc/host.h"

namespace platform {

void EndProgram(int status) { throw pc::PowerOff{status}; }

void EndWithStatusOnClose(int status, const std::function<void()>& body) {
  try {
    body();
  } catch (const pc::PowerOff&) {
    throw pc::PowerOff{status};
  }
}

void WriteStandardError(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace platform
