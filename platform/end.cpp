#include "platform/end.h"

#include "pc/host.h"
#include "pc/machine.h"

namespace platform {

void EndProgram(int status) { throw pc::PowerOff{status}; }

void End::SetCloseStatus(int status) { machine_.close_status = status; }

}  // namespace platform
