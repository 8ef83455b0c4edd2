#pragma once

// RIFF/WAVE read directly: 8-bit unsigned, 16-bit, 24-bit and 32-bit integer,
// 32-bit float and 8-bit A-law and mu-law samples, each made one 16-bit
// sample; the extensible format's sub-format names which. Files of three to
// eight channels are delivered as stereo, mixed by the roles of the
// extensible format's channel mask when it has one. Any other encoding (64-bit
// float among them) is refused at open.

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

    enum class Samples { kInteger, kFloat, kALaw, kMuLaw };
    Samples samples = Samples::kInteger;

private:
    const char* ChooseDownmix(int count, uint32_t mask);
    int16_t SampleAt(int64_t offset) const;
    int ReadDownmixed(int16_t* dst, int size);

    int fileChannels = 0; // channels of the data chunk's frames
    const char* downmix = nullptr;
    char maskLayout[9] = {}; // the downmix's roles taken from a channel mask
};

} // namespace soundengine
