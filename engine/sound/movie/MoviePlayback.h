#pragma once

// The state of one playing video, shared by its threads: the reader ("ffmpeg
// Read"), one decoder per open stream ("ffmpeg Decoder"), the sound output
// ("ffmpeg AL") and the main thread that draws. Owned by its TMoviePlayer.
// Internal to the video player.

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"
#include "sound/filters/BiquadFilter.h"
#include "sound/movie/MovieQueues.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TFontManager;
class TMoviePlayer;
class TMutex;
class TPictureIO;
class TSoundFFMPEG;
struct TThreadHandle;
struct SwrContext;
struct SwsContext;
struct VideoFrame;

struct TMovieWakeUp;

struct TMovieDecoder {
    AVPacket* packet = nullptr;
    TMoviePacketQueue* queue = nullptr;
    AVCodecContext* codec = nullptr;
    int packetSerial = -1;
    std::atomic<int> finished{0};
    bool packetPending = false;
    int64_t startPts = AV_NOPTS_VALUE;
    AVRational startPtsTimeBase{0, 1};
    int64_t nextPts = AV_NOPTS_VALUE;
    AVRational nextPtsTimeBase{0, 1};
    TThreadHandle* thread = nullptr;
    // Signalled when the queue runs dry, so the reader reads at once.
    TMovieWakeUp* emptyQueue = nullptr;
};

struct TMovieAudioFormat {
    int rate = 0;
    AVChannelLayout layout{};
    AVSampleFormat format = AV_SAMPLE_FMT_NONE;
    int frameSize = 0;
    int bytesPerSecond = 0;
};

// Wakes the reader early; waits are bounded.
struct TMovieWakeUp {
    std::mutex mutex;
    std::condition_variable condition;
    void Signal() {
        std::lock_guard lock(mutex);
        condition.notify_all();
    }
    void WaitMs(int milliseconds);
};

// Events the reader and the refresh hand the main thread.
constexpr int kMovieRefreshEvent = 0x8001;
constexpr int kMovieQuitEvent = 0x8002;

struct TMoviePlayback {
    TMoviePlayback();
    ~TMoviePlayback();
    TMoviePlayback(const TMoviePlayback&) = delete;
    TMoviePlayback& operator=(const TMoviePlayback&) = delete;

    // FFmpeg and libswscale were found: set by StreamOpen before it makes anything of theirs.
    bool librariesOpen = false;
    bool textureCreated = false;
    bool audioThreadStarted = false;
    TThreadHandle* readThread = nullptr;
    TThreadHandle* audioThread = nullptr;

    // Control, written by the main thread and read by the reader. Whatever
    // one thread writes and another reads is atomic: the main thread's
    // getters read while the reader and decoders set up and tear down.
    std::atomic<bool> abortRequest{false};
    bool forceRefresh = false;
    std::atomic<bool> paused{false};
    bool lastPaused = false;
    std::atomic<bool> attachmentsRequest{false};
    std::atomic<bool> seekRequest{false};
    std::atomic<int> seekFlags{0};
    std::atomic<int64_t> seekTarget{0};
    std::atomic<int64_t> seekRelative{0};
    std::atomic<int> readPauseResult{0};

    // The reader's alone: what the other threads need of it is copied below.
    AVFormatContext* input = nullptr;
    // Set by the reader once its streams are open.
    std::atomic<bool> opened{false};
    std::atomic<int64_t> inputSize{0};
    // Microseconds, as FFmpeg gives them: 0 while unknown.
    std::atomic<int64_t> duration{0};
    std::atomic<int64_t> startTime{0};
    std::atomic<bool> realtime{false};

    TMovieClock audioClock;
    TMovieClock videoClock;
    TMovieClock externalClock;

    TMoviePacketQueue videoPackets;
    TMoviePacketQueue audioPackets;
    TMoviePacketQueue subtitlePackets;
    TMovieFrameQueue pictures;
    TMovieFrameQueue subtitles;
    TMovieFrameQueue audioFrames;
    TMovieDecoder audioDecoder;
    TMovieDecoder videoDecoder;
    TMovieDecoder subtitleDecoder;

    // Audio.
    std::atomic<int> audioStreamIndex{-1};
    double audioClockValue = 0;
    int audioClockSerial = -1;
    std::atomic<AVStream*> audioStream{nullptr};
    std::array<uint8_t, 512> silence{};
    const uint8_t* audioData = nullptr;
    uint8_t* conversionBuffer = nullptr;
    unsigned conversionCapacity = 0;
    unsigned audioDataSize = 0;
    int audioReadIndex = 0;
    int audioRemainder = 0;
    // When the last sound handed to the mixer will have been heard (system
    // time, seconds): the movie ends no earlier.
    std::atomic<double> soundEndsAt{0};
    TMovieAudioFormat audioSource;
    TMovieAudioFormat audioTarget;
    SwrContext* resampler = nullptr;
    int earlyDrops = 0;
    int lateDrops = 0;

