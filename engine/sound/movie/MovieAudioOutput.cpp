// The sound of a video: the "ffmpeg AL" thread converts the decoded audio to
// 22050 Hz float, shapes it with the low-pass and high-pass of the movie's
// mixer strip and streams it through one source of the software mixer in
// two 4096-byte buffers, keeping the audio clock that times the pictures.
// The mixer takes a buffer into its ring as soon as it is queued and asks
// for the next while the ring has room, so up to ten buffers wait there:
// the clock counts what waits in the ring and the device, not a fixed
// hardware buffer.

#include "sound/movie/MoviePlayback.h"

#include "platform/Clock.h"
#include "sound/AudioDevice.h"
#include "sound/TSoundFFMPEG.h"
#include "sound/bus/AudioMixer.h"
#include "sound/decoders/FFmpegFunctions.h"
#include "sound/mixer/AlMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kOutputBytes = 4096;
constexpr int kOutputRate = 22050;
// 500 Hz at 22050 Hz.
constexpr float kShelfFrequency = 0.022675738f;

int64_t& LastFillStart() {
    static int64_t time = 0;
    return time;
}

bool SameLayout(const AVChannelLayout& a, const AVChannelLayout& b) {
    return FFmpegUtil()->av_channel_layout_compare(&a, &b) == 0;
}

// The next frame's samples as current data; false plays silence.
bool NextAudioData(TMoviePlayback& s) {
    if (s.paused) return false;
    TMovieFrame* slot;
    do {
        slot = s.audioFrames.PeekReadable();
        if (slot == nullptr) return false;
        s.audioFrames.Next();
    } while (slot->serial != s.audioPackets.Serial());
    AVFrame* frame = slot->frame;
    const auto format = AVSampleFormat(frame->format);
    TMovieAudioFormat& source = s.audioSource;
    TMovieAudioFormat& target = s.audioTarget;
    if (format != source.format || !SameLayout(frame->ch_layout, source.layout) ||
        frame->sample_rate != source.rate) {
        FFmpegUtil()->swr_free(&s.resampler);
        // Every sample format libswresample reads is converted, interleaved
        // or planar, so no source plays silent for its layout in memory.
        const int made =
            ResampledRate(frame->sample_rate)
                ? FFmpegUtil()->swr_alloc_set_opts2(&s.resampler, &target.layout, target.format, target.rate,
                                                    &frame->ch_layout, format, frame->sample_rate, 0, nullptr)
                : -1;
        if (made < 0 || s.resampler == nullptr || FFmpegUtil()->swr_init(s.resampler) < 0) {
            FFmpegUtil()->av_log(
                nullptr, AV_LOG_ERROR,
                "Cannot create sample rate converter for conversion of %d Hz %s %d channels to %d Hz %s %d "
                "channels!\n",
                frame->sample_rate, FFmpegUtil()->av_get_sample_fmt_name(format),
                frame->ch_layout.nb_channels, target.rate,
                FFmpegUtil()->av_get_sample_fmt_name(target.format), target.layout.nb_channels);
            FFmpegUtil()->swr_free(&s.resampler);
            return false;
        }
        FFmpegUtil()->av_channel_layout_uninit(&source.layout);
        FFmpegUtil()->av_channel_layout_copy(&source.layout, &frame->ch_layout);
        source.rate = frame->sample_rate;
        source.format = format;
    }
    if (s.resampler != nullptr) {
        const int capacity = int(int64_t(frame->nb_samples) * target.rate / frame->sample_rate + 256);
        const int bytes = FFmpegUtil()->av_samples_get_buffer_size(nullptr, target.layout.nb_channels,
                                                                   capacity, target.format, 0);
        if (bytes < 0) {
            FFmpegUtil()->av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size() failed\n");
            return false;
        }
        FFmpegUtil()->av_fast_malloc(&s.conversionBuffer, &s.conversionCapacity, size_t(bytes));
        if (s.conversionBuffer == nullptr) return false;
        uint8_t* out = s.conversionBuffer;
        const int converted =
            FFmpegUtil()->swr_convert(s.resampler, &out, capacity,
                                      const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (converted < 0) {
            FFmpegUtil()->av_log(nullptr, AV_LOG_ERROR, "swr_convert() failed\n");
            return false;
        }
        if (converted == capacity) {
            FFmpegUtil()->av_log(nullptr, AV_LOG_WARNING, "audio buffer is probably too small\n");
            if (FFmpegUtil()->swr_init(s.resampler) < 0) FFmpegUtil()->swr_free(&s.resampler);
        }
        s.audioData = s.conversionBuffer;
        s.audioDataSize = unsigned(converted * target.layout.nb_channels *
                                   FFmpegUtil()->av_get_bytes_per_sample(target.format));
    } else {
        s.audioData = frame->data[0];
        s.audioDataSize = unsigned(FFmpegUtil()->av_samples_get_buffer_size(
            nullptr, frame->ch_layout.nb_channels, frame->nb_samples, format, 1));
    }
    s.audioClockValue = std::isnan(slot->pts) ? NAN : slot->pts + double(frame->nb_samples) / frame->sample_rate;
    s.audioClockSerial = slot->serial;
    s.audioReadIndex = 0;
    return true;
}

void FilterChannel(TMoviePlayback& s, float* out, int count, int channel, int channels, float highPass,
                   float lowPass) {
    const int samples = count / channels;
    for (int i = 0; i < samples; ++i) s.filterInput[size_t(i)] = out[i * channels + channel];
    BiquadFilter& high = s.filters[channel * 2];
    BiquadFilter& low = s.filters[channel * 2 + 1];
    const float highGain = 1.0f - std::sqrt(lowPass / 101.0f);
    const float lowGain = 1.0f - std::sqrt(highPass / 101.0f);
    high.SetParams(HighShelf, highGain, kShelfFrequency, RcpQFromSlope(highGain, 0.75f));
    low.SetParams(LowShelf, lowGain, kShelfFrequency, RcpQFromSlope(lowGain, 0.75f));
    for (BiquadFilter* filter : {&high, &low})
        for (float* value : {&filter->y1, &filter->y2})
            if (std::isnan(*value) || *value < -1.0f || *value > 1.0f) *value = 0;
    const int mode = (highGain != 1.0f ? 1 : 0) | (lowGain != 1.0f ? 2 : 0);
    const float* result =
        ApplyFilterPair(high, low, s.filterOutput.data(), s.filterInput.data(), samples, mode);
    for (int i = 0; i < samples; ++i) out[i * channels + channel] = result[i];
}

// The mute flag and the strip's gain and pan onto the source.
void ApplyStrip(ALuint source, const soundengine::AudioMixer* strip, bool muted) {
    alSourcef(source, AL_GAIN, muted ? 0.0f : strip != nullptr ? strip->effectiveGain : 1.0f);
    const float pan = strip != nullptr ? std::clamp(strip->pan, -1.0f, 1.0f) : 0.0f;
    alSource3f(source, AL_POSITION, pan, -0.1f, 0);
}

} // namespace

