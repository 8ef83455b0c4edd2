#pragma once

// RIFF/WAVE read directly: 8-bit unsigned, 16-bit, 24-bit and 32-bit integer
// and 32-bit float samples, each made one 16-bit sample. Files of three to
// eight channels are delivered as stereo.

#include "sound/decoders/AudioDataSource.h"

namespace soundengine {

class AudioDataSourceWave final : public AudioDataSource {
public:
    bool Open(const uint8_t* bytes, int64_t size) override;
    void Seek(int ms) override;
    int GetPosition() override;
    int GetDuration() override;
    int Read(void* dst, int size) override;
    std::string GetInfo() override;

    bool isFloat = false;

private:
    int16_t SampleAt(int64_t offset) const;
    int ReadDownmixed(int16_t* dst, int size);

    int fileChannels = 0; // channels of the data chunk's frames
    const char* downmix = nullptr;
};

} // namespace soundengine
