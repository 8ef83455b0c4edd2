#pragma once

// A decoder turns the whole bytes of one sound file, held in memory, into
// interleaved signed 16-bit little-endian samples of one or two channels. It
// does not own the bytes: they belong to the sound-cache entry of its bus and
// must outlive it. CreateAudioDataSource picks the decoder by the first bytes:
// Ogg Opus, Ogg Vorbis, RIFF/WAVE, anything else through FFmpeg.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxString;

namespace soundengine {

class AudioDataSource {
public:
    AudioDataSource() = default;
    virtual ~AudioDataSource() = default;
    AudioDataSource(const AudioDataSource&) = delete;
    AudioDataSource& operator=(const AudioDataSource&) = delete;

    // Logs why it refuses the data.
    virtual bool Open(const uint8_t* bytes, int64_t size) = 0;
    virtual void Seek(int ms) = 0;
    virtual int GetPosition() = 0;
    virtual int GetDuration() = 0;
    // Bytes written to dst (at most size), 0 at the end, negative on an error.
    virtual int Read(void* dst, int size) = 0;
    // One line describing the file; empty when not open.
    virtual std::string GetInfo() = 0;

    int64_t dataSize = 0;
    int64_t position = 0;
    int channels = 0; // of the samples Read delivers: 1 or 2
    int sampleRate = 0;
    int formatCode = 0;
    const uint8_t* data = nullptr;
    int bytesPerSample = 0;
};

// Null when no decoder accepts the data (the decoder logged why).
std::unique_ptr<AudioDataSource> CreateAudioDataSource(const uint8_t* bytes, int64_t size);

// The mixer's format for samples of that shape; -1 for an unsupported count.
int AudioFormatCode(int channels, int bytesPerSample);

// The editor's waveform: per block of 128 samples a peak pair and a loudness.
// False at once when a peak file (the path with ".pk" added to its
// extension) exists, or when the file cannot be read or decoded.
bool AnalyseWaveform(const wxString& path, std::vector<int16_t>& peaks, std::vector<int16_t>& loudness, int& rate,
                     int& channels, int& duration);

} // namespace soundengine