bool FillAudioBuffer(TMoviePlayback& s, int bufferId, float highPass, float lowPass, double waitingSeconds) {
    s.lastFilled ^= 1u;
    float* output = s.outputBuffers[s.lastFilled].data();
    auto* bytes = reinterpret_cast<uint8_t*>(output);
    const int64_t fillStart = FFmpegUtil()->av_gettime_relative();
    LastFillStart() = fillStart;
    const int channels = std::max(1, s.audioTarget.layout.nb_channels);
    int filled = 0, sound = 0; // bytes of the buffer, and of them the stream's own (not silence)
    while (filled < kOutputBytes) {
        if (s.abortRequest) return false;
        if (s.audioReadIndex >= int(s.audioDataSize)) {
            if (!NextAudioData(s)) {
                s.audioData = s.silence.data();
                const int frameSize = std::max(1, s.audioTarget.frameSize);
                s.audioDataSize = unsigned(int(s.silence.size()) / frameSize * frameSize);
            }
            s.audioReadIndex = 0;
        }
        const int length = std::min(kOutputBytes - filled, int(s.audioDataSize) - s.audioReadIndex);
        std::memcpy(bytes + filled, s.audioData + s.audioReadIndex, size_t(length));
        if (highPass != 0 || lowPass != 0) {
            const int count = length / 4 / channels * channels;
            for (int channel = 0; channel < channels; ++channel)
                FilterChannel(s, reinterpret_cast<float*>(bytes + filled), count, channel, channels, highPass,
                              lowPass);
        }
        if (s.audioData != s.silence.data()) sound = filled + length;
        filled += length;
        s.audioReadIndex += length;
    }
    s.audioRemainder = int(s.audioDataSize) - s.audioReadIndex;
    const double now = double(fillStart) / 1000000.0;
    // Only a buffer with the stream's own sound sets the clock: silence has
    // no time of the stream, and the clock runs on by itself meanwhile.
    if (sound > 0 && s.audioTarget.bytesPerSecond > 0) {
        const double bytesPerSecond = s.audioTarget.bytesPerSecond;
        // The clock's time is the end of the last frame taken: before it are
        // what still waits to be heard and, in this buffer, the sound up to
        // that end (the whole buffer and the frame's rest, unless silence
        // followed the frame).
        const bool endsInSound = s.audioData != s.silence.data();
        const int ahead = endsInSound ? kOutputBytes + s.audioRemainder : sound;
        const double latency = waitingSeconds + double(ahead) / bytesPerSecond;
        if (!std::isnan(s.audioClockValue)) {
            s.audioClock.SetAt(s.audioClockValue - latency, s.audioClockSerial, now);
            s.externalClock.SyncToSlave(s.audioClock);
        }
        s.soundEndsAt = now + waitingSeconds + double(sound) / bytesPerSecond;
    }
    if (bufferId != -1)
        alBufferData(ALuint(bufferId), channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, output,
                     kOutputBytes, kOutputRate);
    return true;
}

