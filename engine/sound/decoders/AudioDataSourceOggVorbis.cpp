/*
 * Decodes Ogg Vorbis from memory by giving vorbisfile four callbacks that treat the source's data,
 * dataSize and position as a file. Open connects them and picks the output shape; Read then either
 * passes decoded samples straight through or collects whole frames and mixes them to stereo. Here
 * position is a byte offset into the compressed data, so the play time comes from vorbisfile
 * instead. The opened flag guards every later call into the library.
 */
#include "sound/decoders/AudioDataSourceOggVorbis.h"

#include "platform/Log.h"
#include "sound/decoders/Downmix.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace soundengine {

namespace {

AudioDataSourceOggVorbis* VorbisSource(void* user) {
    return static_cast<AudioDataSourceOggVorbis*>(user);
}

// Like fread, returns whole items, not bytes: with size 1, count 4096 and 100 bytes left it copies
// 100 and returns 100. Zero tells vorbisfile the data has ended.
size_t VorbisRead(void* ptr, size_t size, size_t count, void* user) {
    AudioDataSourceOggVorbis* source = VorbisSource(user);
    if (size == 0 || source->position >= source->dataSize) return 0;
    const size_t items = std::min<size_t>(count, size_t(source->dataSize - source->position) / size);
    std::memcpy(ptr, source->data + source->position, items * size);
    source->position += int64_t(items * size);
    return items;
}

// The position stays inside the data, so a read never starts outside it.
int VorbisSeek(void* user, ogg_int64_t offset, int whence) {
    AudioDataSourceOggVorbis* source = VorbisSource(user);
    if (source == nullptr) return -1;
    int64_t target = offset;
    if (whence == SEEK_CUR) target = source->position + offset;
    if (whence == SEEK_END) target = source->dataSize + offset;
    source->position = std::clamp<int64_t>(target, 0, source->dataSize);
    return 0;
}

// Nothing to release: the source does not own the bytes.
int VorbisClose(void*) {
    return 1;
}

long VorbisTell(void* user) {
    return static_cast<long>(VorbisSource(user)->position);
}

int VorbisFormatCode(int channels) {
    if (channels == 1) return 0x1101;
    if (channels == 2) return 0x1103;
    return AudioFormatCode(channels, 2);
}

} // namespace

AudioDataSourceOggVorbis::AudioDataSourceOggVorbis() : file(std::make_unique<OggVorbis_File>()) {
    std::memset(file.get(), 0, sizeof(OggVorbis_File));
}

AudioDataSourceOggVorbis::~AudioDataSourceOggVorbis() {
    // Only after a successful open, since ov_open_callbacks cleans up after itself when it fails.
    if (opened) ov_clear(file.get());
}

bool AudioDataSourceOggVorbis::Open(const uint8_t* bytes, int64_t size) {
    data = bytes;
    dataSize = size;
    position = 0;
    bytesPerSample = 2;
    const ov_callbacks callbacks{VorbisRead, VorbisSeek, VorbisClose, VorbisTell};
    // The callbacks run during this call, so data, dataSize and position must be set before it.
    if (ov_open_callbacks(this, file.get(), nullptr, 0, callbacks) != 0) {
        if (GetLogLevel() >= 0) Log(0, L"Ogg/Vorbis failed");
        return false;
    }
    // Set before the checks below, so that the destructor also clears a file they refuse.
    opened = true;
    const vorbis_info* info = ov_info(file.get(), -1);
    fileChannels = info->channels;
    sampleRate = static_cast<int>(info->rate);
    formatCode = VorbisFormatCode(fileChannels);
    if (formatCode == -1) {
        if (GetLogLevel() >= 0) Log(0, L"File contained more channels than we support (%d).\n", fileChannels);
        return false;
    }
    downmix = VorbisChannelLayout(fileChannels);
    channels = downmix != nullptr ? 2 : fileChannels;
    // GetPosition and GetDuration divide by the rate, so zero is refused here.
    return sampleRate > 0;
}

// ov_read hands out at most one packet's worth per call, so this loops until dst is full, the
// stream ends or an error comes back as a negative code.
int AudioDataSourceOggVorbis::ReadFile(char* dst, int size) {
    int written = 0;
    while (written < size) {
        int section = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
        const long got = ov_read(file.get(), dst + written, size - written, 0, 2, 1, &section);
        if (got < 0) return static_cast<int>(got);
        if (got == 0) break;
        written += static_cast<int>(got);
    }
    return written;
}

int AudioDataSourceOggVorbis::Read(void* dst, int size) {
    if (!opened) return 0;
    if (downmix == nullptr) return ReadFile(static_cast<char*>(dst), size);
    // A stereo output frame takes 4 bytes. For six channels and size 4096, wanted is 1024 frames,
    // 12288 bytes are read from the file and 4096 are returned.
    const int wanted = size / 4;
    frames.resize(size_t(wanted) * fileChannels);
    const int got = ReadFile(reinterpret_cast<char*>(frames.data()), wanted * fileChannels * 2);
    if (got <= 0) return got;
    const int whole = got / (fileChannels * 2);
    DownmixToStereo(frames.data(), whole, downmix, static_cast<int16_t*>(dst));
    return whole * 4;
}

void AudioDataSourceOggVorbis::Seek(int ms) {
    // The 64-bit product keeps long files from overflowing: 1500 ms at 44100 Hz gives sample
    // 66150.
    if (opened) ov_pcm_seek(file.get(), int64_t(ms) * sampleRate / 1000);
}

int AudioDataSourceOggVorbis::GetPosition() {
    return opened ? static_cast<int>(ov_pcm_tell(file.get()) * 1000 / sampleRate) : 0;
}

int AudioDataSourceOggVorbis::GetDuration() {
    return opened ? static_cast<int>(ov_pcm_total(file.get(), 0) * 1000 / sampleRate) : 1;
}

std::string AudioDataSourceOggVorbis::GetInfo() {
    if (!opened) return std::string();
    const vorbis_info* info = ov_info(file.get(), -1);
    char text[200];
    int n = std::snprintf(text, sizeof(text), "OGG Vorbis V%d %ldHz %d Channels %.2fs Bitrate: ", info->version,
                          info->rate, info->channels, GetDuration() / 1000.0);
    // Both branches append at n, the length written so far; without a nominal bitrate the upper
    // and lower bounds are shown.
    if (info->bitrate_nominal >= 1)
        std::snprintf(text + n, sizeof(text) - n, "%ldkb/s", info->bitrate_nominal / 1024);
    else
        std::snprintf(text + n, sizeof(text) - n, "VBR: %ldkb/s-%ldkb/s", info->bitrate_upper / 1024,
                      info->bitrate_lower / 1024);
    return text;
}

} // namespace soundengine
