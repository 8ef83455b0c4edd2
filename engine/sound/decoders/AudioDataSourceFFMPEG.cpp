/*
 * Decodes a sound in memory through FFmpeg and delivers it as interleaved 16-bit samples at 48000
 * Hz. FFmpeg fetches its input through two callbacks that share one cursor over the caller's
 * bytes. Read empties a byte buffer and calls Refill when it runs dry; Refill first takes what the
 * converter still holds, then has NextFrame decode a frame and ConvertFrame turn it into output.
 * Seek resets the decoder, the converter and the flags that these steps share, and may leave one
 * packet waiting for NextFrame. Open and the destructor hold the codec mutex.
 */
#include "sound/decoders/AudioDataSourceFFMPEG.h"

#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"
#include "sound/decoders/FFmpegCodecMutex.h"
#include "sound/decoders/FFmpegFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace soundengine {

namespace {

constexpr int kIoBufferBytes = 4096;
constexpr int kOutputRate = 48000;

// The pointer is the one Open gives to avio_alloc_context, so the source must stay at its address
// while the context lives.
AudioDataSourceFFMPEG* FfmpegSource(void* user) {
    return static_cast<AudioDataSourceFFMPEG*>(user);
}

int FfmpegRead(void* user, uint8_t* out, int size) {
    AudioDataSourceFFMPEG* source = FfmpegSource(user);
    if (source->position < 0) source->position = 0;
    const int64_t n = std::min<int64_t>(size, source->dataSize - source->position);
    // FFmpeg wants the end of the data told by this code, not by a count of 0.
    if (n <= 0) return AVERROR_EOF;
    std::memcpy(out, source->data + source->position, static_cast<size_t>(n));
    source->position += n;
    return static_cast<int>(n);
}

int64_t FfmpegSeek(void* user, int64_t offset, int whence) {
    AudioDataSourceFFMPEG* source = FfmpegSource(user);
    if (source == nullptr) return -1;
    // With this flag FFmpeg asks for the total size, and the cursor must not move.
    if (whence & AVSEEK_SIZE) return source->dataSize;
    // The force flag may be combined with the origin, so it is removed before the comparisons
    // below.
    whence &= ~AVSEEK_FORCE;
    int64_t target = offset;
    if (whence == SEEK_CUR) target = source->position + offset;
    if (whence == SEEK_END) target = source->dataSize + offset;
    // The cursor stays within 0 to dataSize: with 1000 bytes, 50 past the end becomes 1000, and
    // the next read reports the end.
    source->position = std::clamp<int64_t>(target, 0, source->dataSize);
    return source->position;
}

// A sound file names no other file: demuxers that would open one (playlists,
// concatenations) get nothing.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

void LogAt(int level, const wchar_t* message) {
    if (GetLogLevel() >= level) Log(level, L"%s", message);
}

wxString FormatName(int format) {
    const char* name = FFmpegUtil()->av_get_sample_fmt_name(static_cast<AVSampleFormat>(format));
    return wxString::FromCStr(name != nullptr ? name : "?");
}

} // namespace

// Also cleans up after a failed Open: the FFmpeg free functions accept pointers that are still
// null. The format goes before the I/O context it reads through.
AudioDataSourceFFMPEG::~AudioDataSourceFFMPEG() {
    // Nothing of FFmpeg's is made before Open found its libraries.
    if (!librariesOpen) return;
    const TFFmpegCodecFunctions& codecs = *FFmpegCodecs();
    const TFFmpegUtilFunctions& util = *FFmpegUtil();
    TMutexLocker lock(&FFmpegCodecMutex());
    util.av_frame_free(&frame);
    codecs.av_packet_free(&packet);
    codecs.avcodec_free_context(&codec);
    codecs.avformat_close_input(&format);
    // avio_context_free does not free the buffer, and FFmpeg may have replaced the one Open
    // allocated, so the current one is taken from the context.
    if (io != nullptr) util.av_freep(&io->buffer);
    codecs.avio_context_free(&io);
    util.swr_free(&resampler);
    util.av_channel_layout_uninit(&inputLayout);
}

