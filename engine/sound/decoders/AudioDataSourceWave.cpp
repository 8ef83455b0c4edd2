#include "sound/decoders/AudioDataSourceWave.h"

#include "platform/Log.h"
#include "sound/decoders/Downmix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace soundengine {

namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void LogError(const wchar_t* message) {
    if (GetLogLevel() >= 0) Log(0, L"%s", message);
}

// The offset of the first chunk of that id from offset on whose header lies
// inside the data; -1 when the walk leaves the data. Chunks follow each other
// without padding.
int64_t FindChunk(const uint8_t* bytes, int64_t size, int64_t offset, const char* id) {
    while (offset + 8 <= size) {
        if (std::memcmp(bytes + offset, id, 4) == 0) return offset;
        offset += 8 + int64_t(Le32(bytes + offset + 4));
    }
    return -1;
}

// The format tags a wave file names, directly or in the extensible format's
// sub-format.
constexpr int kTagInteger = 1;
constexpr int kTagFloat = 3;
constexpr int kTagALaw = 6;
constexpr int kTagMuLaw = 7;
constexpr int kTagExtensible = 0xFFFE;

struct WaveEncoding {
    bool known = false;
    AudioDataSourceWave::Samples samples = AudioDataSourceWave::Samples::kInteger;
    uint32_t channelMask = 0;
};

// The tag of an extensible format's sub-format GUID; -1 when the GUID is not
// one of the wave tags (their GUIDs differ only in the first two bytes).
int SubFormatTag(const uint8_t* guid) {
    static const uint8_t kTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    return std::memcmp(guid + 2, kTail, sizeof(kTail)) == 0 ? Le16(guid) : -1;
}

// What the samples are, or unknown (with a log line) for an encoding this
// reader does not decode: it would otherwise play as noise or as silence.
WaveEncoding ReadEncoding(const uint8_t* format, uint32_t formatSize) {
    WaveEncoding encoding;
    int tag = Le16(format);
    if (tag == kTagExtensible) {
        if (formatSize < 40 || Le16(format + 16) < 22) {
            LogError(L"Error: wave format chunk too short\n");
            return encoding;
        }
        encoding.channelMask = Le32(format + 20);
        tag = SubFormatTag(format + 24);
    }
    const int bits = Le16(format + 14);
    using Samples = AudioDataSourceWave::Samples;
    if (tag == kTagInteger && bits <= 32) {
        encoding.known = true;
    } else if (tag == kTagFloat && bits == 32) {
        encoding.known = true;
        encoding.samples = Samples::kFloat;
    } else if ((tag == kTagALaw || tag == kTagMuLaw) && bits == 8) {
        encoding.known = true;
        encoding.samples = tag == kTagALaw ? Samples::kALaw : Samples::kMuLaw;
    } else if (tag == kTagFloat && bits == 64) {
        LogError(L"Error: 64-bit float wave files are not supported\n");
    } else if (GetLogLevel() >= 0) {
        Log(0, L"Error: unsupported wave format %d with %d-bit samples\n", tag, bits);
    }
    return encoding;
}

// The downmix role of a speaker bit of the channel mask: the front, side and
// back speakers of each height by their side, the rest dropped.
char SpeakerRole(int bit) {
    static const char kRoles[] = "LRCXlrLRBlrCLCRlBr";
    return bit < int(sizeof(kRoles)) - 1 ? kRoles[bit] : '-';
}

// G.711 expansion to 16 bits, as the standard's tables give it.
int16_t ALawSample(uint8_t code) {
    code ^= 0x55;
    const int segment = (code & 0x70) >> 4;
    int value = (code & 0x0F) << 4 | 8;
    if (segment > 0) value = (value + 0x100) << (segment - 1);
    return static_cast<int16_t>(code & 0x80 ? value : -value);
}

int16_t MuLawSample(uint8_t code) {
    code = static_cast<uint8_t>(~code);
    const int value = (((code & 0x0F) << 3) + 0x84) << ((code & 0x70) >> 4);
    return static_cast<int16_t>(code & 0x80 ? 0x84 - value : value - 0x84);
}

} // namespace

