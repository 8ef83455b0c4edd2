/*
 * Decodes Ogg Opus held in memory through one opusfile handle, which Open creates and the
 * destructor frees. Open also settles the output shape that Read must match. The play position
 * lives inside the handle, so Seek moves it and GetPosition asks for it there.
 */
#include "sound/decoders/AudioDataSourceOggOpus.h"

#include "platform/Log.h"

#include <opus/opusfile.h>

#include <cstdio>

namespace soundengine {

AudioDataSourceOggOpus::~AudioDataSourceOggOpus() {
    if (file != nullptr) op_free(file);
}

bool AudioDataSourceOggOpus::Open(const uint8_t* bytes, int64_t size) {
    data = bytes;
    dataSize = size;
    position = 0;
    int error = 0;
    // opusfile reads from these bytes without copying them, so they must outlive the handle.
    file = op_open_memory(bytes, static_cast<size_t>(size), &error);
    if (file == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"Ogg/Opus failed");
        return false;
    }
    fileChannels = op_channel_count(file, -1);
    switch (fileChannels) {
    case 1:
    case 2:
        formatCode = fileChannels == 1 ? 0x1101 : 0x1103;
        break;
    case 4:
    case 6:
    case 7:
    case 8:
        formatCode = AudioFormatCode(fileChannels, 2);
        break;
    default:
        formatCode = -1;
        if (GetLogLevel() >= 0) Log(0, L"File contained more channels than we support (%d).\n", fileChannels);
        // The handle stays set after this refusal and is freed by the destructor.
        return false;
    }
    // Must agree with Read, which takes the stereo downmix on the same test, more than two
    // channels.
    channels = fileChannels > 2 ? 2 : fileChannels;
    sampleRate = 48000;
    bytesPerSample = 2;
    return true;
}

int AudioDataSourceOggOpus::Read(void* dst, int size) {
    if (file == nullptr) return 0;
    auto* out = static_cast<opus_int16*>(dst);
    int written = 0;
    while (written < size) {
        // Room counts 16-bit values over all channels, not bytes; less than one frame of it ends
        // the loop.
        const int room = (size - written) / 2;
        if (room < channels) break;
        opus_int16* at = out + written / 2;
        const int got = fileChannels > 2 ? op_read_stereo(file, at, room) : op_read(file, at, room, nullptr);
        if (got < 0) {
            if (GetLogLevel() >= 0) Log(0, L"Ogg/Opus decode error: Error %d ()\n", got);
            return got;
        }
        if (got == 0) break;
        // got is samples per channel: 960 in stereo advance written by 960 * 2 * 2 = 3840 bytes.
        written += got * channels * 2;
    }
    return written;
}

void AudioDataSourceOggOpus::Seek(int ms) {
    // At 48000 Hz a millisecond is 48 samples per channel.
    if (file != nullptr) op_pcm_seek(file, int64_t(ms) * 48);
}

int AudioDataSourceOggOpus::GetPosition() {
    return file != nullptr ? static_cast<int>(op_pcm_tell(file) / 48) : 0;
}

int AudioDataSourceOggOpus::GetDuration() {
    return file != nullptr ? static_cast<int>(op_pcm_total(file, 0) / 48) : 1;
}

std::string AudioDataSourceOggOpus::GetInfo() {
    if (file == nullptr) return std::string();
    char text[160];
    std::snprintf(text, sizeof(text), "OGG Opus %dHz %d Channels %.2fs Bitrate: %dkb/s", sampleRate, fileChannels,
                  GetDuration() / 1000.0, static_cast<int>(op_bitrate(file, 0) / 1000));
    return text;
}

} // namespace soundengine
