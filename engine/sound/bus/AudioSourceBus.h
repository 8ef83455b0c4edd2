#pragma once

// The leaf that plays one sound file: the file's bytes from the sound cache,
// its own decoder over them, looping by rewinding the decoder.

#include "sound/bus/StreamingBus.h"
#include "sound/decoders/AudioDataSource.h"

#include <memory>
#include <string>

class TMemoryFile;

namespace soundengine {

class AudioSourceBus final : public StreamingBus {
public:
    AudioSourceBus() : StreamingBus(kSourceBus) {}
    ~AudioSourceBus() override;

    std::unique_ptr<AudioBus> Clone() const override;
    // Seeks the decoder (milliseconds).
    void Start(double seconds) override;
    std::string GetInfo() const override;
    bool HasGenerator() const override { return false; }

    // For a fresh bus: takes the file from the cache and a decoder over it;
    // the decoder's rate, or 0 without one.
    int SetSource(const std::string& sourcePath);
    // n interleaved samples as floats, looping as the bus says; what is
    // missing at the end is zero. The count delivered.
    int ReadSamples(float* dst, int n);
    // The decoder's own 16-bit bytes, looping the same way, without zeros.
    int ReadSamples16(void* dst, int bytes);

    std::unique_ptr<AudioDataSource> decoder;
    TMemoryFile* cacheEntry = nullptr; // one use held
    std::string path;

protected:
    bool HasInput() const override { return decoder != nullptr; }
    int InputChannels() const override { return decoder->channels; }
    int ReadInput(float* dst, int n) override { return ReadSamples(dst, n); }

private:
    bool MayLoop() const { return looping && (loops == 0 || loopsDone < loops); }
    void Rewind();
    // The looping reads of raw bytes both readers share; false on an error.
    template <class Take>
    bool ReadLooping(int bytes, Take take);
};

} // namespace soundengine
