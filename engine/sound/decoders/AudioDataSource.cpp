/*
 * Picks a decoder by the first bytes of a sound held in memory, opens it and hands it over only
 * when Open succeeds. The waveform analysis builds on this: it loads a file, gets a decoder from
 * the same factory and passes what it reads, chunk by chunk, to the summary of peaks and loudness.
 * The decoder reads straight from the caller's bytes, so these must stay in place for as long as
 * it lives.
 */
#include "sound/decoders/AudioDataSource.h"

#include "files/ComposedFileRegistry.h"
#include "files/TMemoryFile.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "sound/decoders/AudioDataSourceFFMPEG.h"
#include "sound/decoders/AudioDataSourceOggOpus.h"
#include "sound/decoders/AudioDataSourceOggVorbis.h"
#include "sound/decoders/AudioDataSourceWave.h"
#include "sound/mixer/AlMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace soundengine {

namespace {

bool StartsWith(const uint8_t* bytes, int64_t size, const char* magic) {
    return size >= 4 && std::memcmp(bytes, magic, 4) == 0;
}

// Ogg Opus has "OpusHead" where the first page's payload begins.
std::unique_ptr<AudioDataSource> ChooseDecoder(const uint8_t* bytes, int64_t size) {
    if (StartsWith(bytes, size, "OggS")) {
        // An Ogg page header takes 27 bytes plus one per segment, so the payload of a first page
        // with one segment starts at offset 28. The size test keeps that read inside the data.
        if (size > 28 && bytes[28] == 'O') return std::make_unique<AudioDataSourceOggOpus>();
        return std::make_unique<AudioDataSourceOggVorbis>();
    }
    if (StartsWith(bytes, size, "RIFF")) return std::make_unique<AudioDataSourceWave>();
    return std::make_unique<AudioDataSourceFFMPEG>();
}

bool PeakFileExists(const wxString& path) {
    wxString peaks = NormalizePathCopy(path);
    peaks.Replace(wxString(L"\\"), wxString(L"/"));
    // The suffix goes after the old extension: for hit.wav the file looked for is hit.wav.pk.
    wxFileName::SetExt(peaks, wxFileName::GetExt(peaks) + L".pk");
    return wxFileName::FileExists(peaks);
}

// One peak pair and one loudness per 64 frames, of the left channel of a
// stereo file.
void Summarise(const int16_t* samples, int count, int channels, std::vector<int16_t>& peaks,
               std::vector<int16_t>& loudness) {
    // Every 128 interleaved samples give one entry: of a stereo sound the
    // left channel of its 64 frames, of a mono sound the first 64 samples,
    // so that a second is rate × channels / 64 peak entries either way.
    const int stride = channels == 2 ? 2 : 1;
    // Samples after the last whole block of the call give no entry: 300 samples make two entries.
    for (int block = 0; block + 128 <= count; block += 128) {
        int largest = 0, smallest = 0;
        int64_t squares = 0;
        for (int i = 0; i < 64; ++i) {
            const int v = samples[block + i * stride];
            largest = std::max(largest, v);
            smallest = std::min(smallest, v);
            squares += int64_t(v) * v;
        }
        // The square root raises quiet peaks so that they stay visible: 8192 becomes 16383. A
        // lowest sample of -32768 gives just under 32767.5 in size, which truncates to -32767 and
        // still fits.
        peaks.push_back(static_cast<int16_t>(std::sqrt(largest / 32767.0) * 32767));
        peaks.push_back(static_cast<int16_t>(-std::sqrt(-smallest / 32767.0) * 32767));
        // This is the square root of the RMS value: a block of constant 10000 gives 100, and full
        // scale gives 181.
        loudness.push_back(static_cast<int16_t>(std::sqrt(std::sqrt(double(squares / 64)))));
    }
}

} // namespace

int AudioFormatCode(int channels, int bytesPerSample) {
    switch (channels) {
    case 1:
        return bytesPerSample == 4 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_MONO16;
    case 2:
        return bytesPerSample == 4 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_STEREO16;
    case 4:
        // From four channels up the 16-bit format is used whatever bytesPerSample says, and its
        // number is asked for by name at run time.
        return alGetEnumValue("AL_FORMAT_QUAD16");
    case 6:
        return alGetEnumValue("AL_FORMAT_51CHN16");
    case 7:
        return alGetEnumValue("AL_FORMAT_61CHN16");
    case 8:
        return alGetEnumValue("AL_FORMAT_71CHN16");
    default:
        return -1;
    }
}

std::unique_ptr<AudioDataSource> CreateAudioDataSource(const uint8_t* bytes, int64_t size) {
    if (bytes == nullptr || size <= 0) return nullptr;
    std::unique_ptr<AudioDataSource> source = ChooseDecoder(bytes, size);
    // A refused decoder is destroyed here, so its destructor must cope with an Open that stopped
    // halfway.
    if (!source->Open(bytes, size)) return nullptr;
    return source;
}

bool AnalyseWaveform(const wxString& path, std::vector<int16_t>& peaks, std::vector<int16_t>& loudness, int& rate,
                     int& channels, int& duration) {
    // Cleared before the first return, so a false result leaves both lists empty; rate, channels
    // and duration are then untouched.
    peaks.clear();
    loudness.clear();
    if (PeakFileExists(path)) return false;
    TMemoryFile file;
    if (!ReadFileToMemory(file, path) || file.GetSize() == 0) return false;
    // Declared after the file, so it is destroyed before the buffer it reads from.
    std::unique_ptr<AudioDataSource> source = CreateAudioDataSource(file.GetBuffer(), file.GetSize());
    if (!source) return false;
    rate = source->sampleRate;
    channels = source->channels;
    duration = source->GetDuration();
    int16_t samples[8196 / 2];
    // Read counts bytes, two per sample.
    for (int got; (got = source->Read(samples, sizeof(samples))) > 0;)
        if (got / 2 >= 128) Summarise(samples, got / 2, channels, peaks, loudness);
    return true;
}

} // namespace soundengine
