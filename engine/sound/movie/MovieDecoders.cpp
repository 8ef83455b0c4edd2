// The decoders of a video: one thread per open stream turns the packets of
// its queue into frames of its frame queue; opening a stream component
// starts it, closing one stops it.

#include "sound/movie/MoviePlayback.h"

#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxThread.h"
#include "sound/decoders/FFmpegCodecMutex.h"
#include "sound/decoders/FFmpegFunctions.h"

#include <cmath>

namespace {

constexpr int kMovieAudioRate = 22050;

// The decoder takes over codec here, and FreeDecoder releases it later. With packetSerial at -1, a
// first packet of any other serial goes through the reset branch of DecodeFrame, which also loads
// nextPts from startPts.
void InitDecoder(TMovieDecoder& decoder, AVCodecContext* codec, TMoviePacketQueue& queue, TMoviePlayback& s) {
    decoder.emptyQueue = &s.continueRead;
    decoder.packet = FFmpegCodecs()->av_packet_alloc();
    decoder.queue = &queue;
    decoder.codec = codec;
    decoder.packetSerial = -1;
    decoder.finished = 0;
    decoder.packetPending = false;
    decoder.startPts = AV_NOPTS_VALUE;
    decoder.nextPts = AV_NOPTS_VALUE;
}

void StartDecoder(TMovieDecoder& decoder, int (*body)(void*), TMoviePlayback& state) {
    // Abort leaves the queue's abort flag set, so a reopened stream must clear it before its
    // thread runs, or the first Get would return -1 and end the thread.
    decoder.queue->Start();
    decoder.thread = StartThread(body, "ffmpeg Decoder", &state);
}

// The order matters. Abort wakes a thread blocked in Get, and Signal wakes one waiting for a free
// frame slot, since that wait watches the abort flag but sleeps on the frame queue's own
// condition. Only after the join can the leftover packets be flushed with no consumer running.
void AbortDecoder(TMovieDecoder& decoder, TMovieFrameQueue& frames) {
    decoder.queue->Abort();
    frames.Signal();
    WaitThread(decoder.thread);
    decoder.thread = nullptr;
    decoder.queue->Flush();
}

// Call only after AbortDecoder has joined the thread, which uses both the packet and the codec
// context.
void FreeDecoder(TMovieDecoder& decoder) {
    FFmpegCodecs()->av_packet_free(&decoder.packet);
    FFmpegCodecs()->avcodec_free_context(&decoder.codec);
}

// The target of the sound: up to two channels as they are, more mixed down
// to stereo; 32-bit float at 22050 Hz.
int SetAudioTarget(TMoviePlayback& s, const AVCodecContext& codec) {
    TMovieAudioFormat& target = s.audioTarget;
    // A layout can own memory, so the one from an earlier stream is released before it is
    // overwritten.
    FFmpegUtil()->av_channel_layout_uninit(&target.layout);
    const int channels = codec.ch_layout.nb_channels;
    if (channels >= 3) {
        FFmpegUtil()->av_channel_layout_from_mask(&target.layout, AV_CH_LAYOUT_STEREO_DOWNMIX);
    } else if (codec.ch_layout.order == AV_CHANNEL_ORDER_NATIVE && codec.ch_layout.u.mask != 0) {
        FFmpegUtil()->av_channel_layout_copy(&target.layout, &codec.ch_layout);
    } else {
        // Reached when the layout carries no native channel mask: one channel becomes mono, any
        // other count below three becomes stereo.
        FFmpegUtil()->av_channel_layout_default(&target.layout, channels == 1 ? 1 : 2);
    }
    target.format = AV_SAMPLE_FMT_FLT;
    target.rate = kMovieAudioRate;
    // One sample across all channels, unpadded. Stereo float gives 2 * 4 = 8 bytes per frame and
    // 22050 * 8 = 176400 bytes per second; mono gives 4 and 88200.
    target.frameSize =
        FFmpegUtil()->av_samples_get_buffer_size(nullptr, target.layout.nb_channels, 1, target.format, 1);
    target.bytesPerSecond = FFmpegUtil()->av_samples_get_buffer_size(nullptr, target.layout.nb_channels,
                                                                     target.rate, target.format, 1);
    if (target.frameSize < 1 || target.bytesPerSecond < 1) {
        if (GetLogLevel() >= 0) Log(0, L"av_samples_get_buffer_size failed");
        return -1;
    }
    // The source format starts out equal to the target. Its layout is a separate copy because the
    // destructor of TMoviePlayback releases both.
    FFmpegUtil()->av_channel_layout_uninit(&s.audioSource.layout);
    FFmpegUtil()->av_channel_layout_copy(&s.audioSource.layout, &target.layout);
    s.audioSource.format = target.format;
    s.audioSource.rate = target.rate;
    s.audioSource.frameSize = target.frameSize;
    s.audioSource.bytesPerSecond = target.bytesPerSecond;
    s.audioDataSize = 0;
    s.audioReadIndex = 0;
    return 0;
}

// 1 a frame or subtitle, 0 end of stream, -1 aborted.
int DecodeFrame(TMovieDecoder& d, AVFrame* frame, AVSubtitle* subtitle, bool* produced) {
    for (;;) {
        // Frames still inside the codec are taken only while their packets belong to the queue's
        // current serial. After a flush raised the serial they are stale, so control goes straight
        // to fetching a new packet.
        if (d.queue->Serial() == d.packetSerial) {
            for (;;) {
                if (d.queue->IsAborted()) return -1;
                // Subtitles do not use the send and receive calls; they are decoded directly from
                // the packet further down.
                if (d.codec->codec_type == AVMEDIA_TYPE_SUBTITLE) break;
                const int received = FFmpegCodecs()->avcodec_receive_frame(d.codec, frame);
                // The codec is fully drained. The finished serial records which run of packets
                // ended, and flushing lets the codec accept packets again, so the thread can go on
                // after a seek.
                if (received == AVERROR_EOF) {
                    d.finished = d.packetSerial;
                    FFmpegCodecs()->avcodec_flush_buffers(d.codec);
                    return 0;
                }
                if (received == AVERROR(EAGAIN)) break;
                if (received < 0) continue;
                if (d.codec->codec_type == AVMEDIA_TYPE_VIDEO) {
                    frame->pts = frame->best_effort_timestamp;
                } else {
                    // Audio times are converted to units of one sample. A pts of 500 in a 1/1000
                    // time base at 44100 Hz becomes 22050; with 1024 samples nextPts is then
                    // 23074, which a following frame without a timestamp receives.
                    const AVRational rate{1, frame->sample_rate};
                    if (frame->pts != AV_NOPTS_VALUE)
                        frame->pts = FFmpegUtil()->av_rescale_q(frame->pts, d.codec->pkt_timebase, rate);
                    else if (d.nextPts != AV_NOPTS_VALUE)
                        frame->pts = FFmpegUtil()->av_rescale_q(d.nextPts, d.nextPtsTimeBase, rate);
                    if (frame->pts != AV_NOPTS_VALUE) {
                        d.nextPts = frame->pts + frame->nb_samples;
                        d.nextPtsTimeBase = rate;
                    }
                }
                return 1;
            }
        }
        // Fetch a packet of the current serial.
        do {
            // Get below may block, so the reader is woken first to refill the empty queue.
            if (d.queue->Count() == 0 && d.emptyQueue != nullptr) d.emptyQueue->Signal();
            // The packet kept from the previous round is still in d.packet with its serial, so
            // nothing is fetched. The serial check below still applies to it, as a flush may have
            // happened in between.
            if (d.packetPending) {
                d.packetPending = false;
            } else {
                const int oldSerial = d.packetSerial;
                if (d.queue->Get(d.packet, true, &d.packetSerial) < 0) return -1;
                // A new serial means the packets do not continue the earlier ones: the codec's
                // state is dropped, the end mark cleared and the predicted audio time set back to
                // the stream's start value.
                if (oldSerial != d.packetSerial) {
                    FFmpegCodecs()->avcodec_flush_buffers(d.codec);
                    d.finished = 0;
                    d.nextPts = d.startPts;
                    d.nextPtsTimeBase = d.startPtsTimeBase;
                }
            }
            // Packets queued before the latest flush are released here until one of the current
            // serial arrives.
            if (d.queue->Serial() == d.packetSerial) break;
            FFmpegCodecs()->av_packet_unref(d.packet);
        } while (true);

        if (d.codec->codec_type == AVMEDIA_TYPE_SUBTITLE) {
            int got = 0;
            const int used = FFmpegCodecs()->avcodec_decode_subtitle2(d.codec, subtitle, &got, d.packet);
            int answer;
            if (used < 0) {
                answer = AVERROR(EAGAIN);
            } else {
                // A packet without data drains the decoder. While it still yields subtitles it is
                // kept and sent again; once it yields none, the answer becomes end of stream. A
                // decoding error only moves on to the next packet.
                if (got && d.packet->data == nullptr) d.packetPending = true;
                answer = got ? 0 : (d.packet->data != nullptr ? AVERROR(EAGAIN) : AVERROR_EOF);
            }
            if (!d.packetPending) FFmpegCodecs()->av_packet_unref(d.packet);
            if (answer >= 0) {
                *produced = true;
                return 1;
            }
            if (answer == AVERROR_EOF) {
                d.finished = d.packetSerial;
                return 0;
            }
            continue;
        }
        // If the codec refuses the packet for now, it is kept for the next round, after more
        // frames have been received. With any other result, errors included, the packet is
        // released.
        if (FFmpegCodecs()->avcodec_send_packet(d.codec, d.packet) == AVERROR(EAGAIN)) {
            FFmpegUtil()->av_log(
                d.codec, AV_LOG_ERROR,
                "Receive_frame and send_packet both returned EAGAIN, which is an API violation.\n");
            d.packetPending = true;
        } else {
            FFmpegCodecs()->av_packet_unref(d.packet);
        }
    }
}

// The byte position comes from the frame only with libavutil older than 58; otherwise it is
// reported as -1.
int64_t FramePosition(const AVFrame* frame) {
#if LIBAVUTIL_VERSION_MAJOR < 58
    return frame->pkt_pos;
#else
    (void)frame;
    return -1;
#endif
}

} // namespace

