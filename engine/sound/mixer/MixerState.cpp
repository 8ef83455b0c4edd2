#include "sound/mixer/MixerState.h"

#include "sound/decoders/FFmpegFunctions.h"

// Made before main runs, so they outlive the device, whose callback mixes
// until the device is closed at exit.
TMutex AudioMutex;

namespace {

MixerTables tables;
float listenerGain = 1.0f;

} // namespace

AudioSource::~AudioSource() {
    // Made only with the library open.
    if (converter != nullptr) FFmpegUtil()->swr_free(&converter);
}

MixerTables& Mixer() {
    return tables;
}

float& ListenerGain() {
    return listenerGain;
}

uint8_t* ConversionBuffer() {
    alignas(16) static uint8_t buffer[kConversionBytes];
    return buffer;
}