int AudioOutputThread(void* opaque) {
    auto& s = *static_cast<TMoviePlayback*>(opaque);
    ALuint source = 0;
    ALuint buffers[2] = {};
    alGenSources(1, &source);
    alGenBuffers(2, buffers);
    alSourcef(source, AL_PITCH, 1.0f);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    alSource3f(source, AL_DIRECTION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSourcei(source, AL_LOOPING, 0);
    TSoundFFMPEG* sound = MovieModule().sound;
    const soundengine::AudioMixer* strip = sound != nullptr ? sound->ResolveOutputBus(s.audioOwner, 4) : nullptr;
    auto amounts = [&](float& high, float& low) {
        high = strip != nullptr ? strip->effectiveHighPass : 0;
        low = strip != nullptr ? strip->effectiveLowPass : 0;
    };
    auto applyLoudness = [&] {
        if (sound != nullptr && !s.abortRequest) s.muted = sound->IsMuted();
        ApplyStrip(source, sound != nullptr ? strip : nullptr, s.muted);
    };
    float high = 0, low = 0;
    if (s.audioStreamIndex >= 0) {
        applyLoudness();
        amounts(high, low);
        for (ALuint buffer : buffers) {
            FillAudioBuffer(s, int(buffer), high, low, SourceWaitingSeconds(source) + MixerOutputSeconds());
            alSourceQueueBuffers(source, 1, &buffer);
        }
        alSourcePlay(source);
    }
    // Without a device nothing pulls the source: the sound is still taken
    // at its pace, so the clock runs and the video reaches its end.
    const bool device = GetAudioDevice().context != 0;
    double nextSilentFill = MovieSystemTime();
    // Audio-only files play too: the loop needs an audio stream, not a picture.
    while (s.audioStreamIndex >= 0 && !s.abortRequest) {
        applyLoudness();
        amounts(high, low);
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        if (!device && MovieSystemTime() >= nextSilentFill) {
            FillAudioBuffer(s, -1, high, low, 0);
            nextSilentFill += double(kOutputBytes) / std::max(1, s.audioTarget.bytesPerSecond);
        }
        for (; processed > 0 && !s.abortRequest; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            const double waiting = SourceWaitingSeconds(source) + MixerOutputSeconds();
            if (FillAudioBuffer(s, int(buffer), high, low, waiting)) alSourceQueueBuffers(source, 1, &buffer);
        }
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(source);
        SleepMs(5);
    }
    alSourceStop(source);
    alDeleteSources(1, &source);
    alDeleteBuffers(2, buffers);
    return 0;
}