int OpenStreamComponent(TMoviePlayback& s, int streamIndex) {
    // CloseStreamComponent joins a decoder thread while holding this same mutex, so the decoder
    // loops must never take it.
    TMutexLocker lock(&FFmpegCodecMutex());
    if (streamIndex < 0 || unsigned(streamIndex) >= s.input->nb_streams) return -1;
    AVStream* stream = s.input->streams[streamIndex];
    AVCodecContext* codec = FFmpegCodecs()->avcodec_alloc_context3(nullptr);
    if (codec == nullptr) return AVERROR(ENOMEM);
    int result = FFmpegCodecs()->avcodec_parameters_to_context(codec, stream->codecpar);
    if (result < 0) {
        FFmpegCodecs()->avcodec_free_context(&codec);
        return result;
    }
    // DecodeFrame rescales audio timestamps from this time base, so it has to be set before the
    // decoder thread starts.
    codec->pkt_timebase = stream->time_base;
    const AVCodec* decoder = FFmpegCodecs()->avcodec_find_decoder(codec->codec_id);
    if (decoder == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"No codec could be found with id %d", int(codec->codec_id));
        FFmpegCodecs()->avcodec_free_context(&codec);
        return -1;
    }
    AVDictionary* options = nullptr;
    FFmpegUtil()->av_dict_set(&options, "threads", "auto", 0);
    result = FFmpegCodecs()->avcodec_open2(codec, decoder, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    FFmpegUtil()->av_dict_free(&options);
    if (result < 0) {
        FFmpegCodecs()->avcodec_free_context(&codec);
        return result;
    }
    s.endOfFile = false;
    stream->discard = AVDISCARD_DEFAULT;
    switch (codec->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        // On failure the codec context is still owned here, as InitDecoder has not taken it yet.
        if (SetAudioTarget(s, *codec) < 0) {
            FFmpegCodecs()->avcodec_free_context(&codec);
            return -1;
        }
        s.audioStream = stream;
        s.audioStreamIndex = streamIndex;
        InitDecoder(s.audioDecoder, codec, s.audioPackets, s);
        // For containers without timestamps the stream's start time seeds the audio time. This
        // must come after InitDecoder, which clears startPts, and before StartDecoder, whose
        // thread reads it.
        if (s.input->iformat->flags & AVFMT_NOTIMESTAMPS) {
            s.audioDecoder.startPts = stream->start_time;
            s.audioDecoder.startPtsTimeBase = stream->time_base;
        }
        StartDecoder(s.audioDecoder, AudioDecoderThread, s);
        // The output thread is started once per opened video. It outlives CloseStreamComponent, so
        // reopening an audio stream must not start a second one.
        if (!s.audioThreadStarted) {
            s.audioThread = StartThread(AudioOutputThread, "ffmpeg AL", &s);
            s.audioThreadStarted = true;
        }
        break;
    case AVMEDIA_TYPE_VIDEO:
        // VideoDecoderThread reads the stream pointer as soon as it runs, so it is stored before
        // the thread starts.
        s.videoStream = stream;
        s.videoStreamIndex = streamIndex;
        InitDecoder(s.videoDecoder, codec, s.videoPackets, s);
        StartDecoder(s.videoDecoder, VideoDecoderThread, s);
        s.attachmentsRequest = true;
        s.width = stream->codecpar->width;
        s.height = stream->codecpar->height;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        s.subtitleStream = stream;
        s.subtitleStreamIndex = streamIndex;
        InitDecoder(s.subtitleDecoder, codec, s.subtitlePackets, s);
        StartDecoder(s.subtitleDecoder, SubtitleDecoderThread, s);
        break;
    default:
        FFmpegCodecs()->avcodec_free_context(&codec);
        stream->discard = AVDISCARD_ALL;
        return -1;
    }
    return 0;
}

