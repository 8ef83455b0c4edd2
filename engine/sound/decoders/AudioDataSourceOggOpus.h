#pragma once

// Ogg Opus through opusfile, always at 48000 Hz. Files of four, six, seven or
// eight channels are delivered as stereo (opusfile's own downmix).

#include "sound/decoders/AudioDataSource.h"

struct OggOpusFile;

namespace soundengine {

class AudioDataSourceOggOpus final : public AudioDataSource {
public:
    ~AudioDataSourceOggOpus() override;
    bool Open(const uint8_t* bytes, int64_t size) override;
    void Seek(int ms) override;
    int GetPosition() override;
    int GetDuration() override;
    int Read(void* dst, int size) override;
    std::string GetInfo() override;

private:
    OggOpusFile* file = nullptr;
    int fileChannels = 0;
};

} // namespace soundengine
