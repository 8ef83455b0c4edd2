#pragma once

// Ogg Vorbis through vorbisfile over the bytes in memory. Files of four, six,
// seven or eight channels are delivered as stereo.

#include "sound/decoders/AudioDataSource.h"

#include <memory>
#include <vector>

struct OggVorbis_File;

namespace soundengine {

class AudioDataSourceOggVorbis final : public AudioDataSource {
public:
    AudioDataSourceOggVorbis();
    ~AudioDataSourceOggVorbis() override;
    bool Open(const uint8_t* bytes, int64_t size) override;
    void Seek(int ms) override;
    int GetPosition() override;
    int GetDuration() override;
    int Read(void* dst, int size) override;
    std::string GetInfo() override;

private:
    int ReadFile(char* dst, int size);

    std::unique_ptr<OggVorbis_File> file;
    bool opened = false;
    int fileChannels = 0;
    const char* downmix = nullptr;
    std::vector<int16_t> frames; // the file's frames before the downmix
};

} // namespace soundengine
