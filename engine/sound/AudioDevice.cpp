/*
 * Obtains an OpenAL device, a context on it and the listener's starting state, and gives them back
 * again. GetAudioDevice leads to OpenAudioDevice, which calls TryOpen until an attempt succeeds or
 * three have failed. The outcome is read from the record alone: both handles are set after
 * success, both are 0 after failure or CloseAudioDevice.
 */
#include "sound/AudioDevice.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "sound/mixer/AlMixer.h"
#include "sound/mixer/SdlAudioFunctions.h"

#include <cstdio>

namespace {

void LogError(const wchar_t* message) {
    if (GetLogLevel() >= 0) Log(0, L"%s", message);
}

bool TryOpen(AudioDevice& record) {
    record.device = alcOpenDevice(nullptr);
    if (record.device == 0) {
        LogError(L"Failed to create the audio device");
        return false;
    }
    record.context = alcCreateContext(record.device, nullptr);
    if (record.context == 0) {
        LogError(L"Failed to create the audio context");
        alcCloseDevice(record.device);
        record.device = 0;
        return false;
    }
    // The listener calls below act on the current context, so this must come first. On failure the
    // context goes before the device, because OpenAL refuses to close a device that still has
    // contexts.
    if (!alcMakeContextCurrent(record.context)) {
        alcDestroyContext(record.context);
        record.context = 0;
        LogError(L"Failed to make context current");
        alcCloseDevice(record.device);
        record.device = 0;
        return false;
    }
    // The first three numbers are the viewing direction, the last three the up vector: the
    // listener looks along -Z with +Y up.
    const ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
    alListenerf(AL_GAIN, 1.0f);
    alListener3f(AL_POSITION, 0, 0, 0);
    alListenerfv(AL_ORIENTATION, orientation);
    return true;
}

} // namespace

AudioDevice::~AudioDevice() {
    CloseAudioDevice(*this);
}

void OpenAudioDevice(AudioDevice& record) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (TryOpen(record)) return;
        SleepMs(200);
    }
    // Whoever started the program hears nothing and is told why, once.
    const TSdlAudioFunctions* sdl = SdlAudio();
    const char* reason = sdl != nullptr ? sdl->SDL_GetError() : "the media library is missing";
    std::fprintf(stderr, "No sound device could be opened (%s): the game plays without sound.\n",
                 reason != nullptr && reason[0] != '\0' ? reason : "no reason given");
    std::fflush(stderr);
}

void CloseAudioDevice(AudioDevice& record) {
    // A context must not be current when it is destroyed, so it is detached first.
    alcMakeContextCurrent(0);
    if (record.context != 0) alcDestroyContext(record.context);
    if (record.device != 0) alcCloseDevice(record.device);
    record.context = record.device = 0;
}

// A failed open is not tried again: the record stays without context.
AudioDevice& GetAudioDevice() {
    static AudioDevice record;
    // The initialiser of a function's static runs once, even with several threads calling; the
    // comma turns the void call into a value for it.
    static const bool opened = (OpenAudioDevice(record), true);
    (void)opened;
    return record;
}