    // Subtitles.
    std::atomic<int> subtitleStreamIndex{-1};
    std::atomic<AVStream*> subtitleStream{nullptr};

    // Video.
    std::atomic<double> frameTimer{0};
    std::atomic<int> videoStreamIndex{-1};
    std::atomic<AVStream*> videoStream{nullptr};
    std::atomic<double> maxFrameDuration{3600.0};
    std::atomic<bool> endOfFile{false};
    std::string fileName;
    // The file is a packed video whose first 300 bytes are scrambled; read
    // with password, from the disk path when diskPath is set.
    bool descramble = false;
    bool diskPath = false;
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    std::atomic<bool> step{false};
    TMovieWakeUp continueRead;

    // Settings.
    std::atomic<int> seekByBytes{-1};
    std::atomic<bool> loop{false};
    int frameDrop = -1;
    int infiniteBuffer = -1;
    bool showStatus = true;

    // Drawing and ownership.
    float x = -1, y = -1, w = -2, h = -2;
    int blendMode = 0;
    TMoviePlayer* player = nullptr;
    TPictureIO* pauseScreen = nullptr; // not owned
    uint32_t color = 0xFFFFFFFF;
    int scissor[4] = {};
    VideoFrame* texture = nullptr;
    bool yuvUpload = false;
    bool alphaUpload = false;
    bool inRect = false;
    bool displayed = false;
    std::atomic<bool> muted{false};
    std::atomic<bool> finished{false};
    // Pictures in other formats, converted to RGBA here.
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> rgba;

    std::mutex eventMutex;
    std::vector<int> events;

    // Sound output (the output thread's alone).
    std::array<std::array<float, 1024>, 2> outputBuffers{};
    unsigned lastFilled = 0;
    BiquadFilter filters[4] = {};
    std::array<float, 1024> filterInput{};
    std::array<float, 1024> filterOutput{};
    TTesObjRef audioOwner;

    // Queues the event under the event mutex (at most 10 wait).
    void PushEvent(int type);
    // Last in, first out; 0 when none.
    int PopEvent();

    double GetMasterClock() const;
    void TogglePause();
};

// Values the last Open set, read by every player's threads.
struct TMovieModule {
    TSoundFFMPEG* sound = nullptr;
    // The lock of the program's frame drawing, held by a video that presents
    // its own frames; none until the owner gives it.
    TMutex* frameLock = nullptr;
    TFontManager* fonts = nullptr;
    int32_t subtitleFont = -1;
    int32_t subtitleX = -1;
    int32_t subtitleY = -1;
    std::string subtitleLanguage;
    std::string audioLanguage;
};
TMovieModule& MovieModule();

// Prepares the queues and clocks and starts the reader: false (logged) when
// that cannot be done; the state is then closed.
bool StreamOpen(TMoviePlayback& state, const std::string& fileName);
// Stops every thread and frees the queues; nothing when the reader never ran.
void StreamClose(TMoviePlayback& state);

int ReaderThread(void* state);
int OpenStreamComponent(TMoviePlayback& state, int streamIndex);
void CloseStreamComponent(TMoviePlayback& state, int streamIndex);
// A stream of that media type whose language tag names the same language.
bool MatchStreamLanguage(const AVStream& stream, AVMediaType type, const std::string& language);

int AudioDecoderThread(void* state);
int VideoDecoderThread(void* state);
int SubtitleDecoderThread(void* state);
int AudioOutputThread(void* state);
// One 4096-byte output buffer; false when the abort request stopped it.
// waitingSeconds: the sound already handed to the output and not yet heard,
// which the clock takes off the time of the samples being filled.
bool FillAudioBuffer(TMoviePlayback& state, int bufferId, float highPass, float lowPass,
                     double waitingSeconds);

// The picture side, on the main thread.
bool RunRefresh(TMoviePlayback*& state, bool draw);
void Refresh(TMoviePlayback& state);
void DisplayVideo(TMoviePlayback& state);
// The delay before the next picture: last the duration of the current one,
// diff the video clock less the master clock.
double FrameDelay(double last, double diff, double maxFrameDuration);
// One subtitle rectangle through the font manager: its plain text, else the
// text of its ASS events.
void ShowSubtitleText(const char* text, const char* ass);
