#include "platform/Version.h"

const char* ProgramVersion() {
    return "4.0.0";
}
