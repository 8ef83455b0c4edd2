/*
 * Sets up, pauses and shuts down one playing video. StreamOpen prepares the frame queues, ties the
 * clocks to the packet queues' serials and starts the reader thread; StreamClose raises the abort
 * flags and joins the reader and the sound output. The destructor closes first and frees the
 * conversion objects afterwards, when no thread can still use them.
 */
#include "sound/movie/MoviePlayback.h"

#include "platform/Log.h"
#include "platform/wxThread.h"
#include "render/pictures/SwscaleFunctions.h"
#include "render/renderer/TRenderer.h"
#include "sound/decoders/FFmpegFunctions.h"

#include <cerrno>
#include <cmath>
#include <cstring>

TMoviePlayback::TMoviePlayback() = default;

TMoviePlayback::~TMoviePlayback() {
    StreamClose(*this);
    // What is freed here was made only after StreamOpen found the libraries.
    if (!librariesOpen) return;
    const TFFmpegUtilFunctions& ffmpeg = *FFmpegUtil();
    ffmpeg.swr_free(&resampler);
    ffmpeg.av_freep(&conversionBuffer);
    ffmpeg.av_channel_layout_uninit(&audioSource.layout);
    ffmpeg.av_channel_layout_uninit(&audioTarget.layout);
    Swscale()->sws_freeContext(scaler);
}

TMovieModule& MovieModule() {
    static TMovieModule module;
    return module;
}

void TMoviePlayback::PushEvent(int type) {
    std::lock_guard lock(eventMutex);
    if (events.size() < 10) events.push_back(type);
}

int TMoviePlayback::PopEvent() {
    std::lock_guard lock(eventMutex);
    if (events.empty()) return 0;
    const int type = events.back();
    events.pop_back();
    return type;
}

double TMoviePlayback::GetMasterClock() const {
    // Sound leads while an audio stream is open; once CloseStreamComponent clears the pointer, the
    // external clock takes over.
    return audioStream != nullptr ? audioClock.Get() : externalClock.Get();
}

void TMoviePlayback::TogglePause() {
    if (paused) {
        // The time spent paused is added to the frame timer. If the video clock was last updated
        // at 50 and play resumes at 58, the timer moves on by 8 s, so the next picture does not
        // count as late.
        frameTimer += MovieSystemTime() - videoClock.lastUpdated;
        if (readPauseResult != AVERROR(ENOSYS)) videoClock.paused = false;
        videoClock.Set(videoClock.Get(), videoClock.serial);
    }
    // Must run before the flags change. On pausing it stores the running value, which a paused
    // clock then returns; on resuming it anchors that frozen value to the present, so the pause is
    // not counted.
    externalClock.Set(externalClock.Get(), externalClock.serial);
    const bool pause = !paused;
    paused = pause;
    audioClock.paused = videoClock.paused = externalClock.paused = pause;
}

bool StreamOpen(TMoviePlayback& s, const std::string& fileName) {
    // Without its libraries (logged when they were first asked for) a video
    // ends at once, as one that cannot be read does.
    if (FFmpegCodecs() == nullptr || Swscale() == nullptr) return false;
    s.librariesOpen = true;
    static const bool network = FFmpegCodecs()->avformat_network_init() >= 0;
    (void)network;
    FFmpegUtil()->av_log_set_flags(AV_LOG_SKIP_REPEATED);
    s.fileName = fileName.substr(0, 1023);
    s.textureCreated = false;
    s.audioThreadStarted = false;
    if (!s.pictures.Init(&s.videoPackets, 3, true) || !s.subtitles.Init(&s.subtitlePackets, 16, false) ||
        !s.audioFrames.Init(&s.audioPackets, 9, true)) {
        StreamClose(s);
        return false;
    }
    // A clock tied to a queue's serial reads NAN after a flush until it is set with the new
    // serial.
    s.videoClock.Init(s.videoPackets.SerialAddress());
    s.audioClock.Init(s.audioPackets.SerialAddress());
    s.externalClock.Init(nullptr);
    s.audioClockSerial = -1;
    s.readThread = StartThread(ReaderThread, "ffmpeg Read", &s);
    if (s.readThread == nullptr) {
        if (GetLogLevel() >= 0)
            Log(0, L"the movie's reader thread could not start: %s", wxString::FromCStr(std::strerror(errno)).wc_str());
        return false;
    }
    return true;
}

void StreamClose(TMoviePlayback& s) {
    if (s.readThread == nullptr) return;
    if (s.paused) {
        s.TogglePause();
        s.step = false;
    }
    // The flag and the aborted queues must be in place before the join, and the signal cuts short
    // a wait of the reader.
    s.abortRequest = true;
    for (TMoviePacketQueue* queue : {&s.videoPackets, &s.audioPackets, &s.subtitlePackets}) queue->Abort();
    s.continueRead.Signal();
    WaitThread(s.readThread);
    s.readThread = nullptr;
    WaitThread(s.audioThread);
    s.audioThread = nullptr;
}
