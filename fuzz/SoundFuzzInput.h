// What the decoder harnesses share: one decoder over the input, its whole
// output read (up to a bound, since a few bytes may promise hours), a rewind
// and a second read, and its description.

#pragma once

#include "platform/Log.h"
#include "sound/decoders/AudioDataSource.h"

#include <cstdint>
#include <memory>

inline void FuzzDecoder(std::unique_ptr<soundengine::AudioDataSource> decoder, const uint8_t* data, size_t size) {
    SetLogLevel(-1);
    if (!decoder->Open(data, static_cast<int64_t>(size))) return;
    int16_t block[2048];
    for (int pass = 0; pass < 2; ++pass) {
        int total = 0;
        for (int got; total < (1 << 20) && (got = decoder->Read(block, sizeof(block))) > 0;)
            total += got;
        decoder->GetPosition();
        decoder->Seek(pass == 0 ? 0 : 100);
    }
    decoder->GetDuration();
    decoder->GetInfo();
}
