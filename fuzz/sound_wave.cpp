// Untrusted RIFF/WAVE sound files through their decoder.

#include "SoundFuzzInput.h"
#include "sound/decoders/AudioDataSourceWave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDecoder(std::make_unique<soundengine::AudioDataSourceWave>(), data, size);
    return 0;
}