bool AudioDataSourceWave::Open(const uint8_t* bytes, int64_t size) {
    if (size < 30) return false;
    if (std::memcmp(bytes, "RIFF", 4) != 0) {
        LogError(L"Error: not a RIFF file\n");
        return false;
    }
    if (std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        LogError(L"Error: RIFF file but not a wave file\n");
        return false;
    }
    const int64_t fmt = FindChunk(bytes, size, 12, "fmt ");
    if (fmt < 0) return false;
    // The fields read below are the first 16 bytes of the format chunk, and
    // the 40 of the extensible format.
    const uint32_t formatSize = Le32(bytes + fmt + 4);
    if (formatSize < 16 || fmt + 8 + std::min<int64_t>(formatSize, 40) > size) {
        LogError(L"Error: wave format chunk too short\n");
        return false;
    }
    const uint8_t* format = bytes + fmt + 8;
    const int count = Le16(format + 2);
    const uint32_t rate = Le32(format + 4);
    const int bits = Le16(format + 14);
    const WaveEncoding encoding = ReadEncoding(format, formatSize);
    if (!encoding.known) return false;
    if (count == 0 || rate == 0 || rate > 0x7FFFFFFF || bits < 8) {
        LogError(L"Error: wave file without channels, sample rate or sample size\n");
        return false;
    }
    const int64_t chunk = FindChunk(bytes, size, fmt + 8 + int64_t(formatSize), "data");
    if (chunk < 0) return false;
    position = 0;
    sampleRate = static_cast<int>(rate);
    dataSize = std::min<int64_t>(Le32(bytes + chunk + 4), size - (chunk + 8));
    data = bytes + chunk + 8;
    samples = encoding.samples;
    fileChannels = count;
    bytesPerSample = (bits + 7) / 8;
    formatCode = AudioFormatCode(count, bytesPerSample);
    downmix = ChooseDownmix(count, encoding.channelMask);
    channels = downmix != nullptr ? 2 : count;
    return true;
}

// The channel roles of the mask's lowest set bits, one per channel in the
// file's order; channels the mask leaves out are dropped. The layout of the
// count when the mask names no channel.
const char* AudioDataSourceWave::ChooseDownmix(int count, uint32_t mask) {
    const char* fixed = WaveChannelLayout(count);
    if (fixed == nullptr || mask == 0) return fixed;
    int c = 0;
    for (int bit = 0; bit < 32 && c < count; ++bit)
        if (mask & 1u << bit) maskLayout[c++] = SpeakerRole(bit);
    while (c < count)
        maskLayout[c++] = '-';
    maskLayout[c] = '\0';
    return maskLayout;
}

int16_t AudioDataSourceWave::SampleAt(int64_t offset) const {
    const uint8_t* p = data + offset;
    if (samples == Samples::kALaw) return ALawSample(p[0]);
    if (samples == Samples::kMuLaw) return MuLawSample(p[0]);
    switch (bytesPerSample) {
    case 1:
        return static_cast<int16_t>((p[0] - 128) * 256);
    case 2:
        return static_cast<int16_t>(Le16(p));
    case 3:
        return static_cast<int16_t>(Le16(p + 1));
    default:
        break;
    }
    if (samples != Samples::kFloat) return static_cast<int16_t>(Le16(p + 2));
    float value;
    std::memcpy(&value, p, 4);
    // Samples beyond full scale are clamped, and a NaN is silence.
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

int AudioDataSourceWave::Read(void* dst, int size) {
    if (bytesPerSample < 1 || bytesPerSample > 4) return 0;
    auto* out = static_cast<int16_t*>(dst);
    if (downmix != nullptr) return ReadDownmixed(out, size);
    const int64_t left = std::max<int64_t>(dataSize - position, 0) / bytesPerSample;
    const int samples = static_cast<int>(std::min<int64_t>(size / 2, left));
    for (int i = 0; i < samples; ++i, position += bytesPerSample)
        out[i] = SampleAt(position);
    return samples * 2;
}

// Whole frames of the file become stereo frames of the output.
int AudioDataSourceWave::ReadDownmixed(int16_t* dst, int size) {
    const int64_t frameBytes = int64_t(fileChannels) * bytesPerSample;
    const int64_t left = std::max<int64_t>(dataSize - position, 0) / frameBytes;
    const int frames = static_cast<int>(std::min<int64_t>(size / 4, left));
    int16_t frame[8];
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < fileChannels; ++c, position += bytesPerSample)
            frame[c] = SampleAt(position);
        DownmixToStereo(frame, 1, downmix, dst + 2 * f);
    }
    return frames * 4;
}

void AudioDataSourceWave::Seek(int ms) {
    const int64_t frames = int64_t(sampleRate) * std::max(ms, 0) / 1000;
    position = int64_t(fileChannels) * frames * bytesPerSample;
}

int AudioDataSourceWave::GetPosition() {
    if (sampleRate == 0) return 0;
    return static_cast<int>(position * 1000 / sampleRate / fileChannels / bytesPerSample);
}

int AudioDataSourceWave::GetDuration() {
    if (sampleRate == 0) return 0;
    return static_cast<int>(dataSize * 1000 / sampleRate / fileChannels / bytesPerSample);
}

std::string AudioDataSourceWave::GetInfo() {
    static const char* const kSampleNames[] = {"Signed", "Float", "A-law", "mu-law"};
    if (sampleRate == 0) return std::string();
    const double seconds = GetDuration() / 1000.0;
    const int rate = seconds > 0 ? static_cast<int>(double(dataSize) / seconds / 1000 * 8) : 0;
    char text[160];
    std::snprintf(text, sizeof(text), "WAV %d-Bit %s %dHz Channels:%d %.2fs %dkb/s", bytesPerSample * 8,
                  kSampleNames[int(samples)], sampleRate, fileChannels, seconds, rate);
    return text;
}

} // namespace soundengine