void CloseStreamComponent(TMoviePlayback& s, int streamIndex) {
    TMutexLocker lock(&FFmpegCodecMutex());
    if (streamIndex < 0 || unsigned(streamIndex) >= s.input->nb_streams) return;
    AVStream* stream = s.input->streams[streamIndex];
    switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        AbortDecoder(s.audioDecoder, s.audioFrames);
        FreeDecoder(s.audioDecoder);
        // The resampler and the conversion buffer belong to the output
        // thread, which may still be filling: they go with the state.
        s.audioStream = nullptr;
        s.audioStreamIndex = -1;
        break;
    case AVMEDIA_TYPE_VIDEO:
        AbortDecoder(s.videoDecoder, s.pictures);
        FreeDecoder(s.videoDecoder);
        s.videoStream = nullptr;
        s.videoStreamIndex = -1;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        AbortDecoder(s.subtitleDecoder, s.subtitles);
        FreeDecoder(s.subtitleDecoder);
        s.subtitleStream = nullptr;
        s.subtitleStreamIndex = -1;
        break;
    default:
        break;
    }
    // Packets of a closed stream are no longer wanted from the demuxer; OpenStreamComponent sets
    // this back to the default.
    stream->discard = AVDISCARD_ALL;
}

int AudioDecoderThread(void* opaque) {
    auto& s = *static_cast<TMoviePlayback*>(opaque);
    AVFrame* frame = FFmpegUtil()->av_frame_alloc();
    if (frame == nullptr) return AVERROR(ENOMEM);
    bool produced = false;
    for (int got; (got = DecodeFrame(s.audioDecoder, frame, nullptr, &produced)) >= 0;) {
        // End of stream does not end the thread: the next DecodeFrame call waits for packets of a
        // later run. Only an abort leaves the loop.
        if (got == 0) continue;
        TMovieFrame* slot = s.audioFrames.PeekWritable();
        if (slot == nullptr) break;
        // DecodeFrame left pts in samples, so dividing by the sample rate gives seconds. A frame
        // of 1024 samples at 44100 Hz lasts about 0.023 s.
        slot->pts = frame->pts == AV_NOPTS_VALUE ? NAN : double(frame->pts) / frame->sample_rate;
        slot->position = FramePosition(frame);
        slot->serial = s.audioDecoder.packetSerial;
        slot->duration = double(frame->nb_samples) / frame->sample_rate;
        // The data moves into the slot and leaves frame empty for the next round. Push comes last,
        // because it makes the slot visible to the reading side.
        FFmpegUtil()->av_frame_move_ref(slot->frame, frame);
        s.audioFrames.Push();
    }
    FFmpegUtil()->av_frame_free(&frame);
    return 0;
}

