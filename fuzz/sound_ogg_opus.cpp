// Untrusted Ogg Opus sound files through their decoder.

#include "SoundFuzzInput.h"
#include "sound/decoders/AudioDataSourceOggOpus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDecoder(std::make_unique<soundengine::AudioDataSourceOggOpus>(), data, size);
    return 0;
}
