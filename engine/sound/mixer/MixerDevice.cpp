// The mixer's output: one SDL 2 audio device (48000 Hz, stereo float) whose
// callback pulls whole mixed blocks. SDL 2 has no device streams, so a request
// that ends inside a block keeps the rest of that block for the next call.

#include "sound/mixer/AlMixer.h"
#include "sound/mixer/MixerState.h"
#include "sound/mixer/SdlAudioFunctions.h"

#include <algorithm>
#include <cstring>

namespace {

SDL_AudioDeviceID outputDevice = 0;
int outputFrames = 0; // of the device's buffer
bool audioSubsystemOurs = false;

// Touched only by the device's callback thread (or a caller standing in for
// it while no device runs).
struct CarryBlock {
    alignas(16) float samples[kMixBlockFrames * 2];
    int offset = kMixBlockBytes; // bytes already handed out
};
CarryBlock carry;

// Changed only while the device's callback is held off (SDL's device lock).
MixerOutputTap outputTap = nullptr;
void* outputTapUser = nullptr;

} // namespace

int32_t alcOpenDevice(const char*) {
    return 1;
}

int32_t alcCreateContext(int32_t, const int32_t*) {
    const TSdlAudioFunctions* sdl = SdlAudio();
    if (sdl == nullptr) return 0;
    if (sdl->SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        audioSubsystemOurs = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kMixerRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = [](void* user, Uint8* stream, int len) { AudioStreamCallback(user, stream, len); };
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = sdl->SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        if (audioSubsystemOurs) sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystemOurs = false;
        return 0;
    }
    {
        TMutexLocker lock(&AudioMutex);
        outputDevice = device;
        outputFrames = obtained.samples;
    }
    sdl->SDL_PauseAudioDevice(device, 0);
    return 1;
}

bool alcMakeContextCurrent(int32_t) {
    return true;
}

// Closing waits for the device's thread, whose callback takes AudioMutex: the
// mutex must not be held here.
void alcDestroyContext(int32_t) {
    SDL_AudioDeviceID device = 0;
    {
        TMutexLocker lock(&AudioMutex);
        std::swap(device, outputDevice);
        outputFrames = 0;
    }
    // A device or our subsystem was opened through the library's table.
    if (device != 0) SdlAudio()->SDL_CloseAudioDevice(device);
    if (audioSubsystemOurs) SdlAudio()->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystemOurs = false;
}

double MixerOutputSeconds() {
    TMutexLocker lock(&AudioMutex);
    return outputDevice != 0 ? double(outputFrames) / kMixerRate : 0.0;
}

bool alcCloseDevice(int32_t) {
    return true;
}

void AudioStreamCallback(void*, uint8_t* stream, int len) {
    while (len > 0) {
        if (carry.offset == kMixBlockBytes) {
            MixAudioBlock(carry.samples);
            carry.offset = 0;
            if (outputTap != nullptr) outputTap(carry.samples, kMixBlockFrames, outputTapUser);
        }
        const int n = std::min(len, kMixBlockBytes - carry.offset);
        std::memcpy(stream, reinterpret_cast<const uint8_t*>(carry.samples) + carry.offset, n);
        carry.offset += n;
        stream += n;
        len -= n;
    }
}

void SetMixerOutputTap(MixerOutputTap tap, void* user) {
    SDL_AudioDeviceID device = 0;
    {
        TMutexLocker lock(&AudioMutex);
        device = outputDevice;
    }
    if (device != 0) SdlAudio()->SDL_LockAudioDevice(device);
    outputTap = tap;
    outputTapUser = user;
    if (device != 0) SdlAudio()->SDL_UnlockAudioDevice(device);
}
