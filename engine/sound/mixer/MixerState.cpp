#include "sound/mixer/MixerState.h"

extern "C" {
#include <libswresample/swresample.h>
}

TMutex AudioMutex;

AudioSource::~AudioSource() {
    swr_free(&converter);
}

MixerTables& Mixer() {
    static MixerTables tables;
    return tables;
}

float& ListenerGain() {
    static float gain = 1.0f;
    return gain;
}

uint8_t* ConversionBuffer() {
    alignas(16) static uint8_t buffer[kConversionBytes];
    return buffer;
}
