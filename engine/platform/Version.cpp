/*
 * Gives callers the header's version constant through an ordinary function.
 */
#include "platform/Version.h"

const char* ProgramVersion() {
    return kProgramVersion;
}