int VideoDecoderThread(void* opaque) {
    auto& s = *static_cast<TMoviePlayback*>(opaque);
    AVFrame* frame = FFmpegUtil()->av_frame_alloc();
    if (frame == nullptr) return AVERROR(ENOMEM);
    const AVRational rate = FFmpegCodecs()->av_guess_frame_rate(s.input, s.videoStream, nullptr);
    const AVRational timeBase = s.videoStream.load()->time_base;
    bool produced = false;
    for (int got; (got = DecodeFrame(s.videoDecoder, frame, nullptr, &produced)) >= 0;) {
        if (got == 0) continue;
        const double pts = frame->pts == AV_NOPTS_VALUE ? NAN : double(frame->pts) * av_q2d(timeBase);
        if (frame->pts != AV_NOPTS_VALUE) {
            // A picture already behind the master clock is dropped before it takes a slot, but
            // only if more packets wait and the video clock is on the same serial. At master 5.0,
            // a pts of 4.9 is dropped; one 10 s or more behind is kept, as the clocks then
            // disagree too much to judge, and so is any picture while the master clock is NAN.
            const double diff = pts - s.GetMasterClock();
            if (!std::isnan(diff) && std::fabs(diff) < 10.0 && diff < 0 &&
                s.videoDecoder.packetSerial == s.videoClock.serial && s.videoPackets.Count() > 0) {
                ++s.earlyDrops;
                FFmpegUtil()->av_frame_unref(frame);
                continue;
            }
        }
        TMovieFrame* slot = s.pictures.PeekWritable();
        if (slot == nullptr) break;
        slot->sampleAspectRatio = FFmpegCodecs()->av_guess_sample_aspect_ratio(s.input, s.videoStream, frame);
        slot->width = frame->width;
        slot->height = frame->height;
        slot->format = frame->format;
        slot->pts = pts;
        // The duration is the inverse of the frame rate: 25/1 gives 1/25 = 0.04 s. An unknown rate
        // gives 0.
        slot->duration = rate.num != 0 && rate.den != 0 ? av_q2d(AVRational{rate.den, rate.num}) : 0;
        slot->position = FramePosition(frame);
        slot->serial = s.videoDecoder.packetSerial;
        FFmpegUtil()->av_frame_move_ref(slot->frame, frame);
        s.pictures.Push();
    }
    FFmpegUtil()->av_frame_free(&frame);
    return 0;
}

int SubtitleDecoderThread(void* opaque) {
    auto& s = *static_cast<TMoviePlayback*>(opaque);
    for (;;) {
        // The subtitle is decoded straight into the slot, so the slot is needed first. Until Push
        // it stays uncounted, and a round that yields nothing gets the same slot again.
        TMovieFrame* slot = s.subtitles.PeekWritable();
        if (slot == nullptr) return 0;
        bool produced = false;
        const int got = DecodeFrame(s.subtitleDecoder, nullptr, &slot->subtitle, &produced);
        if (got < 0) return 0;
        if (got == 0 || !produced) continue;
        if (slot->subtitle.format != 1) {
            // The slot is not pushed and will be written again, so its contents must be freed
            // here.
            FFmpegCodecs()->avsubtitle_free(&slot->subtitle);
            continue;
        }
        // ReleaseSlot frees the subtitle only when this is set.
        slot->hasSubtitle = true;
        // Subtitle times are in microseconds: 2500000 becomes 2.5 s.
        slot->pts = slot->subtitle.pts != AV_NOPTS_VALUE ? double(slot->subtitle.pts) / 1000000.0 : 0;
        slot->serial = s.subtitleDecoder.packetSerial;
        s.subtitles.Push();
    }
}