// On failure, what has been made so far stays in the members for the destructor to free.
bool AudioDataSourceFFMPEG::Open(const uint8_t* bytes, int64_t size) {
    librariesOpen = FFmpegCodecs() != nullptr;
    if (!librariesOpen) return false;
    TMutexLocker lock(&FFmpegCodecMutex());
    data = bytes;
    dataSize = size;
    position = 0;
    streamIndex = 0;
    // FFmpeg may free or replace this buffer itself, so it has to come from its own allocator.
    auto* ioBuffer = static_cast<uint8_t*>(FFmpegUtil()->av_malloc(kIoBufferBytes));
    io = ioBuffer != nullptr ? FFmpegCodecs()->avio_alloc_context(ioBuffer, kIoBufferBytes, 0, this,
                                                                  FfmpegRead, nullptr, FfmpegSeek)
                             : nullptr;
    format = io != nullptr ? FFmpegCodecs()->avformat_alloc_context() : nullptr;
    if (format == nullptr) {
        // Without an I/O context nothing else owns the buffer, so it is freed here; otherwise the
        // destructor reaches it through io.
        if (io == nullptr) FFmpegUtil()->av_free(ioBuffer);
        LogAt(0, L"Could not allocate context (ffmpeg)");
        return false;
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = RefuseNestedOpen;
    // On failure this call frees the format and sets it to null, but leaves the custom I/O context
    // to its owner.
    if (FFmpegCodecs()->avformat_open_input(&format, "", nullptr, nullptr) < 0) {
        LogAt(1, L"avformat_open_input failed");
        return false;
    }
    // Reads ahead in the data to fill in codec parameters and the duration that some headers do
    // not give.
    FFmpegCodecs()->avformat_find_stream_info(format, nullptr);
    const int found = FFmpegCodecs()->av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (found < 0) {
        LogAt(1, L"no audio stream found");
        return false;
    }
    streamIndex = found;
    return OpenCodec();
}

bool AudioDataSourceFFMPEG::OpenCodec() {
    const AVCodecParameters* parameters = format->streams[streamIndex]->codecpar;
    const AVCodec* decoder = FFmpegCodecs()->avcodec_find_decoder(parameters->codec_id);
    codec = decoder != nullptr ? FFmpegCodecs()->avcodec_alloc_context3(decoder) : nullptr;
    if (codec == nullptr || FFmpegCodecs()->avcodec_parameters_to_context(codec, parameters) < 0) {
        LogAt(0, L"Codec not found");
        return false;
    }
    if (FFmpegCodecs()->avcodec_open2(codec, decoder, nullptr) < 0) {
        LogAt(0, L"Could not open codec");
        return false;
    }
    packet = FFmpegCodecs()->av_packet_alloc();
    // This is the rate after conversion, not that of the file: ConvertFrame resamples to it.
    sampleRate = kOutputRate;
    bytesPerSample = 2;
    channels = 2;
    // -1 marks the channel count as undecided. If the stream does not tell it either, ConvertFrame
    // settles it with the first frame.
    formatCode = -1;
    // The stream tells its channels before the first frame does, so the bus
    // never reads a mono stream as stereo.
    if (codec->ch_layout.nb_channels > 0) ChooseOutput(codec->ch_layout.nb_channels);
    return packet != nullptr;
}

// One channel stays one, and other counts come out as two, so six are mixed down to stereo.
// Afterwards formatCode is no longer -1, so a later frame with another count does not change the
// output shape.
void AudioDataSourceFFMPEG::ChooseOutput(int inputChannels) {
    channels = inputChannels == 1 ? 1 : 2;
    formatCode = inputChannels == 1 ? 0x1101 : 0x1103;
}

double AudioDataSourceFFMPEG::TimeBase() const {
    return av_q2d(format->streams[streamIndex]->time_base);
}

// On true, packet holds data of the chosen stream; packets of other streams, such as a cover
// picture, are dropped. False stands for the end and for a read error alike. A packet without a
// timestamp leaves currentDts at the last known one.
bool AudioDataSourceFFMPEG::ReadPacket() {
    FFmpegCodecs()->av_packet_unref(packet);
    while (FFmpegCodecs()->av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == streamIndex) {
            if (packet->dts != AV_NOPTS_VALUE) currentDts = packet->dts;
            return true;
        }
        FFmpegCodecs()->av_packet_unref(packet);
    }
    return false;
}

