#pragma once

// Every other format through FFmpeg (libavformat over the bytes in memory,
// libavcodec, libswresample), delivered as 16-bit at 48000 Hz: mono for a
// mono stream, else stereo (more channels are downmixed).

#include "sound/decoders/AudioDataSource.h"

#include <cstdint>

extern "C" {
#include <libavutil/channel_layout.h>
}

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

namespace soundengine {

class AudioDataSourceFFMPEG final : public AudioDataSource {
public:
    ~AudioDataSourceFFMPEG() override;
    bool Open(const uint8_t* bytes, int64_t size) override;
    void Seek(int ms) override;
    int GetPosition() override;
    int GetDuration() override;
    int Read(void* dst, int size) override;
    std::string GetInfo() override;

private:
    bool OpenCodec();
    void ChooseOutput(int inputChannels);
    // 1 with a frame, 0 at the end, negative on a decoding error.
    int NextFrame();
    bool ReadPacket();
    // Refills the conversion buffer: from the converter's backlog, or else
    // from the next frame; 1 when it holds bytes, 0 at the end (or when a
    // frame did not convert), negative on an error.
    int Refill();
    int ConvertFrame();
    double TimeBase() const;

    bool librariesOpen = false; // Open found FFmpeg's libraries
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* resampler = nullptr;
    // The shape of the frames the converter was made for.
    int inputFormat = -1;
    int inputRate = 0;
    AVChannelLayout inputLayout{};
    int streamIndex = 0;
    int64_t currentDts = 0;
    bool packetPending = false; // read by Seek, not yet sent
    bool inputEnded = false;
    bool resamplerFlushed = false;
    uint8_t buffer[8192];
    int bufferFill = 0;
    int bufferOffset = 0;
};

} // namespace soundengine
