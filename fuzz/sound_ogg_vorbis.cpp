// Untrusted Ogg Vorbis sound files through their decoder.

#include "SoundFuzzInput.h"
#include "sound/decoders/AudioDataSourceOggVorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDecoder(std::make_unique<soundengine::AudioDataSourceOggVorbis>(), data, size);
    return 0;
}