// Returns 1 with a decoded frame, 0 at the end and a negative value on an error. It asks the
// decoder for output first and sends a packet only when the decoder wants more, so frames already
// waiting inside come out before new input goes in.
int AudioDataSourceFFMPEG::NextFrame() {
    if (frame == nullptr && (frame = FFmpegUtil()->av_frame_alloc()) == nullptr) {
        LogAt(0, L"Could not allocate audio frame");
        return -1;
    }
    for (;;) {
        const int received = FFmpegCodecs()->avcodec_receive_frame(codec, frame);
        if (received == 0) return 1;
        if (received == AVERROR_EOF) return 0;
        if (received != AVERROR(EAGAIN)) {
            LogAt(0, L"Error while decoding audio file.");
            return received;
        }
        // The decoder has had its end signal already, so a further request for input counts as the
        // end instead of looping on.
        if (inputEnded) return 0;
        // Seek may have left a packet that is already read; it has to be used before another is
        // fetched, or its sound would be lost.
        if (!packetPending && !ReadPacket()) {
            // The end of the input: the decoder gives what it still holds.
            inputEnded = true;
            // A null packet switches the decoder to draining: the next turns of the loop fetch its
            // delayed frames until it reports the end.
            FFmpegCodecs()->avcodec_send_packet(codec, nullptr);
            continue;
        }
        packetPending = false;
        // A damaged packet is skipped; the next one may decode.
        FFmpegCodecs()->avcodec_send_packet(codec, packet);
    }
}

// The converter is made for the first frame and made anew when a frame comes
// in another shape, so it never reads a frame by another frame's layout.
int AudioDataSourceFFMPEG::ConvertFrame() {
    if (formatCode == -1) ChooseOutput(frame->ch_layout.nb_channels);
    if (resampler != nullptr &&
        (frame->format != inputFormat || frame->sample_rate != inputRate ||
         FFmpegUtil()->av_channel_layout_compare(&frame->ch_layout, &inputLayout) != 0))
        FFmpegUtil()->swr_free(&resampler);
    if (resampler == nullptr) {
        // The shape is recorded together with the new converter, because the test above compares
        // later frames with it.
        inputFormat = frame->format;
        inputRate = frame->sample_rate;
        FFmpegUtil()->av_channel_layout_uninit(&inputLayout);
        FFmpegUtil()->av_channel_layout_copy(&inputLayout, &frame->ch_layout);
        AVChannelLayout out{};
        FFmpegUtil()->av_channel_layout_default(&out, channels);
        const bool made =
            ResampledRate(frame->sample_rate) &&
            FFmpegUtil()->swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, kOutputRate,
                                              &frame->ch_layout, static_cast<AVSampleFormat>(frame->format),
                                              frame->sample_rate, 0, nullptr) >= 0 &&
            FFmpegUtil()->swr_init(resampler) >= 0;
        if (!made) {
            // The pointer becomes null again, so a later frame starts with a fresh attempt instead
            // of a half-made converter.
            FFmpegUtil()->swr_free(&resampler);
            if (GetLogLevel() >= 0)
                Log(0, L"Cannot create sample rate converter for conversion of %d Hz %s %d channels to %d Hz %s %d "
                       L"channels!",
                    frame->sample_rate, FormatName(frame->format).wc_str(), frame->ch_layout.nb_channels,
                    kOutputRate, FormatName(AV_SAMPLE_FMT_S16).wc_str(), channels);
            return -1;
        }
    }
    uint8_t* out = buffer;
    const int converted =
        FFmpegUtil()->swr_convert(resampler, &out, int(sizeof(buffer)) / channels / 2,
                                  const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted < 0) {
        LogAt(0, L"swr_convert() failed");
        std::fputs("swr_convert() failed\n", stderr);
        return 0;
    }
    // The converter counts frames and the buffer counts bytes: 1024 stereo frames are 1024 × 2 × 2
    // = 4096 bytes. A result of 0 frames leaves the buffer empty but still returns 1, so Read just
    // asks again.
    bufferFill = converted * channels * 2;
    bufferOffset = 0;
    return 1;
}

