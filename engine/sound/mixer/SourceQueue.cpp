// Queueing a buffer on a source: its samples are converted to 48000 Hz float
// right away and written into the source's ring, which the block mix drains.

#include "sound/mixer/MixerState.h"

#include "sound/decoders/FFmpegFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

AVChannelLayout LayoutOf(const TFFmpegUtilFunctions& ffmpeg, int channels) {
    AVChannelLayout layout{};
    ffmpeg.av_channel_layout_from_mask(&layout, channels == 1 ? AV_CH_FRONT_CENTER : AV_CH_LAYOUT_STEREO);
    return layout;
}

AVSampleFormat FormatOf(int bytesPerSample) {
    return bytesPerSample == 2 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT;
}

// The converter to the mixer's rate; null when libswresample refuses the
// shape or the rate, or cannot be opened: the source then stays silent.
SwrContext* MakeConverter(const AudioBuffer& buffer) {
    const TFFmpegUtilFunctions* ffmpeg = FFmpegUtil();
    if (ffmpeg == nullptr) return nullptr;
    AVChannelLayout layout = LayoutOf(*ffmpeg, buffer.channels);
    SwrContext* converter = nullptr;
    if (!ResampledRate(buffer.frequency)) return nullptr;
    if (ffmpeg->swr_alloc_set_opts2(&converter, &layout, AV_SAMPLE_FMT_FLT, kMixerRate, &layout,
                                    FormatOf(buffer.bytesPerSample), buffer.frequency, 0, nullptr) < 0 ||
        ffmpeg->swr_init(converter) < 0)
        ffmpeg->swr_free(&converter);
    return converter;
}

// The first buffer with data fixes the source's rate, channels and ring size.
void ShapeSource(AudioSource& source, const AudioBuffer& buffer) {
    source.rate = buffer.frequency;
    source.channels = buffer.channels;
    source.inputBytesPerSample = buffer.bytesPerSample;
    if (source.converter != nullptr) FFmpegUtil()->swr_free(&source.converter);
    if (buffer.frequency != kMixerRate) source.converter = MakeConverter(buffer);
    const float x = static_cast<float>(kMixerRate) / static_cast<float>(buffer.frequency) *
                    static_cast<float>(buffer.size);
    source.bufferSize48k = static_cast<int32_t>(x);
    source.capacity = static_cast<int32_t>(x * 10.0f);
    source.ring.assign(static_cast<size_t>(std::max(source.capacity, 0)), 0);
    source.available = 0;
    source.readPosition = source.writePosition = 0;
}

// The bytes to store: the buffer's own at 48000 Hz, else converted ones. The
// frames are counted in the converter's input format, so a later buffer of
// another format is never read past its end.
const uint8_t* ConvertedBytes(AudioSource& source, const AudioBuffer& buffer, int32_t& bytes) {
    if (source.rate == kMixerRate) {
        bytes = buffer.size;
        return static_cast<const uint8_t*>(buffer.data);
    }
    bytes = 0;
    if (source.converter == nullptr) return nullptr;
    const int inFrames = buffer.size / source.channels / source.inputBytesPerSample;
    uint8_t* out = ConversionBuffer();
    const uint8_t* in = static_cast<const uint8_t*>(buffer.data);
    const int converted = FFmpegUtil()->swr_convert(source.converter, &out,
                                                    kConversionBytes / source.channels / 4, &in, inFrames);
    if (converted > 0) bytes = converted * source.channels * 4;
    return out;
}

void WriteRing(AudioSource& source, const uint8_t* bytes, int32_t count) {
    std::lock_guard<std::mutex> lock(source.ringMutex);
    if (count > source.capacity - source.available) {
        std::fputs("EEROR\n", stdout);
        return;
    }
    const uint32_t first = std::min<uint32_t>(count, source.capacity - source.writePosition);
    std::memcpy(source.ring.data() + source.writePosition, bytes, first);
    std::memcpy(source.ring.data(), bytes + first, count - first);
    source.available += count;
    source.writePosition = (source.writePosition + count) % source.capacity;
}

} // namespace

void QueueBuffer(AudioSource& source, int32_t bufferId) {
    source.queue.push_back(bufferId - 1);
    const AudioBuffer* buffer = Mixer().buffers.Find(bufferId);
    if (buffer == nullptr || buffer->frequency <= 0 || buffer->data == nullptr || buffer->size <= 0) return;
    // A buffer of an unknown format would give the source no channels.
    if (buffer->channels == 0 || buffer->bytesPerSample == 0) return;
    if (source.channels == 0) ShapeSource(source, *buffer);
    if (source.capacity <= 0) return;
    int32_t bytes = 0;
    const uint8_t* converted = ConvertedBytes(source, *buffer, bytes);
    if (converted != nullptr && bytes > 0) WriteRing(source, converted, bytes);
}
