/*
 * Hands each caller a reference to the same file-local mutex.
 */
#include "sound/bus/VoiceMutex.h"

#include "platform/TMutex.h"

namespace {

TMutex voiceMutex;

} // namespace

TMutex& VoiceMutex() {
    return voiceMutex;
}