// A frame may convert to more than the buffer holds: the converter keeps the
// rest, and it comes out before the next frame goes in.
int AudioDataSourceFFMPEG::Refill() {
    if (resampler != nullptr && !resamplerFlushed) {
        static const uint8_t nothing = 0;
        // A null input would tell the converter that the sound has ended. A non-null one with a
        // count of 0 only fetches what it has kept back.
        const uint8_t* none[AV_NUM_DATA_POINTERS] = {&nothing};
        uint8_t* out = buffer;
        const int backlog =
            FFmpegUtil()->swr_convert(resampler, &out, int(sizeof(buffer)) / channels / 2, none, 0);
        if (backlog > 0) {
            bufferFill = backlog * channels * 2;
            bufferOffset = 0;
            return 1;
        }
    }
    const int next = NextFrame();
    if (next < 0) return next;
    if (next == 0) {
        // Without a converter no frame was converted, so there is no tail to fetch. The flag makes
        // sure the tail is taken once and keeps the backlog step above from running after it.
        if (resampler == nullptr || resamplerFlushed) return 0;
        // The converter's delay comes out at the very end.
        resamplerFlushed = true;
        uint8_t* out = buffer;
        const int tail =
            FFmpegUtil()->swr_convert(resampler, &out, int(sizeof(buffer)) / channels / 2, nullptr, 0);
        // An error while flushing counts as an empty tail and so as the end.
        bufferFill = std::max(tail, 0) * channels * 2;
        bufferOffset = 0;
        return bufferFill > 0 ? 1 : 0;
    }
    return ConvertFrame();
}

int AudioDataSourceFFMPEG::Read(void* dst, int size) {
    if (codec == nullptr) return 0;
    auto* out = static_cast<uint8_t*>(dst);
    int written = 0;
    while (written < size) {
        if (bufferOffset < bufferFill) {
            // Only whole 16-bit samples are copied: with a size of 4097 the loop writes 4096
            // bytes, then n becomes 0 and it stops.
            const int n = std::min(size - written, bufferFill - bufferOffset) & ~1;
            if (n == 0) break;
            std::memcpy(out + written, buffer + bufferOffset, static_cast<size_t>(n));
            bufferOffset += n;
            written += n;
            continue;
        }
        const int refilled = Refill();
        if (refilled < 0) return refilled;
        if (refilled == 0) break;
    }
    return written;
}

// From the start, packets are passed over up to the one that holds the time;
// that one is decoded first. The decoder and the converter start afresh, so
// nothing from before the seek plays after it.
void AudioDataSourceFFMPEG::Seek(int ms) {
    if (codec == nullptr) return;
    // Goes back to timestamp 0 of the stream, or to byte 0 where the format cannot seek by time.
    if (FFmpegCodecs()->av_seek_frame(format, streamIndex, 0, AVSEEK_FLAG_BACKWARD) < 0)
        FFmpegCodecs()->av_seek_frame(format, streamIndex, 0, AVSEEK_FLAG_BYTE);
    FFmpegCodecs()->avcodec_flush_buffers(codec);
    FFmpegUtil()->swr_free(&resampler);
    // Clearing these lets a source that was read to its end play again.
    resamplerFlushed = inputEnded = packetPending = false;
    bufferFill = bufferOffset = 0;
    currentDts = 0;
    const double timeBase = TimeBase();
    while (ReadPacket()) {
        // With a time base of 1/48000, a packet at 48000 lasting 1024 ends at 1021.3 ms, so
        // Seek(1010) stops at it and sound starts from 1000 ms. A packet of unknown length counts
        // as one tick.
        const double end = double(packet->dts + std::max<int64_t>(packet->duration, 1)) * timeBase * 1000.0;
        if (packet->dts == AV_NOPTS_VALUE || end > ms) {
            // The packet stays loaded for NextFrame. If the time lies past the last packet,
            // nothing is left pending and the next Read meets the end.
            packetPending = true;
            return;
        }
    }
}

// Gives the time of the last packet read, not of the last sample delivered, so it moves in packet
// steps: 96000 ticks of 1/48000 s are 2000 ms.
int AudioDataSourceFFMPEG::GetPosition() {
    if (codec == nullptr) return 0;
    return static_cast<int>(double(currentDts) * TimeBase() * 1000.0);
}

int AudioDataSourceFFMPEG::GetDuration() {
    if (format == nullptr || codec == nullptr) return 1;
    // FFmpeg gives the duration in microseconds, so 2500000 becomes 2500 ms. An unknown duration
    // gives 0, a source that is not open gives 1.
    return format->duration == AV_NOPTS_VALUE ? 0 : static_cast<int>(format->duration / 1000);
}

std::string AudioDataSourceFFMPEG::GetInfo() {
    if (codec == nullptr) return std::string();
    char text[200];
    // The rate and channels shown are those of the converted output; a text longer than the array
    // is cut off.
    std::snprintf(text, sizeof(text), "%s %dHz %d Channels %.2fs",
                  codec->codec != nullptr ? codec->codec->name : "", sampleRate, channels, GetDuration() / 1000.0);
    return text;
}

} // namespace soundengine
