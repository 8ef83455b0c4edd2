#pragma once

// The mixer's device for the whole process: opened by the first
// GetAudioDevice (up to three attempts, 200 ms apart) and closed at exit.
// Without a context the game runs silent: sounds are still made and stepped.

#include <cstdint>

struct AudioDevice {
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int32_t device = 0;
    int32_t context = 0;
};

AudioDevice& GetAudioDevice();
void OpenAudioDevice(AudioDevice& record);
void CloseAudioDevice(AudioDevice& record);
