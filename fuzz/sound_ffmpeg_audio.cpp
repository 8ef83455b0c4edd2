// Untrusted sound files of any other format through the FFmpeg decoder.

#include "SoundFuzzInput.h"
#include "sound/decoders/AudioDataSourceFFMPEG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDecoder(std::make_unique<soundengine::AudioDataSourceFFMPEG>(), data, size);
    return 0;
}
