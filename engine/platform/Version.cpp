#include "platform/Version.h"

namespace tes {
const char* ProgramVersion() { return "4.0.0"; }
} // namespace tes
