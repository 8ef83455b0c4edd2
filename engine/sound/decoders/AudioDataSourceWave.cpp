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
    // The fields read below are the first 16 bytes of the format chunk.
    if (Le32(bytes + fmt + 4) < 16 || fmt + 8 + 16 > size) {
        LogError(L"Error: wave format chunk too short\n");
        return false;
    }
    const uint8_t* format = bytes + fmt + 8;
    const int tag = Le16(format);
    const int count = Le16(format + 2);
    const uint32_t rate = Le32(format + 4);
    const int bits = Le16(format + 14);
    if (count == 0 || rate == 0 || rate > 0x7FFFFFFF || bits < 8) {
        LogError(L"Error: wave file without channels, sample rate or sample size\n");
        return false;
    }
    const int64_t chunk = FindChunk(bytes, size, fmt + 8 + int64_t(Le32(bytes + fmt + 4)), "data");
    if (chunk < 0) return false;
    position = 0;
    sampleRate = static_cast<int>(rate);
    dataSize = std::min<int64_t>(Le32(bytes + chunk + 4), size - (chunk + 8));
    data = bytes + chunk + 8;
    isFloat = tag == 3;
    fileChannels = count;
    bytesPerSample = bits / 8;
    formatCode = AudioFormatCode(count, bytesPerSample);
    downmix = WaveChannelLayout(count);
    channels = downmix != nullptr ? 2 : count;
    return true;
}

int16_t AudioDataSourceWave::SampleAt(int64_t offset) const {
    const uint8_t* p = data + offset;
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
    if (!isFloat) return static_cast<int16_t>(Le16(p + 2));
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
    if (sampleRate == 0) return std::string();
    const double seconds = GetDuration() / 1000.0;
    const int rate = seconds > 0 ? static_cast<int>(double(dataSize) / seconds / 1000 * 8) : 0;
    char text[160];
    std::snprintf(text, sizeof(text), "WAV %d-Bit %s %dHz Channels:%d %.2fs %dkb/s", bytesPerSample * 8,
                  isFloat ? "Float" : "Signed", sampleRate, fileChannels, seconds, rate);
    return text;
}

} // namespace soundengine
