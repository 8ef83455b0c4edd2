/*
 * Owns one process-wide mutex and hands it out by reference.
 */
#include "sound/decoders/FFmpegCodecMutex.h"

#include "platform/TMutex.h"

namespace {

TMutex codecMutex;

} // namespace

TMutex& FFmpegCodecMutex() {
    return codecMutex;
}
