/*
 * Throws the status, so that destructors run while the stack unwinds.
 */
#include "platform/end.h"

#include "pc/host.h"

namespace platform {

void EndProgram(int status) { throw pc::PowerOff{status}; }

}  // namespace platform
